#include "aircraft/models/fixed_parts.h"

#include <vector>

#include "aircraft/meshes/cockpit_shell.h"
#include "aircraft/models/glider_models.h"
#include "aircraft/models/model_file.h"
#include "runtime/paths.h"

namespace vant {

VertexBufferHandle VB_Rueda = 0, VB_Compuerta = 0, VB_Motor = 0, VB_Piloto1 = 0, VB_Piloto2 = 0, VB_Piloto3 = 0,
                   VB_Piloto4 = 0, VB_Pala = 0, VB_Piernas = 0;
int16_t SeccionesPierna1 = 0, SeccionesPierna2 = 0;

namespace {

bool open_model(const char* file, ModelFileReader& in) {
    return in.open(program_path(std::string("\\Aircrafts\\MODEL\\") + file));
}

// A plain vertex list: every vertex to the end of the file; false on a missing file or a broken
// record (nothing is made then).
bool load_plain(const char* file, VertexBufferHandle& member) {
    ModelFileReader in;
    if (!open_model(file, in)) return false;
    std::vector<ModelVertex> list;
    read_model_vertices(in, list);
    if (in.failed()) return false;
    if (!list.empty()) member = create_model_buffer(list);
    return list.empty() || member != 0;
}

}  // namespace

bool InitializeWheels() {
    return load_plain("Wheel.mod", VB_Rueda) && load_plain("GearDoor.mod", VB_Compuerta);
}

bool InitializeEngine() {
    ModelFileReader in;
    if (!open_model("Engine.mod", in)) return true;
    in.skip(114);
    if (in.failed()) return true;
    std::vector<ModelVertex> list;
    read_model_vertices(in, list, true);
    if (in.failed() || list.empty()) return true;
    VB_Motor = create_model_buffer(list);
    return true;
}

bool InitializePILOT4() {
    ModelFileReader in;
    if (!open_model("PILOT4.mod", in)) return true;
    in.skip(120);
    std::vector<ModelVertex> list;
    // From vertex 344 on the records hold y and z exchanged. An error keeps what was read.
    while (!in.failed() && !in.at_end()) {
        const ModelVertex v = in.vertex(true, list.size() >= 344);
        if (in.failed()) break;
        list.push_back(v);
    }
    if (!list.empty()) VB_Piloto4 = create_model_buffer(list);
    return true;
}

bool InitializePilots() {
    if (!load_plain("Pilot.mod", VB_Piloto1)) return false;
    if (!InitializePilot2() || !InitializePilot3() || !InitializeLegs90()) return false;
    if (aircraft_hooks.InitializePylon) aircraft_hooks.InitializePylon();
    return true;
}

bool InitializePilot2() { return load_plain("Pilot2.mod", VB_Piloto2); }
bool InitializePilot3() { return load_plain("Pilot3.mod", VB_Piloto3); }

bool InitializeLegs90() {
    ModelFileReader in;
    if (!open_model("Legs90.mod", in)) return false;
    // An old-header type model with three part rows: 12, 8, four hinge pairs, the airbrake kind,
    // four corners, the part-count line, then the rows (of which two section counts are kept).
    in.skip(12 + 8 + 4 * (4 + 4) + 1 + 4 * 4 + 14);
    in.skip(2);
    SeccionesPierna1 = in.integer();
    in.skip(2);
    SeccionesPierna2 = in.integer();
    in.skip(3);
    if (in.failed()) return false;
    std::vector<ModelVertex> list;
    read_model_vertices(in, list, true);
    if (in.failed()) return false;
    if (!list.empty()) VB_Piernas = create_model_buffer(list);
    return list.empty() || VB_Piernas != 0;
}

bool InitializePropBlade() {
    ModelFileReader in;
    if (!open_model("PropBlade.mod", in)) return false;
    std::vector<ModelVertex> list;
    read_model_vertices(in, list);
    if (in.failed()) return false;
    for (ModelVertex& v : list) v.y += 0.05f;
    if (!list.empty()) VB_Pala = create_model_buffer(list);
    return list.empty() || VB_Pala != 0;
}

void reset_fixed_parts_globals() {
    VB_Rueda = VB_Compuerta = VB_Motor = VB_Piloto1 = VB_Piloto2 = VB_Piloto3 = VB_Piloto4 = VB_Pala =
        VB_Piernas = 0;
    SeccionesPierna1 = SeccionesPierna2 = 0;
}

}  // namespace vant
