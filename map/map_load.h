#pragma once
// The map form's load without its widgets: weather, textures, task and day, first view, layers.
#include <functional>

namespace vant {

// Calls into the career (the main window) that the map's load makes; empty slots do nothing.
struct MapHooks {
    // The isobars recomputed after the toolbar rewinds the weather plan to day 1.
    std::function<void()> Calcula_Isobaras;
};
extern MapHooks map_hooks;

// False when the map cannot be shown (a texture missing, already named in a message): the
// form then closes and the menu goes on.
bool Carga_Mapa();

}  // namespace vant
