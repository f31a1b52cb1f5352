/*
 * Loads one mesh per structure type and draws placed records with it, relative to the render
 * origin. Init_Geometry fills the tables by type, with materials and textures in columns that
 * match the mesh's subset numbers. Each draw call first asks drawable_type whether the record can
 * be shown, then sets its own device state, draws the subsets under LuzObjetos and puts the
 * scene's sun light back. Layout meshes are also reshaped in place to follow the ground, which
 * affects every record of that type.
 */
#include "world/structure_models.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "platform/gfx/texture_files.h"
#include "platform/gfx/x_file.h"
#include "platform/gfx/x_mesh.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "terrain/terrain.h"
#include "world/structures.h"

namespace vant {

MeshTable MeshEstructura{"MeshEstructura"};
OneBasedTable<int32_t> NumMaterialesEstructura{"NumMaterialesEstructura"};
// Also the upper column of both tables below, which start at column 0; it grows while types are
// loaded.
int32_t MaxMaterialesEstructura = 0;
Table2D<Material> MaterialesEstructura{"MaterialesEstructura"};
Table2D<TextureHandle> TexturasEstructura{"TexturasEstructura"};
Light LuzObjetos;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHubHeight = 80;   // mesh units: where a turbine's rotor hub sits on the y axis
// Subsets 0 to 3 are the standing parts of a turbine; those from 4 on turn with the rotor.
constexpr int32_t kFixedTurbineSubsets = 4;

// Runs at each load but resizes only tables that are too short, so what earlier types stored
// survives. The material tables get at least one row, even with no types.
void size_tables() {
    const int32_t n = std::max<int32_t>(NumTiposEstructura, 1);
    if (MeshEstructura.upper() < NumTiposEstructura) MeshEstructura.redim(NumTiposEstructura);
    if (NumMaterialesEstructura.upper() < NumTiposEstructura) NumMaterialesEstructura.redim_preserve(NumTiposEstructura);
    if (MaterialesEstructura.empty() || MaterialesEstructura.upper1() < n) {
        MaterialesEstructura.redim(1, n, 0, MaxMaterialesEstructura);
        TexturasEstructura.redim(1, n, 0, MaxMaterialesEstructura);
    }
}

// Widens the material columns to `columns`, keeping what the earlier types stored.
void grow_columns(int32_t columns) {
    if (columns <= MaxMaterialesEstructura) return;
    const int32_t rows = MaterialesEstructura.upper1();
    Table2D<Material> m;
    Table2D<TextureHandle> t;
    m.redim(1, rows, 0, columns);
    t.redim(1, rows, 0, columns);
    for (int32_t r = 1; r <= rows; ++r)
        for (int32_t c = 0; c <= MaxMaterialesEstructura; ++c) {
            // Copies up to the old upper column, so MaxMaterialesEstructura may change only after
            // this loop. Going from 3 to 5 materials, columns 0 to 3 are carried over.
            m(r, c) = MaterialesEstructura(r, c);
            t(r, c) = TexturasEstructura(r, c);
        }
    MaterialesEstructura = std::move(m);
    TexturasEstructura = std::move(t);
    MaxMaterialesEstructura = columns;
}

std::string structures_folder() { return CarpetaEscenario + "Structures\\"; }

bool report_missing(const std::string& path) {
    message_box(shown_path(path) + " not found");
    return false;
}

// The record's type when it has a loaded mesh; 0 otherwise (nothing is drawn for it).
int16_t drawable_type(int32_t k) {
    if (k < 1 || k > NumEstructuras || !Estructuras.contains(k)) return 0;
    const int16_t t = Estructuras[k].index;
    // Both tables are checked before they are indexed, as a type may never have been loaded.
    if (!MeshEstructura.contains(t) || !NumMaterialesEstructura.contains(t)) return 0;
    if (NumMaterialesEstructura[t] <= 0 || MeshEstructura[t].face_count() == 0) return 0;
    return t;
}

void draw_subsets(int16_t t, int32_t first, int32_t last) {
    Device& d = *gfx_device;
    XMesh& mesh = MeshEstructura[t];
    // Cut to the materials the type has and the columns the table has; a range that ends up empty
    // draws nothing.
    last = std::min({last, NumMaterialesEstructura[t] - 1, MaterialesEstructura.upper2()});
    for (int32_t m = first; m <= last; ++m) {
        d.set_material(MaterialesEstructura(t, m));
        d.set_texture(0, TexturasEstructura(t, m));
        mesh.draw_subset(d, static_cast<uint32_t>(m));
    }
}

// The object's world matrix: scaled, turned to its heading and placed relative to the render origin.
Matrix placement(const StructureRecord& s) {
    Matrix w = matrix_multiply(matrix_scaling(s.scale, s.scale, s.scale), matrix_rotation_y(s.angle));
    w.m[3][0] = s.x - OrigenRender.x;
    w.m[3][1] = s.y - OrigenRender.y;
    w.m[3][2] = s.z - OrigenRender.z;
    return w;
}

// The fade alpha of an object, or -1 when it is too far or behind the camera beyond one cell.
int32_t fade_alpha(const StructureRecord& s) {
    const float dx = s.x - OrigenRender.x, dz = s.z - OrigenRender.z;
    const float d = std::sqrt(dz * dz + dx * dx);
    // Height and distance fade alike, one step per 30 m: a camera height of 300 m and a distance
    // of 3000 m give 255 - 110 = 145, and nothing is left once they add up to 7650 m.
    const float a = 255 - (AlturaCamara + d) / 30;
    if (a <= 0) return -1;
    // Only the record's own point is tested, not the extent of its mesh, so objects nearer than
    // one cell are kept even when that point is behind the camera.
    if (dx * CamaraDirInversa.x + dz * CamaraDirInversa.z > 0 && d > TamCeldaX) return -1;
    return std::min(round_to_int32(a), 255);
}

// Multiplies the texture's alpha by the one in the texture factor; 145 gives 0x91FFFFFF. Callers
// must drop a negative alpha first, since -1 would shift to 0xFF and draw fully opaque.
void set_fading(int32_t alpha) {
    Device& d = *gfx_device;
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::Modulate));
    d.set_texture_stage_state(0, TextureStageState::AlphaArg1, texture_arg::Texture);
    d.set_texture_stage_state(0, TextureStageState::AlphaArg2, texture_arg::TFactor);
    d.set_render_state(RenderState::TextureFactor, static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFF);
}

// Undoes what a mesh draw replaced: light 0, the material and the vertex format. Without it
// whatever is drawn next would be lit by LuzObjetos with the last subset's material.
void restore_scene_light() {
    Device& d = *gfx_device;
    d.set_vertex_shader(fvf::Lit);
    d.set_material(MaterialEstandar);
    d.set_light(0, LuzSol);
    d.light_enable(0, true);
    d.set_render_state(RenderState::Lighting, 1);
    d.set_render_state(RenderState::Ambient, ColorSol);
}

void wrap_addresses(TextureAddress a) {
    gfx_device->set_texture_stage_state(0, TextureStageState::AddressU, static_cast<uint32_t>(a));
    gfx_device->set_texture_stage_state(0, TextureStageState::AddressV, static_cast<uint32_t>(a));
}

}  // namespace

void Pone_LuzObjetos() {
    LuzObjetos = Light{};
    LuzObjetos.type = LightType::Directional;
    LuzObjetos.diffuse = {1, 1, 1, 1};
    LuzObjetos.specular = {2, 2, 2, 1};
    // The y part is forced downward whatever its sign, so 0.5 and -0.5 both give -0.5 and objects
    // are lit from above. The value is taken at the call; later changes of SolVector need another
    // one.
    LuzObjetos.direction = {SolVector.x, -std::fabs(SolVector.y), SolVector.z};
    LuzObjetos.range = 1000;
}

// Returns true for a type that has no record or name, so only a missing file stops the start-up.
bool Init_Geometry(int16_t k) {
    if (!TiposEstructura.contains(k) || TiposEstructura[k].name.empty()) return true;
    size_tables();
    const std::string path = structures_folder() + TiposEstructura[k].name + ".x";
    if (!Existe_Fichero(real_path(path))) return report_missing(path);
    XFile file;
    XMesh mesh;
    // A file that is there but cannot be read leaves the type without a mesh; the start-up goes on.
    if (!file.load(real_path(path)) || !load_mesh_from_x(file, mesh)) return true;
    Optimiza_Mesh(mesh);
    const auto count = static_cast<int32_t>(mesh.materials().size());
    // The columns must be there before the loop below writes row k.
    grow_columns(count);
    NumMaterialesEstructura[k] = count;
    for (int32_t m = 0; m < count; ++m) {
        const XMaterial& xm = mesh.materials()[static_cast<size_t>(m)];
        Material mat = xm.material;
        // The .x format has no ambient colour, and the ambient light is multiplied by the
        // material's ambient; without this copy it would add nothing to the object.
        mat.ambient = mat.diffuse;
        MaterialesEstructura(k, m) = mat;
        TexturasEstructura(k, m) = 0;
        if (xm.texture_filename.empty()) continue;
        std::string texture = structures_folder() + xm.texture_filename;
        if (!Existe_Fichero(real_path(texture))) {
            const size_t bmp = texture.find(".bmp");
            if (bmp == std::string::npos) return report_missing(texture);
            // So "wall.bmp" becomes "wall.jpg". The path itself is changed, so a message after the
            // second test names the .jpg.
            texture.replace(bmp, 4, ".jpg");
            if (!Existe_Fichero(real_path(texture))) return report_missing(texture);
        }
        TexturasEstructura(k, m) =
            create_texture_from_file_ex(*gfx_device, real_path(texture), texture_loads::structure());
    }
    // Moved in last, because the loop above still reads the materials from the local mesh.
    MeshEstructura[k] = std::move(mesh);
    return true;
}

// All the tests come before the first state change, so a record that is skipped leaves the device
// as it was.
void Pone_xFiles(int32_t k) {
    const int16_t t = drawable_type(k);
    if (t == 0) return;
    const StructureRecord& s = Estructuras[k];
    const int32_t alpha = fade_alpha(s);
    if (alpha < 0) return;
    Device& d = *gfx_device;
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    d.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    d.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    set_fading(alpha);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Ccw));
    wrap_addresses(TextureAddress::Wrap);
    d.set_transform(TransformState::World, placement(s));
    d.set_light(0, LuzObjetos);
    draw_subsets(t, 0, NumMaterialesEstructura[t] - 1);
    restore_scene_light();
    wrap_addresses(TextureAddress::Clamp);
    // Back to a single alpha argument, so the fade factor no longer affects later draws.
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
}

// Sets no blend factors of its own and uses those already on the device. Culling is off, so a
// triangle shows whichever way it faces.
void Pone_xLayout(int32_t k) {
    const int16_t t = drawable_type(k);
    if (t == 0) return;
    const StructureRecord& s = Estructuras[k];
    const int32_t alpha = fade_alpha(s);
    if (alpha < 0) return;
    Device& d = *gfx_device;
    d.set_render_state(RenderState::AlphaBlendEnable, 1);
    set_fading(alpha);
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    // Painted over the ground drawn so far, even where the ground rises above the layout.
    d.set_render_state(RenderState::ZEnable, 0);
    wrap_addresses(TextureAddress::Wrap);
    d.set_transform(TransformState::World, placement(s));
    d.set_light(0, LuzObjetos);
    draw_subsets(t, 0, NumMaterialesEstructura[t] - 1);
    restore_scene_light();
    wrap_addresses(TextureAddress::Clamp);
    d.set_render_state(RenderState::ZEnable, ZBufferMode);
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
}

// Has no distance test or fade, unlike the other two. The heading is written into the record,
// converted from degrees: a VientoRumbo of 270 gives 4.712 rad.
void Pone_WindTurbine(int32_t k) {
    const int16_t t = drawable_type(k);
    if (t == 0) return;
    StructureRecord& s = Estructuras[k];
    Device& d = *gfx_device;
    d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Ccw));
    s.angle = VientoRumbo * kPi / 180;
    d.set_transform(TransformState::World, placement(s));
    d.set_light(0, LuzObjetos);
    draw_subsets(t, 0, kFixedTurbineSubsets - 1);
    if (NumMaterialesEstructura[t] > kFixedTurbineSubsets) {
        // Taken in double and wrapped so that a clock of many hours still turns smoothly.
        const auto spin = static_cast<float>(std::fmod(static_cast<double>(NowMs) / 500, 2 * 3.14159265358979));
        // Brings the hub to the origin, so that scaling and spin act about it, then turns the
        // rotor to the heading. The two half turns cancel in the heading and only reverse the
        // sense of the spin; at spin 0 the result equals placement(s).
        Matrix m = matrix_rotation_y(3.1415927f);
        m.m[3][0] = 0, m.m[3][1] = -kHubHeight, m.m[3][2] = 0;
        m = matrix_multiply(m, matrix_multiply(matrix_scaling(s.scale, s.scale, s.scale), matrix_rotation_z(spin)));
        m = matrix_multiply(m, matrix_rotation_y(s.angle + kPi));
        // Added, not assigned, because the row already holds the hub offset as turned by the spin.
        // The lift includes the scale: at 1.5 it is 120.
        m.m[3][0] += s.x - OrigenRender.x;
        m.m[3][1] += s.y - OrigenRender.y + kHubHeight * s.scale;
        m.m[3][2] += s.z - OrigenRender.z;
        d.set_transform(TransformState::World, m);
        draw_subsets(t, kFixedTurbineSubsets, NumMaterialesEstructura[t] - 1);
    }
    restore_scene_light();
}

// Replaces each vertex height by the ground's height there less y: ground at 203.5 under a layout
// at 200 gives 3.5. The record must already stand at its final y, since drawing adds that back.
// The other vertex data is written back unchanged.
void Modifica_Alturas_Layout(int16_t name, float x, float y, float z) {
    if (!MeshEstructura.contains(name)) return;
    XMesh& mesh = MeshEstructura[name];
    const uint32_t stride = mesh.stride(), n = mesh.vertex_count();
    // Each vertex has to begin with three floats of position, 12 bytes.
    if (n == 0 || stride < 12) return;
    std::vector<uint8_t> bytes(static_cast<size_t>(n) * stride);
    if (!mesh.read_vertices(0, bytes.data(), static_cast<uint32_t>(bytes.size()))) return;
    for (uint32_t v = 0; v < n; ++v) {
        float p[3];
        std::copy_n(bytes.data() + static_cast<size_t>(v) * stride, sizeof p, reinterpret_cast<uint8_t*>(p));
        // The vertex offsets are taken as they stand, not turned or scaled with the layout.
        p[1] = Altura_Terreno1(x + p[0], 0, z + p[2]) - y;
        std::copy_n(reinterpret_cast<const uint8_t*>(p), sizeof p, bytes.data() + static_cast<size_t>(v) * stride);
    }
    mesh.write_vertices(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void release_structure_models() {
    // Texture handles are released before the tables that hold them are cleared; with no device
    // they are just dropped.
    if (gfx_device) {
        for (int32_t r = 1; r <= TexturasEstructura.upper1(); ++r)
            for (int32_t c = 0; c <= TexturasEstructura.upper2(); ++c)
                if (TexturasEstructura(r, c) != 0) gfx_device->release_texture(TexturasEstructura(r, c));
    }
    MeshEstructura.clear();
    TexturasEstructura.clear();
    MaterialesEstructura.clear();
    NumMaterialesEstructura.clear();
    MaxMaterialesEstructura = 0;
}

// Releases no textures, so release_structure_models has to come first if any are loaded. The light
// is rebuilt from the current SolVector, not blanked.
void reset_structure_models_globals() {
    MeshEstructura.clear();
    NumMaterialesEstructura.clear();
    MaxMaterialesEstructura = 0;
    MaterialesEstructura.clear();
    TexturasEstructura.clear();
    Pone_LuzObjetos();
}

}  // namespace vant
