// The map's 3D view: the switch between the 2D map and the 3D replay, the glider it shows and
// the frame that draws terrain, layers and glider.
#include <algorithm>
#include <cctype>

#include "aircraft/preview/glider_preview.h"
#include "flight/flight.h"
#include "map/map.h"
#include "map/weather.h"
#include "platform/gfx/gfx_math.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"

namespace vant {

std::string NombrePlaneador;
bool EsModeloX = false;
bool PlaneadorCargado = false;

namespace {

// The map's own copy of the glider model; released with the map.
GliderModel map_model;

// The search starts at the second character, so an entry that is just ".x" does not count.
// "Wing.X" is found at 4 and sends Carga_Planeador down its x-model branch.
bool x_model_name(const std::string& model_entry) {
    std::string lower = model_entry;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t at = lower.find(".x", 1);
    return at != std::string::npos;
}

// Exactly one glider type and one glider, named by the display name.
void one_glider_tables(const std::string& name) {
    // Entry 1 is the one used from here on. Carga_Planeador has to copy the chosen name out of the
    // old tables before this shrinks them.
    NumTipos = 1;
    NumBirdTypes = 0;
    GliderTypes.redim(1);
    GliderTypes[1].Nombre = name;
    size_type_side_tables(1);
    NumGliders = 1;
    Gliders.redim(1);
    Gliders[1].Planeador = name;
    Gliders[1].Slot = 1;
    Gliders[1].Tipo = 1;
}

// False when the name has no entry in xModelos or Init_xPlane fails. EsModeloX stays true even
// then; PlaneadorCargado is what keeps the frame from drawing the model.
bool load_x_model(const std::string& definition) {
    EsModeloX = true;
    xModelos.redim(0);
    NumxModelos = 0;
    const int16_t idx = Busca_Nombre1(definition);
    GliderTypes[1].ModeloX = idx;
    if (!xModelos.contains(idx) || !Init_xPlane(*MapDevice, xModelos[idx].name, map_model)) return false;
    Lee_PlaneCfg(1, definition);
    // Scales the mesh so that its largest x reaches SemiEnvergadura: 12.5 over a box_max.x of 2.5
    // gives 5. With y from -0.2 to 0.6 the centre height is then 5 * 0.4 / 2 = 1. A box with no
    // positive x gives 0 instead of a division by zero.
    const float s = map_model.box_max.x > 0 ? GliderTypes[1].SemiEnvergadura / map_model.box_max.x : 0.0f;
    xModelos[idx].value = s;
    map_model.AlturaCentroModelo = s * (map_model.box_min.y + map_model.box_max.y) / 2;
    return true;
}

// The text model and its textures; false, after a message, when any of them is missing.
bool load_text_model() {
    const std::string texture = "\\Aircrafts\\textures\\" + GliderTypes[1].Nombre + ".bmp";
    if (!Existe_Fichero(program_path(texture))) {
        message_box("file " + shown_path(texture) + " doesn't exist");
        return false;
    }
    std::string why;
    // The definition is copied first and put back when the read fails, so entry 1 is then as it
    // was before the call.
    const AircraftDef keep = GliderTypes[1];
    if (!read_text_model("\\Aircrafts\\MODEL\\" + GliderTypes[1].Modelo, map_model, why)) {
        GliderTypes[1] = keep;
        message_box(why);
        return false;
    }
    if (!load_text_model_device(*MapDevice, map_model, why)) {
        message_box(why);
        return false;
    }
    return true;
}

// Serves as the profile's scene callback when the glider is drawn and is called directly in the
// frame without one, so both show the same layers.
void scene_of_map(Device& device) {
    Pone_Camara_Mapa();
    device.set_transform(TransformState::World, matrix_identity());
    Render_Capas();
}

void projection() {
    // Height over width: 1200 by 800 gives 0.667. A side that is still zero gives 1 and avoids the
    // division.
    const float aspect = AnchoVentana3D > 0 && AltoVentana3D > 0
                             ? static_cast<float>(AltoVentana3D) / static_cast<float>(AnchoVentana3D)
                             : 1.0f;
    MapDevice->set_transform(TransformState::Projection,
                             matrix_perspective_fov_lh(3.14159265f / 4, aspect, 0.1f, 100000.0f));
}

}  // namespace

// The device objects go before the struct is reset, because the reset drops what is needed to free
// them.
void release_map_glider() {
    if (MapDevice) map_model.release(*MapDevice);
    map_model = GliderModel{};
    PlaneadorCargado = false;
}

// PlaneadorCargado goes false in the release at the start and true at the last line, so an early
// return leaves the 3D view without a glider. The definition name comes from the type of glider 1,
// then from that glider's own entry, then from the fallback.
void Carga_Planeador() {
    release_map_glider();
    if (GliderTypes.upper() < 1) Lee_Lista_Pilotos();
    std::string definition;
    if (Gliders.contains(1) && GliderTypes.contains(Gliders[1].Tipo)) definition = GliderTypes[Gliders[1].Tipo].Nombre;
    // The roster names its gliders by name alone before the types are read.
    if (definition.empty() && Gliders.contains(1)) definition = Gliders[1].Planeador;
    if (definition.empty()) definition = "ASW22";
    std::string model_entry;
    NombrePlaneador = Nombre_Planeador(definition + ".def", model_entry);
    one_glider_tables(NombrePlaneador);
    bool ok = true;
    if (x_model_name(model_entry)) {
        ok = MapDevice && load_x_model(definition);
    } else {
        EsModeloX = false;
        if (!Glider_Tipo1(1, NombrePlaneador) || GliderTypes[1].Modelo.empty()) return;
    }
    Define_Prestaciones(1);
    if (GliderTypes[1].Superficie <= 0) message_box("Wrong glider definition " + GliderTypes[1].Modelo);
    Inicia_Glider(1);
    // The text model waits for Define_Prestaciones and Inicia_Glider, while an x model is loaded
    // before them. Without a device both kinds end as a failed load.
    if (!EsModeloX) ok = MapDevice && load_text_model();
    if (!ok) {
        // The 3D view goes on without a glider rather than drawing half of one.
        release_map_glider();
        return;
    }
    PlaneadorCargado = true;
}

bool replay_track_ready() {
    if (NumTraza >= 2) return true;
    message_box("There is no flight to replay: read a flight record or open the map on a day that was flown.");
    return false;
}

void M3DView_Click() {
    if (!vista_3d() && !replay_track_ready()) return;   // the 2D map stays as it was
    List3Visible = false;
    if (!vista_3d()) {
        ZoomMundo = AnchoMapa() > 0 ? 800 / AnchoMapa() : 0;
        CaptionM3DView = "2D View";
        for (int i = 0; i <= 7; ++i) Picture1Visible[static_cast<size_t>(i)] = true;
        MeteoEnMarcha = false;
        if (MapDevice) projection();
        Carga_Planeador();
        const AircraftDef& t = GliderTypes[1];
        // Entry 1 exists in both tables even after a failed load, since Carga_Planeador sizes them
        // before it tries the model.
        if (t.TrenRetractil != 0 || t.Nombre == "Me-163") Gliders[1].PosicionTren = 0;
        Pos3D();
        if (InitializeMapa3D()) {
            InitializeRuta();
            InitializeTraza();
            InitializeWP();
            InitializeRios();
            InitializeCarreteras();
        }
        return;
    }
    // The glider stays loaded on the way back to 2D; the next switch to 3D releases it and loads
    // it again.
    CaptionM3DView = "3D View";
    ZoomMundo = 0;
    Picture1Visible = {};
    if (MapDevice) projection();
    rebuild_map_layers();
}

void Render_Planeador() {
    if (!MapDevice) return;
    ViewProfile profile = map_profile();
    profile.scene = scene_of_map;
    if (AnchoVentana3D > 0 && AltoVentana3D > 0)
        profile.aspect = static_cast<float>(AltoVentana3D) / static_cast<float>(AnchoVentana3D);
    if (!PlaneadorCargado || !Gliders.contains(1) || !GliderTypes.contains(1)) {
        // With no glider model to draw, the frame is cleared, opened and closed here. VectorCamara
        // is an offset from the point looked at: position (100, 50, 0) with vector (0, 10, -30)
        // puts the eye at (100, 60, -30).
        MapDevice->clear(clear_flags::Target | clear_flags::ZBuffer, profile.clear_color, 1.0f, 0);
        MapDevice->begin_scene();
        const Vec3 at{PosicionCamara.x, PosicionCamara.y, PosicionCamara.z};
        const Vec3 eye{at.x + VectorCamara.x, at.y + VectorCamara.y, at.z + VectorCamara.z};
        MapDevice->set_transform(TransformState::View, matrix_look_at_lh(eye, at, {0, 1, 0}));
        scene_of_map(*MapDevice);
        MapDevice->end_scene();
        return;
    }
    CentroVista = {PosicionCamara.x, PosicionCamara.y, PosicionCamara.z};
    OffsetCamara = {VectorCamara.x, VectorCamara.y, VectorCamara.z};
    if (EsModeloX) Dibuja_xModelo(*MapDevice, map_model, profile);
    else Dibuja_Modelo(*MapDevice, map_model, profile);
    // The glider leaves its own light and states; the next frame's layers expect the map's.
    Pone_Luces_Mapa();
}

}  // namespace vant
