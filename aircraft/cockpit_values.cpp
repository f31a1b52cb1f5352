/*
 * Defines the session values that the cockpit drawing reads; initialisers and reset must keep the
 * same defaults.
 */
#include "aircraft/cockpit_values.h"

namespace vant {

int16_t PanelType = 0;
float RPMMotor = 0;
float xEscalaPropia = 0;
float AltitudCampo = 0;
uint32_t ColorSol = 0;
Light LuzSol;

void reset_cockpit_values_globals() {
    PanelType = 0;
    RPMMotor = 0;
    xEscalaPropia = 0;
    AltitudCampo = 0;
    ColorSol = 0;
    LuzSol = {};
}

}  // namespace vant
