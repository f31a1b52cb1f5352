#pragma once
// "plane.cfg" of an x-file model folder (physical, gear, pilot, panel and gun data of a type)
// and the ".gun" files beside text models.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/table.h"

namespace vant {

struct ModeloPiloto {
    int16_t number = 0;   // its index + 4, so it never meets the built-in pilot figures 1 and 2
    std::string folder;   // x-file model folder holding "pilot.x"
};
extern ZeroBasedTable<ModeloPiloto> ModelosPiloto;   // entry 0 unused
extern int16_t NumModelosPiloto;                      // last index of ModelosPiloto
extern bool HayDisparos;                              // some type of the session has guns

// Reads "\xFiles\aircraft\" & folder & "\plane.cfg" into the type (folder is the type's x-file
// model folder, named like the type). A missing file is reported and leaves the type as it was;
// false then.
bool Lee_PlaneCfg(int16_t type, const std::string& folder);
// Reads the gun lines of a ".gun" file into the type's guns; false when it cannot be opened.
bool Lee_Gun(int16_t type, const std::string& path);
// A new ModelosPiloto entry for that model folder; returns its number.
int16_t Anade_Clave(const std::string& folder);
std::string Separadores_Ruta(std::string_view text);   // every "/" becomes "\"
std::string Quita_Blancos(std::string_view text);      // every tab becomes a blank

void reset_aircraft_config_globals();

}  // namespace vant
