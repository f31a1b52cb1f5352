#include "aircraft/models/glider_models.h"
#include "setup/setup.h"
#include "world/bars.h"

namespace vant {

void install_setup_hooks() {
    // The glider of the designer and the map stands on gear legs drawn as the world's tubes.
    aircraft_hooks.Render_Bar = Render_Bar;
}

}  // namespace vant
