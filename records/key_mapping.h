#pragma once
// "\Keys.def": joystick buttons 1 to 31 standing for keystrokes of the simulator.
#include <cstddef>
#include <cstdint>

#include "runtime/table.h"

namespace vant {

struct KeyDef {
    int16_t key_code = 0;   // Windows virtual-key code to synthesise; 0: the button does nothing
    bool ctrl = false;      // hold Ctrl with the key
    bool shift = false;     // hold Shift with the key
};

constexpr int kJoystickButtons = 31;
extern OneBasedTable<KeyDef> KeyDefs;   // 1..31, one per joystick button

// Sets the four default buttons, then, when "\Keys.def" exists, fills the entries from its lines
// in file order and clears the rest. False when a line cannot be read (entries read so far stay).
bool Lee_Keys();

void reset_key_mapping_globals();

}  // namespace vant
