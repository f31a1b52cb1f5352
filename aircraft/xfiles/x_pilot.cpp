/*
 * Loads a pilot model's mesh, materials and textures into tables with one row per pilot model, and
 * records bounding boxes for aircraft and structures. Init_xPilot sizes the tables if they are too
 * short, widens them when a mesh has more materials than any before, fills the row through
 * take_x_materials and stores the mesh last. CajaPlane and Caja take their limits from a mesh and
 * leave the record alone when it has no vertices; Tamano reads them from a raw vertex buffer.
 */
#include <algorithm>
#include <cctype>
#include <cmath>

#include "aircraft/xfiles/x_materials_internal.h"
#include "aircraft/xfiles/x_models.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"

namespace vant {

MeshTable xPilotMesh{"xPilotMesh"};
OneBasedTable<int32_t> xPilotNumMaterials{"xPilotNumMaterials"};
int16_t xPilotMaxMaterials = 0;
Table2D<Material> xPilotMaterials{"xPilotMaterials"};
Table2D<TextureHandle> xPilotTextures{"xPilotTextures"};

namespace {

template <class T>
void grow_columns(Table2D<T>& table, int32_t rows, int32_t upper_column) {
    // Builds the wider table aside and copies the cells both sizes share, so rows of models
    // already loaded survive when a later mesh needs more columns.
    Table2D<T> grown;
    grown.redim(1, rows, 0, upper_column);
    if (!table.empty())
        for (int32_t r = 1; r <= std::min(rows, table.upper1()); ++r)
            for (int32_t c = 0; c <= std::min(upper_column, table.upper2()); ++c) grown(r, c) = table(r, c);
    table = std::move(grown);
}

bool bounding_box(const XMesh& mesh, Vec3& lo, Vec3& hi) {
    if (mesh.vertex_count() == 0) return false;
    mesh.bounding_box(lo, hi);
    return true;
}

}  // namespace

void size_x_pilot_tables() {
    xPilotMesh.redim(NumModelosPiloto);
    xPilotNumMaterials.redim(NumModelosPiloto);
    xPilotMaterials.redim(1, std::max<int32_t>(NumModelosPiloto, 1), 0, xPilotMaxMaterials);
    xPilotTextures.redim(1, std::max<int32_t>(NumModelosPiloto, 1), 0, xPilotMaxMaterials);
}

bool Init_xPilot(int16_t p) {
    if (!ModelosPiloto.contains(p)) return true;
    if (xPilotMesh.upper() < NumModelosPiloto) size_x_pilot_tables();
    const std::string folder = ModelosPiloto[p].folder;
    XFile file;
    XMesh mesh;
    if (!file.load(program_path("\\xFiles\\aircraft\\" + folder + "\\Pilot.x")) || !load_mesh_from_x(file, mesh))
        return true;
    Optimiza_Mesh(mesh);
    xPilotNumMaterials[p] = static_cast<int32_t>(mesh.materials().size());
    // xPilotMaxMaterials is the highest column, not a count: a mesh with 3 materials raises it to
    // 3 and fills columns 0 to 2. The tables must be widened before take_x_materials writes to
    // them.
    if (xPilotNumMaterials[p] > xPilotMaxMaterials) {
        xPilotMaxMaterials = static_cast<int16_t>(std::min<int32_t>(xPilotNumMaterials[p], 32767));
        grow_columns(xPilotMaterials, NumModelosPiloto, xPilotMaxMaterials);
        grow_columns(xPilotTextures, NumModelosPiloto, xPilotMaxMaterials);
    }
    // A missing texture returns false before the mesh is stored, though materials read up to then
    // are already in the row. The move has to come after this call, which still reads the mesh.
    if (!take_x_materials(mesh, xPilotNumMaterials[p], xPilotMaxMaterials, folder, p, xPilotMaterials, xPilotTextures, false))
        return false;
    xPilotMesh[p] = std::move(mesh);
    return true;
}

void CajaPlane(int16_t m, const XMesh& mesh) {
    Vec3 lo, hi;
    if (!xModelos.contains(m) || !bounding_box(mesh, lo, hi)) return;
    StructureType& e = xModelos[m];
    e.min_x = lo.x, e.min_y = lo.y, e.min_z = lo.z;
    e.max_x = hi.x, e.max_y = hi.y, e.max_z = hi.z;
}

void Caja(int16_t i, const XMesh& mesh) {
    Vec3 lo, hi;
    if (!TiposEstructura.contains(i) || !bounding_box(mesh, lo, hi)) return;
    StructureType& e = TiposEstructura[i];
    std::string name = e.name;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool layout = name.find("layout") != std::string::npos;
    // A structure with "layout" in its name, in either case, gets a box two cells wider on each
    // side.
    const float mx = layout ? 2 * TamCeldaX : 0, mz = layout ? 2 * TamCeldaZ : 0;
    e.min_x = lo.x - mx;
    e.min_z = lo.z - mz;
    e.max_x = std::fabs(hi.x) + mx;
    e.max_z = std::fabs(hi.z) + mz;
}

void Tamano(int16_t i, int16_t n, VertexBufferHandle buffer) {
    // The limits start inverted so that the first vertex read replaces all four. A failed read
    // ends the loop and keeps the limits found so far.
    float min_x = 1e21f, min_z = 1e21f, max_x = -1e21f, max_z = -1e21f;
    for (int16_t k = 0; k < n; ++k) {
        float v[3] = {};
        if (!gfx_device->read_vertex_buffer(buffer, 12u * k, v, 12)) break;
        if (v[0] < min_x) min_x = v[0];
        if (v[0] > max_x) max_x = v[0];
        if (v[2] < min_z) min_z = v[2];
        if (v[2] > max_z) max_z = v[2];
    }
    StructureType& e = TiposEstructura[i];
    e.min_x = min_x, e.min_z = min_z, e.max_x = max_x, e.max_z = max_z;
}

void Init_xGlass(int16_t n, VertexBufferHandle buffer) {
    std::vector<ModelVertex> scratch(n > 0 ? n : 0);
    if (n > 0) gfx_device->read_vertex_buffer(buffer, 0, scratch.data(), static_cast<uint32_t>(n) * TamVertice);
}

}  // namespace vant
