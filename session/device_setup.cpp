/*
 * Creates the 3D device, gives it its first view, light, material and fog, and later restores the
 * 3D projection for cockpit or outside views. Crea_Device fills ParametrosPresentacion from the
 * configured screen, stores the device in Dispositivo, which owns it, and points gfx_device at it.
 * Init_View then sets the lights and the fog through Pone_Luces and SetupVertexFog. These
 * functions and the Recupera_3DInit pair use gfx_device without a check, so a device must be
 * installed before they are called. reset_device_setup_globals undoes the ownership and returns
 * the values to their start.
 */
#include "session/device_setup.h"

#include <cmath>
#include <cstring>
#include <string>

#include "flight/flight.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "session/startup_hooks.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace vant {

bool ObjetoD3D = false;
std::unique_ptr<Device> Dispositivo;
Light Luz2;
PresentParameters ParametrosPresentacion;
int32_t ScreenWidth = 0, ScreenHeight = 0;
Vec3 VectorArriba{0, 1, 0};

const char* const kWindowedDeviceMessage = "In windows mode only 16-bit color configuration is allowed";

namespace {

constexpr float kPi = 3.14159265f;

// A screen of 800 by 600 gives 0.75, the same value that stands in when the width is still 0 and
// cannot divide.
float aspect() {
    // Height over width: the projection was tuned with it, so the view keeps its proportions.
    return AnchoPantalla != 0 ? static_cast<float>(AltoPantalla) / static_cast<float>(AnchoPantalla) : 0.75f;
}

// Puts back the states and projection a 3D pass relies on; the view transform is left as it is.
// The callers differ only in the far plane.
void restore_3d(float far_plane) {
    Device& d = *gfx_device;
    d.set_render_state(RenderState::Lighting, 1);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
    // The adjustable field of view applies to the cockpit alone; outside views use a fixed 45
    // degrees.
    const float fov = ViewMode == 0 ? CampoVision : kPi / 4;
    d.set_transform(TransformState::Projection, matrix_perspective_fov_lh(fov, aspect(), 0.1f, far_plane));
}

// Without a creation hook both attempts in Crea_Device come back empty, which leads to the same
// message as a device that failed.
std::unique_ptr<Device> try_device(bool reference) {
    if (!startup_hooks.create_device) return nullptr;
    return startup_hooks.create_device(ParametrosPresentacion, reference);
}

}  // namespace

std::string full_screen_device_message() {
    return std::string("Error creating Direct3D device. Try this:\r\n\r\n") +
           "      Change desktop to 16-bit color and lower resolution to 800x600.\r\n\r\n" +
           " If this doesn't work run DxDiag.exe, click the Screen tab and check the Direct3D performace. \r\n" +
           " Disable and able again Direct3D.\r\n" +
           " Remember that DirectX8 or higher is required.\r\n" +
           " This program needs an OpenGL 3.3 driver.";
}

bool CheckForDepthStencilBuffer() {
    return depth_format_supported(static_cast<Format>(FormatoPantalla), Format::D24X8);
}

bool CheckForWBuffer() { return w_buffer_supported(); }

void Crea_Device() {
    PresentParameters& pp = ParametrosPresentacion;
    pp.windowed = Windowed;
    pp.back_buffer_width = static_cast<uint32_t>(AnchoPantalla);
    pp.back_buffer_height = static_cast<uint32_t>(AltoPantalla);
    ScreenWidth = AnchoPantalla;
    ScreenHeight = AltoPantalla;
    pp.back_buffer_format = static_cast<Format>(FormatoPantalla);
    // The depth format is chosen before the first attempt, and both attempts use the same
    // parameters. A screen format that does not support D24X8 gets the 16-bit depth buffer.
    pp.depth_format = CheckForDepthStencilBuffer() ? Format::D24X8 : Format::D16;
    Dispositivo = try_device(false);
    // The second attempt asks for the reference device and is made only when the first gave
    // nothing.
    if (!Dispositivo) Dispositivo = try_device(true);
    if (!Dispositivo) {
        cannot_start(Windowed ? std::string(kWindowedDeviceMessage) : full_screen_device_message());
    }
    // A plain pointer without ownership: it is valid only as long as Dispositivo holds the device.
    gfx_device = Dispositivo.get();
}

void Init_View() {
    Pone_Luces();
    Device& d = *gfx_device;
    d.set_transform(TransformState::View, matrix_look_at_lh({10, 20, -25}, {0, 0, 0}, VectorArriba));
    // A starting projection of about 78 degrees with a far plane of 100000; restore_3d replaces it
    // with the field of view of the active view.
    d.set_transform(TransformState::Projection,
                    matrix_perspective_fov_lh(3.14159265f / 2.3f, aspect(), 0.1f, 100000.0f));
    d.set_render_state(RenderState::ZEnable, ZBufferMode);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Cw));
    d.set_render_state(RenderState::ShadeMode, 2);
    const uint32_t linear = static_cast<uint32_t>(TextureFilter::Linear);
    const uint32_t clamp = static_cast<uint32_t>(TextureAddress::Clamp);
    d.set_texture_stage_state(0, TextureStageState::MagFilter, linear);
    d.set_texture_stage_state(1, TextureStageState::MagFilter, linear);
    d.set_texture_stage_state(0, TextureStageState::AddressU, clamp);
    d.set_texture_stage_state(0, TextureStageState::AddressV, clamp);
    d.set_texture_stage_state(1, TextureStageState::AddressU, clamp);
    d.set_texture_stage_state(1, TextureStageState::AddressV, clamp);
    // Exponential fog takes the density branch of SetupVertexFog. That density is a first value,
    // which the camera overwrites when it sets the fog of a pass.
    SetupVertexFog(static_cast<int32_t>(FogMode::Exp), false);
}

// Table and vertex fog get the same mode. Linear fog is described by a start and an end distance,
// the other modes by a density, so only the matching values are written.
void SetupVertexFog(int32_t mode, bool use_range) {
    Device& d = *gfx_device;
    d.set_render_state(RenderState::FogColor, ColorNiebla);
    d.set_render_state(RenderState::FogTableMode, static_cast<uint32_t>(mode));
    d.set_render_state(RenderState::FogVertexMode, static_cast<uint32_t>(mode));
    if (mode == static_cast<int32_t>(FogMode::Linear)) {
        d.set_render_state(RenderState::FogStart, FloatToDWord(100));
        d.set_render_state(RenderState::FogEnd, FloatToDWord(8000));
    } else {
        d.set_render_state(RenderState::FogDensity, FloatToDWord(0.00001f));
    }
    // This only switches range fog on; passing false leaves an earlier setting in force.
    if (use_range) d.set_render_state(RenderState::RangeFogEnable, 1);
}

// Render states take 32-bit integers, so the float's bit pattern is passed unchanged: 1.0 becomes
// 0x3F800000. A numeric cast would turn a density such as 0.00001 into 0.
uint32_t FloatToDWord(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void Pone_Luces() {
    LuzSol.type = LightType::Directional;
    LuzSol.diffuse = {1, 1, 1, 1};
    // Always downwards, also with the sun below the horizon, so nothing is lit from beneath.
    LuzSol.direction = {SolVector.x, -std::fabs(SolVector.y), SolVector.z};
    LuzSol.range = 1000;
    LuzSol.specular = {2, 2, 2, 1};
    // Copied after the last field is set, so both lights hold the same values; a later change to
    // LuzSol does not reach the copy.
    Luz2 = LuzSol;
    // The specular colour the vertex builders store from now on; meshes built before the first
    // call keep 0.
    ColorEspecular = 0x00505050;
    MaterialEstandar.diffuse = {1, 1, 1, 1};
    MaterialEstandar.ambient = {1, 1, 1, 1};
    MaterialEstandar.specular = {1, 1, 1, 1};
    MaterialEstandar.emissive = {0.05f, 0.05f, 0.05f, 1};
    MaterialEstandar.power = 100;
    Device& d = *gfx_device;
    d.set_material(MaterialEstandar);
    d.set_light(0, LuzSol);
    d.light_enable(0, true);
    d.set_render_state(RenderState::Lighting, 1);
    d.set_render_state(RenderState::Ambient, ColorSol);
    Pone_LuzObjetos();
}

void Recupera_3DInit() { restore_3d(55000); }
void Recupera_3DInit1() { restore_3d(2000); }

void reset_device_setup_globals() {
    ObjetoD3D = false;
    // Cleared before the device is destroyed, so gfx_device is not left pointing at freed memory.
    // A device that someone else installed is not this one and stays in place.
    if (gfx_device == Dispositivo.get()) gfx_device = nullptr;
    Dispositivo.reset();
    Luz2 = Light{};
    ParametrosPresentacion = PresentParameters{};
    ScreenWidth = ScreenHeight = 0;
    VectorArriba = {0, 1, 0};
}

}  // namespace vant
