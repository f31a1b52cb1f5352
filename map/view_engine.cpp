/*
 * Sets up the map's device state, textures and starting view, then draws the 3D view or the map on
 * each timer tick. Carga_Texturas_Mapa fixes the scene and lights first, loads the textures, and
 * goes on to the shore cells, rivers, roads, cities and bases only if no texture failed. After
 * that Timer1_Timer lets draw_map_frame pick the view through vista_3d() and presents the result.
 * The functions share MapDevice and the global camera values, so the device and the scenery grid
 * have to exist before loading starts.
 */
#include <cmath>

#include "aircraft/preview/glider_preview.h"
#include "map/map.h"
#include "menu/menu.h"
#include "platform/clock/clock.h"
#include "platform/gfx/gfx_math.h"
#include "platform/gfx/texture_files.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"

namespace vant {

namespace {

constexpr uint32_t kColorNiebla = 0x005384B5;

// One row of the load table. field points at the global handle itself, so the loop can store the
// result without knowing which texture it is; keyed selects the loader that takes the keyed()
// settings.
struct TextureEntry {
    TextureHandle* field;
    const char* file;
    bool keyed;
};

// Loads the map's textures in their order; the first that cannot be loaded is named in a
// message and stops the loading.
bool load_textures() {
    const TextureEntry entries[] = {
        {&Texturas.Mapa, "Map.bmp", false},         {&Texturas.Mundo, "World.bmp", false},
        {&Texturas.FrenteFrio, "ColdFront.bmp", true}, {&Texturas.FrenteCalido, "WarmFront.bmp", true},
        {&Texturas.Escalas, "Scales.bmp", true},    {&Texturas.Base, "Base.bmp", true},
        {&Texturas.WP, "wp.bmp", true},             {&Texturas.H, "H.bmp", true},
        {&Texturas.L, "L.bmp", true},               {&Texturas.WindArrow, "WindArrow.bmp", true},
        {&Texturas.Manga, "Manga.bmp", true},       {&Texturas.Misty, "Misty.bmp", true},
    };
    for (const TextureEntry& e : entries) {
        const std::string path = program_path(std::string("\\textures\\") + e.file);
        *e.field = e.keyed ? create_texture_from_file_ex(*MapDevice, path, texture_loads::keyed())
                           : create_texture_from_file(*MapDevice, path);
        // A handle of 0 means the load failed. Textures loaded before this one keep their handles
        // in Texturas.
        if (*e.field == 0) {
            message_box("Problems reading texture " + shown_path(path));
            return false;
        }
        // The scenery's own picture comes right after the program's map paper.
        if (e.field == &Texturas.Mapa) {
            const std::string own = real_path(CarpetaEscenario + "Map.bmp");
            // A missing scenery picture is no error and just leaves FotoMapa false; a picture that
            // exists but cannot be loaded stops the loading like the others.
            FotoMapa = Existe_Fichero(own);
            if (FotoMapa && (Texturas.FotoMapa = create_texture_from_file(*MapDevice, own)) == 0) {
                message_box("Problems reading texture " + shown_path(own));
                return false;
            }
        }
    }
    return true;
}

// Land type 6 (shore) widened over the border band of the grid.
void Define_Diagonal(int16_t land_type) {
    // The grid has one extra cell on each side, so the indices run from 0 to Celdas_NX + 1. With
    // Celdas_NX = 10, a match in column 2 fills columns 0 to 2, and a match in column 8 fills
    // columns 9 to 11.
    if (Celdas_NX < 3 || Celdas_NZ < 3) return;
    for (int32_t j = 0; j <= Celdas_NZ + 1; ++j) {
        if (Celdas(2, j).land_type == land_type)
            for (int32_t i = 0; i <= 2; ++i) Celdas(i, j).land_type = land_type;
        if (Celdas(Celdas_NX - 2, j).land_type == land_type)
            for (int32_t i = Celdas_NX - 1; i <= Celdas_NX + 1; ++i) Celdas(i, j).land_type = land_type;
    }
    // This pass reads what the first one wrote, and that closes the corners: a single match at (2,
    // 2) first spreads to (0..2, 2), and from there each of those columns fills rows 0 to 2.
    for (int32_t i = 0; i <= Celdas_NX + 1; ++i) {
        if (Celdas(i, 2).land_type == land_type)
            for (int32_t j = 0; j <= 2; ++j) Celdas(i, j).land_type = land_type;
        if (Celdas(i, Celdas_NZ - 2).land_type == land_type)
            for (int32_t j = Celdas_NZ - 1; j <= Celdas_NZ + 1; ++j) Celdas(i, j).land_type = land_type;
    }
}

void setup_scene() {
    // A window that has no size yet gets the ratio 1, which avoids a division by zero.
    const float aspect = AnchoVentana3D > 0 && AltoVentana3D > 0
                             ? static_cast<float>(AltoVentana3D) / static_cast<float>(AnchoVentana3D)
                             : 1.0f;
    MapDevice->set_transform(TransformState::Projection,
                             matrix_perspective_fov_lh(3.1415f / 4, aspect, 0.1f, 100000.0f));
    MapDevice->set_transform(TransformState::View, matrix_look_at_lh({0, 0, -5}, {0, 0, 0}, {0, 1, 0}));
    MapDevice->set_transform(TransformState::World, matrix_identity());
    MapDevice->set_render_state(RenderState::Clipping, 1);
    MapDevice->set_render_state(RenderState::ZEnable, 1);
    MapDevice->set_render_state(RenderState::ShadeMode, 2);
}

void setup_fog() {
    MapDevice->set_render_state(RenderState::FogColor, kColorNiebla);
    MapDevice->set_render_state(RenderState::FogTableMode, static_cast<uint32_t>(FogMode::Exp));
    MapDevice->set_render_state(RenderState::FogVertexMode, static_cast<uint32_t>(FogMode::Exp));
    // Render states are 32-bit words, so the float goes in through float_to_dword; a plain integer
    // cast would turn this density into 0. With it, exponential fog at the far plane of 100000
    // still leaves e^-0.01, about 99%, of the colour.
    MapDevice->set_render_state(RenderState::FogDensity, float_to_dword(0.0000001f));
    MapDevice->set_render_state(RenderState::FogEnable, 1);
}

// The 3D eye orbits the point looked at and is kept 100 m above the ground under it; the new
// elevation shows from the next tick.
void orbit_camera() {
    // Spherical coordinates around PosicionCamara, with elevation measured from the horizontal.
    // For r = 1000, e = 30 degrees and a = 0 the offset is y = 500, t = 866, x = 0, z = -866, so
    // azimuth 0 puts the eye on the negative z side.
    const float r = DistanciaCamara, e = ElevacionVista, a = AzimutVista;
    VectorCamara.y = r * std::sin(e);
    const float t = r * std::cos(e);
    VectorCamara.x = t * std::sin(a);
    VectorCamara.z = -t * std::cos(a);
    // The ground is sampled under the eye, not under the point looked at, because it is the eye
    // that must clear it.
    const float g = Altura_Suelo(PosicionCamara.x + VectorCamara.x, 0, PosicionCamara.z + VectorCamara.z);
    if (static_cast<float>(PosicionCamara.y + VectorCamara.y) < static_cast<float>(g + 100)) {
        // q is the sine of the elevation that puts the eye exactly 100 above the ground; atan(q /
        // sqrt(1 - q * q)) is its arcsine. With ground at 400, the point at 200 and r = 1000, q is
        // 0.3 and the elevation becomes about 0.305 radians. At q = 1 the root would be 0, hence
        // the separate case.
        const double q = (g + 100.0 - PosicionCamara.y) / r;
        // Ground this high above the glider has no elevation that clears it: just below the pole.
        ElevacionVista = q >= 1 ? 1.5707f : static_cast<float>(std::atan(q / std::sqrt(1 - q * q)));
    }
}

}  // namespace

// Fills the global light and material copies as well as the device state, so it must run with
// MapDevice set.
void Pone_Luces_Mapa() {
    Light light;
    light.type = LightType::Directional;
    light.diffuse = {0.5f, 0.5f, 0.5f, 1};
    light.specular = {2, 2, 2, 1};
    light.direction = {0, -1, 0};
    light.range = 1000;
    Material material;
    material.diffuse = material.ambient = {1, 1, 1, 1};
    material.specular = {1, 1, 1, 1};
    material.emissive = {0.05f, 0.05f, 0.05f, 1};
    material.power = 100;
    // The glider drawing of the 3D view lights its model with these, as the designer's set-up
    // does for its preview.
    LuzEscena = light;
    // Same light with the specular part cut from 2 to 0.1, for much weaker highlights. It is only
    // stored here; the device gets the stronger light below.
    LuzModelo = light;
    LuzModelo.specular = {0.1f, 0.1f, 0.1f, 1};
    MaterialEscena = material;
    MapDevice->set_material(material);
    MapDevice->set_light(0, light);
    MapDevice->light_enable(0, true);
    MapDevice->set_render_state(RenderState::Lighting, 1);
    MapDevice->set_render_state(RenderState::Ambient, color_argb({0.8f, 0.8f, 0.8f, 1}));
}

bool Carga_Texturas_Mapa() {
    if (!MapDevice) return false;
    setup_scene();
    Pone_Luces_Mapa();
    if (!load_textures()) return false;
    Define_Diagonal(6);
    Lee_Rios();
    Lee_Carreteras();
    Lee_Ciudades(false);
    Lee_Bases();
    // Number of windows that fit across the grid, rounded: 100 cells with 20 in the window give 5.
    // An empty window gives 0 instead of a division by zero.
    ZoomMapa = CeldasVentana() > 0 ? round_to_int16(static_cast<double>(Celdas_NX) / CeldasVentana()) : 0;
    // The camera starts over the middle of the map; a width of 300 gives x = 150000.
    PosicionCamara.x = AnchoMapa() / 2 * 1000;
    PosicionCamara.z = LargoMapa() / 2 * 1000;
    NowMs = clock_source ? static_cast<uint32_t>(clock_source->milliseconds()) : 0;
    RelojReplay = 0;
    InitializeMisty();
    InitializeFotoMapa();
    setup_fog();
    return true;
}

// Draws without presenting, so the caller decides when the picture is shown.
void draw_map_frame() {
    if (!MapDevice) return;
    if (vista_3d()) {
        Pos3D();
        // Recomputed on each 3D frame, so that a change of distance, azimuth, elevation or
        // position reaches VectorCamara.
        orbit_camera();
        Render_Planeador();
    } else {
        Render_Mapa3D();
    }
}

void Timer1_Timer() {
    if (!MapDevice) return;
    draw_map_frame();
    MapDevice->present();
}

// Besides releasing the resources it clears the two drawing flags, so the next map does not open
// with thermals shown or a task half drawn.
void map_unload() {
    release_map_glider();
    release_map_resources();
    VerTermicas = false;
    DibujandoTarea = false;
}

}  // namespace vant
