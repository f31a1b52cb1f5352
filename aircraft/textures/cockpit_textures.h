#pragma once
// Textures of the cockpit and of the 2-D overlays, loaded once at session start-up; the
// competition-number and registration textures of every glider; the gun-sight picture drawn
// anew every pass. Loaders that fail in a way the session cannot survive show their message
// and return false: the caller then ends the program without drawing another frame.
#include <memory>

#include "aircraft/draw/glider_draw.h"
#include "platform/gfx/device.h"
#include "platform/gfx/sprite.h"
#include "runtime/table.h"

namespace vant {

// panel_textures.cpp
// TexArc, TexPanelShadow, TexWingShadow, TexVarioButton, TexIDCompetit and TexRegnumber are
// declared with the glider drawers that also use them.
extern TextureHandle TexPanel, TexPanelRight, TexVidrio, TexCabina;
// Loads the built-in panel's face (and its right half), canopy, cockpit and arc textures and
// builds the slip-ball, dial-face and compass-drum meshes. False after "Error reading panel
// objects " & path, or when a load gives no texture.
bool InitializePanelTextures();

// desktop_textures.cpp
extern std::unique_ptr<Sprite> Sprite2D;
// TexWindArrowComputer is the flight computer's wind arrow ("\Aircrafts\Misc\WindArrow.bmp"); the in-flight
// map's arrow from "\textures\" is the terrain's TexWindArrow. Two pictures, so two handles.
extern TextureHandle TexHorizon, TexHorizonRef, TexWindArrowComputer, TexTP, TexFAI, TexComputerScreen, TexThermalLift,
    TexPetitPlane, TexPetitPlaneC, TexLeverTrack, TexLeverTrack1, TexLever, TexRaceLine, TexArrow, TexRedArrow, TexRedVision;
extern TextureHandle TexNeedle, TexBall, TexAltimeter, TexAnemometer, TexAnemometerNots, TexVariometer,
    TexVariometerNots, TexVar2, TexBallStick, TexStick, TexThread, TexTape, TexCompass, TexRpm1, TexRpm2, TexClock,
    TexFuel, TexHorizonIns, TexHorizonIns1, TexHorizonIns2, TexHorizonIns3, TexAdf, TexAdf1, TexAdf2, TexAim,
    TexGunCross;
extern TextureHandle TexGunSight;         // 128 x 128 render target, R5G6B5
extern VertexBufferHandle VB_GunSightQuad;   // the 250 m square the gun-sight pass draws
// Creates the sprite, loads the 45 images of "\Aircrafts\Misc\", builds the needle and tape
// meshes and the gun-sight target. False after "Error reading desktop objects ".
bool InitializeDesktop();

// number_textures.cpp
extern VertexBufferHandle VB_Numero;                 // 1 x 0.25 rectangle showing a texture's top quarter
// Prints every glider's competition ID and registration in its registration colour at the
// top-left of a black square and keeps each as a keyed texture. A device error stops it (the
// textures not made yet stay empty); false when a texture cannot be made from a printed picture.
bool InitializeNumbers();
// The square picture of one text: black, the text at its top-left corner in colour (&H00BBGGRR).
bool print_number_picture(const std::string& text, int32_t color_bgr, Image& out);

// gun_sight_texture.cpp
// Draws the gun-sight cross into TexGunSight, moved down by the own glider's load and sideways
// by its lateral speed. Any device failure ends the pass silently.
void Render_ATextura();

void reset_cockpit_textures_globals();

}  // namespace vant
