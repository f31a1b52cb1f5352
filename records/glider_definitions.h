#pragma once
// Glider definition files "\Aircrafts\Def\" & type name & ".def": model, panel and cockpit
// textures of a type, or a redirection to another definition.
#include <cstdint>
#include <string>

namespace vant {

// Reads the definition at path (a full path) into the type's Modelo, Panel and three textures,
// following redirections; path becomes the file finally read and Nombre may change. A chain
// longer than kMaxDefinitionRedirections (or one that loops) ends with empty fields and false.
constexpr int kMaxDefinitionRedirections = 8;
bool Lee_Def(int16_t type, std::string& path);
// The definition's second item as written ("none" stays "none"); empty when unreadable.
std::string Lee_Def1(const std::string& path);

}  // namespace vant
