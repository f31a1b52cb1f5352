#include "records/glider_definitions.h"

#include <array>

#include "records/program_names.h"
#include "records/records.h"
#include "records/text_match_internal.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

namespace {

// A missing item reads as empty; the reader stays failed so later items are empty too.
std::string next_item(TextReader& in) {
    std::string item;
    if (in.eof() || !in.input(item)) return {};
    return item;
}

void clear_definition_fields(AircraftDef& t) {
    t.Modelo.clear();
    t.Panel.clear();
    t.TexturaPanel1.clear();
    t.TexturaPanel2.clear();
    t.TexturaPanel3.clear();
}

}  // namespace

bool Lee_Def(int16_t type, std::string& path) {
    AircraftDef& t = GliderTypes[type];
    for (int redirections = 0; redirections <= kMaxDefinitionRedirections; ++redirections) {
        TextReader in;
        const bool opened = in.open(path);
        std::string first = opened ? next_item(in) : std::string();
        const size_t def = find_ignoring_case(first, ".def");
        if (def != std::string::npos) {
            t.Nombre = first.substr(0, def);
            path = program_path("\\Aircrafts\\Def\\" + first);
            if (!Existe_Fichero(path)) {
                t.Nombre = kFallbackGliderType;
                path = program_path("\\Aircrafts\\Def\\" + t.Nombre + ".def");
            }
            continue;
        }
        // Item 1 is in hand; items 2 to 5 follow. "none" in any letter case stands for nothing.
        std::array<std::string*, 5> fields = {&t.Modelo, &t.Panel, &t.TexturaPanel1, &t.TexturaPanel2,
                                              &t.TexturaPanel3};
        std::string item = first;
        for (size_t k = 0; k < fields.size(); ++k) {
            *fields[k] = contains_ignoring_case(item, "none") ? std::string() : item;
            if (k + 1 < fields.size()) item = next_item(in);
        }
        return opened;
    }
    // A definition that names itself, or a chain that will not end: nothing to read.
    clear_definition_fields(t);
    return false;
}

std::string Lee_Def1(const std::string& path) {
    TextReader in;
    if (!in.open(path)) return {};
    next_item(in);
    return next_item(in);
}

}  // namespace vant
