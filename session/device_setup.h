#pragma once
// The session's 3D device: made for the configured resolution and format, given its first view,
// projection, render states and fog, the material and the sun light, and the 3D projection put
// back after passes that changed it.
#include <cstdint>
#include <memory>

#include "aircraft/cockpit_values.h"   // SolVector, ColorSol
#include "platform/gfx/device.h"
#include "world/sun.h"                 // ColorNiebla

namespace vant {

// device_setup.cpp
extern bool ObjetoD3D;                      // the graphics system is open
extern std::unique_ptr<Device> Dispositivo; // empty until Crea_Device succeeds; gfx_device points at it
extern Light Luz2;                          // a copy of the sun light LuzSol as Pone_Luces set it
extern PresentParameters ParametrosPresentacion;
extern int32_t ScreenWidth, ScreenHeight;   // the back buffer, pixels
extern Vec3 VectorArriba;                   // (0, 1, 0), the up of every look-at view
// The sun and fog values read here (SolVector, ColorSol, ColorNiebla) are the world's sun
// position's, kept with aircraft/ and world/; Pone_Luces sets up the sun light LuzSol
// (aircraft/) and the standard material MaterialEstandar (flight/).

// Makes the device through startup_hooks.create_device (hardware, then reference). Without one
// it shows the windowed or full-screen message and ends the program, writing no file.
void Crea_Device();
bool CheckForDepthStencilBuffer();
bool CheckForWBuffer();
void Init_View();
void SetupVertexFog(int32_t mode, bool use_range);
uint32_t FloatToDWord(float value);
void Pone_Luces();
void Recupera_3DInit();    // far plane 55000 m
void Recupera_3DInit1();   // far plane 2000 m

// The messages of a device that cannot be made.
extern const char* const kWindowedDeviceMessage;
std::string full_screen_device_message();

void reset_device_setup_globals();

}  // namespace vant
