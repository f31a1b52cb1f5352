#include "records/key_mapping.h"

#include <string>

#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

OneBasedTable<KeyDef> KeyDefs{"KeyDefs"};

namespace {

constexpr int16_t kKeyF2 = 113;
constexpr int16_t kKeyF8 = 119;
constexpr int16_t kKeyF9 = 120;

// An unassigned button is written with an empty text where the key code goes; that reads as 0.
// Anything else must be a number.
bool input_number_or_empty(TextReader& in, int16_t& value) {
    std::string item;
    if (!in.input(item)) return false;
    size_t first = item.find_first_not_of(" \t");
    if (first == std::string::npos) {
        value = 0;
        return true;
    }
    const char c = item[first];
    const bool numeric = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == '&';
    if (!numeric || !fits_int16(val(item))) return false;
    value = round_to_int16(val(item));
    return true;
}

}  // namespace

bool Lee_Keys() {
    if (KeyDefs.size() != kJoystickButtons) KeyDefs.redim(kJoystickButtons);
    KeyDefs[1].key_code = kKeyF9;
    KeyDefs[2].key_code = kKeyF8;
    KeyDefs[3].key_code = kKeyF2;
    KeyDefs[3].shift = true;
    KeyDefs[4].key_code = kKeyF2;

    const std::string path = program_path("\\Keys.def");
    if (!file_exists(path)) return true;
    TextReader in;
    if (!in.open(path)) return false;
    int n = 0;
    while (!in.eof()) {
        int16_t button = 0, key_code = 0, shift = 0, ctrl = 0;
        std::string key_name;
        if (!(input_number_or_empty(in, button) && in.input(key_name) &&
              input_number_or_empty(in, key_code) && input_number_or_empty(in, shift) &&
              input_number_or_empty(in, ctrl)))
            return false;
        // The editor writes ten lines; lines past the table's end are read and dropped.
        if (++n > kJoystickButtons) continue;
        KeyDefs[n].key_code = key_code;
        KeyDefs[n].shift = shift == 1;
        KeyDefs[n].ctrl = ctrl == 1;
    }
    for (int k = n + 1; k <= kJoystickButtons; ++k) KeyDefs[k].key_code = 0;
    return true;
}

void reset_key_mapping_globals() {
    KeyDefs.redim(kJoystickButtons);
}

}  // namespace vant
