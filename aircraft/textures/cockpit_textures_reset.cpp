/*
 * Puts the texture and buffer handles filled by the loaders back to 0 and drops the shared sprite.
 * TexArc, TexPanelShadow, TexWingShadow and TexVarioButton are loaded along with these but
 * declared with the glider drawers, so they are not in these lists.
 */
#include "aircraft/textures/cockpit_textures.h"

namespace vant {

// Handles only: the textures themselves go with the device at the session teardown.
void reset_cockpit_textures_globals() {
    for (TextureHandle* t : {&TexPanel, &TexPanelRight, &TexVidrio, &TexCabina}) *t = 0;
    // Unlike the plain handles around it, this pointer owns its object, so the reset destroys it.
    Sprite2D.reset();
    for (TextureHandle* t :
         {&TexHorizon, &TexHorizonRef, &TexWindArrowComputer, &TexTP, &TexFAI, &TexComputerScreen, &TexThermalLift,
          &TexPetitPlane, &TexPetitPlaneC, &TexLeverTrack, &TexLeverTrack1, &TexLever, &TexRaceLine, &TexArrow, &TexRedArrow, &TexRedVision, &TexNeedle,
          &TexBall, &TexAltimeter, &TexAnemometer, &TexAnemometerNots, &TexVariometer, &TexVariometerNots,
          &TexVar2, &TexBallStick, &TexStick, &TexThread, &TexTape, &TexCompass, &TexRpm1, &TexRpm2, &TexClock,
          &TexFuel, &TexHorizonIns, &TexHorizonIns1, &TexHorizonIns2, &TexHorizonIns3, &TexAdf, &TexAdf1,
          &TexAdf2, &TexAim, &TexGunCross, &TexGunSight})
        *t = 0;
    VB_GunSightQuad = 0;
    VB_Numero = 0;
}

}  // namespace vant
