#pragma once
// The map form's load without its widgets: weather, textures, task and day, first view, layers.
#include <functional>

namespace vant {

// False when the map cannot be shown (a texture missing, already named in a message): the
// form then closes and the menu goes on.
bool Carga_Mapa();

}  // namespace vant
