#include "aircraft/models/glider_models.h"
#include "menu/menu.h"
#include "setup/designer/designer_form.h"
#include "setup/settings/settings_dialog.h"
#include "setup/setup.h"
#include "world/bars.h"

namespace vant {

void install_setup_screens() {
    menu_hooks.FGliderDes = open_glider_designer;
    menu_hooks.frmSelectDevice = open_settings_dialog;
    // The glider of the designer and the map stands on gear legs drawn as the world's tubes.
    aircraft_hooks.Render_Bar = Render_Bar;
}

}  // namespace vant
