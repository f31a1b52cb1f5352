// The two passes over the session's glider types at start-up: x-file models loaded and scaled to
// their types' spans, then every type's performance terms, shadow and gun kinds.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "platform/gfx/texture_files.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "session/device_setup.h"
#include "session/flight_order_reader.h"
#include "session/startup.h"
#include "session/startup_hooks.h"

namespace vant {

namespace {

bool contains_fprop(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find("fprop") != std::string::npos;
}

// The frame records of model m are its mesh pieces, one per material.
void scale_frame_extents(int16_t m, float s) {
    if (!xNumMaterials.contains(m)) return;
    for (int32_t k = 0; k < xNumMaterials[m]; ++k)
        if (xSubsets.contains(m, k)) xSubsets(m, k).Tamano *= s;
}

std::vector<std::string> frame_names(int16_t m) {
    std::vector<std::string> names;
    if (!xNumMaterials.contains(m)) return names;
    for (int32_t k = 0; k < xNumMaterials[m]; ++k)
        if (xSubsets.contains(m, k)) names.push_back(xSubsets(m, k).Nombre);
    return names;
}

}  // namespace

// Steps 3 to 9 for type t on its loaded model m.
void scale_x_model(int16_t t, int16_t m) {
    AircraftDef& type = GliderTypes[t];
    StructureType& model = xModelos[m];
    // A box without width cannot give a scale; the model then keeps its own units.
    const float s = model.max_x != 0 ? type.SemiEnvergadura / model.max_x : 1.0f;
    model.value = s;
    DistanciaRueda[t] *= s;
    type.AlturaRueda *= s;
    type.AlturaDelantera *= s;
    type.PosicionDelantera *= s;
    scale_frame_extents(m, s);
    CentroVerticalModelo[t] = (model.max_y + model.min_y) / 2 * s;

    const float x2 = type.PosicionDelantera;
    const float x1 = DistanciaRueda[t];
    if (x2 < x1) {
        type.DisposicionTren = -0.006f;
        type.PosicionDelantera = x2 - x1;
        type.PosicionTrasera = type.SemiEnvergadura;
        type.AlturaDelantera = type.AlturaRueda;
    } else {
        type.AlturaTrasera = type.AlturaDelantera;
        type.PosicionTrasera = x2;
        type.PosicionDelantera = -2 - x1;
    }
    if (type.PosicionTrasera == 0) type.PosicionTrasera = -1;
    if (type.AlturaPuntaAla < type.AlturaDelantera) type.AlturaPuntaAla = (model.max_y - model.min_y) / 2;
    Point4& eye = PosicionPiloto[t];
    eye.x *= s;
    eye.y *= s;
    eye.z *= s;
}

int16_t count_propeller_frames(int16_t m) {
    int16_t n = 0;
    for (const std::string& name : frame_names(m))
        if (contains_fprop(name)) ++n;
    return n;
}

namespace {

void own_model() {
    const int16_t m = GliderTypes[MiAvion].ModeloX;
    if (m <= 0 || !xModelos.contains(m)) return;
    xEscalaPropia = xModelos[m].value;   // the type preparation's EscalaModeloPropio
    NumHelices = static_cast<int16_t>(NumHelices + count_propeller_frames(m));
    // The panel has said which of its files is missing.
    if ((PanelType == 1 || PanelType == 3) && !Init_xPanel()) cannot_start(last_message_text(), true);
}

void load_type_shadow(int16_t t) {
    AircraftDef& type = GliderTypes[t];
    const std::string path =
        type.ModeloX > 0 && xModelos.contains(type.ModeloX)
            ? program_path("\\xFiles\\aircraft\\" + xModelos[type.ModeloX].name + "\\Shadow.dds")
            : program_path("\\Aircrafts\\Misc\\Shadow" + type.Nombre + ".dds");
    if (Existe_Fichero(path)) {
        ++NumSombrasTipos;
        SombrasTipos.redim_preserve(NumSombrasTipos);
        TextureLoad how = texture_loads::glider_shadow();
        how.width = how.height = kDefaultSize;
        const TextureHandle t_handle = gfx_device ? create_texture_from_file_ex(*gfx_device, path, how) : 0;
        if (t_handle == 0) cannot_start("Problems reading texture " + shown_path(path));
        SombrasTipos[NumSombrasTipos] = t_handle;
        type.ModoSombra = NumSombrasTipos;
        return;
    }
    // Heavy powered aeroplanes take the tow plane's shadow; an electric motor glider does not.
    const float loading = type.Superficie != 0 ? type.Masa / type.Superficie : 0;
    type.ModoSombra = (loading > 20 && type.Potencia > 0 && type.TipoMotor != 1) ? 0 : 1;
}

}  // namespace

void Prepara_Modelos_x() {
    for (int t = 1; t <= NumTipos; ++t) {
        const int16_t m = GliderTypes[t].ModeloX;
        if (m <= 0 || !xModelos.contains(m)) continue;
        // A texture its materials name is missing: the loader has said which.
        if (!Init_xPlane(t)) cannot_start(last_message_text(), true);
        CajaPlane(m, xMesh[m]);
        scale_x_model(t, m);
    }
    own_model();
}

void Prepara_Tipos() {
    if (SombrasTipos.upper() < NumSombrasTipos) SombrasTipos.redim_preserve(NumSombrasTipos);
    for (int t = 1; t <= NumTipos; ++t) {
        Define_Prestaciones(t);
        load_type_shadow(t);
        AircraftDef& type = GliderTypes[t];
        for (int k = 1; k <= 6; ++k) {
            if (type.TipoCanon[k] < 0) type.TipoCanon[k] = type.Potencia > 450 ? 2 : 1;
        }
    }
}

}  // namespace vant
