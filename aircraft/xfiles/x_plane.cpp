/*
 * Loads an aircraft's .x file, and its gear.x if there is one, into the mesh, material, texture
 * and subset tables. Each file is used in two passes: load_whole_mesh makes one merged mesh, then
 * a walk over the frame objects describes the single pieces, numbering their materials with a
 * running column. Aircraft take rows 1 to NumxModelos and their gear the same number of rows after
 * that. Walk carries the row, the column and the last matrix, while the globals xFrameName and
 * xCargandoTren also steer the walk. Animation keys are attached to gear parts found by name
 * through ixFrame.
 */
#include <algorithm>
#include <cctype>
#include <cmath>

#include "aircraft/xfiles/x_materials_internal.h"
#include "aircraft/xfiles/x_models.h"
#include "platform/gfx/texture_files.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"

namespace vant {

ZeroBasedTable<std::string> FrameNames{"FrameNames"};
int16_t NumFrameNames = 0;

namespace {
// The position counted from 1 is the part number that iNameFrameFunction returns and xFrameMatrix
// uses as its column, so reordering the list renumbers the parts. It is also the order in which
// names are tried.
constexpr const char* kPartNames[49] = {
    "elevatorl", "elevatorr", "rudderl", "rudderr", "aileronl", "aileronr", "elevonl", "elevonr", "spropl",
    "spropr",    "sproptl",   "sproptr", "strotor", "srotor",   "fpropl",   "fpropr",  "fproptl", "fproptr",
    "frotor",    "ftrotor",   "brakel",  "braker",  "flapl",    "flapr",    "vtaill",  "vtailr",  "flamel",
    "flamer",    "flamem",    "stickl",  "stickr",  "wheell",   "wheelr",   "string",  "Glass",   "Wheels",
    "wing",      "tires",     "Panel",   "IDCompetit", "Regnumber", "brakeh", "trimh", "pcable",  "thrott",
    "mixt",      "Gunsight",  "slots",   "mirror"};
}  // namespace

void fill_frame_names() {
    NumFrameNames = 49;
    FrameNames.redim(NumFrameNames - 1);
    for (int i = 0; i < NumFrameNames; ++i) FrameNames[i] = kPartNames[i];
}

std::string xFrameName;
MeshTable xMesh{"xMesh"};
OneBasedTable<int32_t> xNumMaterials{"xNumMaterials"};
// Highest column of the material, texture and subset tables, shared by all rows. Loading only
// raises it; a reset sets it back to 0.
int16_t xMaxMaterials = 0;
Table2D<Material> xMaterials{"xMaterials"};
Table2D<TextureHandle> xTextures{"xTextures"};
Table2D<xSubsetRec> xSubsets{"xSubsets"};
Table2D<Matrix> xFrameMatrix{"xFrameMatrix"};
MeshTable xWingMesh{"xWingMesh"};
OneBasedTable<std::vector<ModelVertex>> xWingVerts{"xWingVerts"};
int16_t xMaxWingVerts = 0;
std::vector<ModelVertex> xWingScratch;
OneBasedTable<int16_t> xWingFlex{"xWingFlex"};
OneBasedTable<xGearPartRec> xGearParts{"xGearParts"};
int16_t xNumGearParts = 0;
ZeroBasedTable<xRotKey> xRotKeys{"xRotKeys"};
int16_t xNumRotKeys = 0;
ZeroBasedTable<xPosKey> xPosKeys{"xPosKeys"};
int16_t xNumPosKeys = 0;
// True from the start of a gear walk until Init_xPlane or a reset clears it. While it is set,
// mesh_piece adds gear parts and copy_wing does nothing.
bool xCargandoTren = false;
std::vector<xTexCacheEntry> xTexCache;

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
bool contains_nocase(const std::string& text, const std::string& part) {
    return lower(text).find(lower(part)) != std::string::npos;
}

template <class T>
void grow_columns(Table2D<T>& table, int32_t rows, int32_t upper_column) {
    Table2D<T> grown;
    grown.redim(1, rows, 0, upper_column);
    if (!table.empty())
        for (int32_t r = 1; r <= std::min(rows, table.upper1()); ++r)
            for (int32_t c = 0; c <= std::min(upper_column, table.upper2()); ++c) grown(r, c) = table(r, c);
    table = std::move(grown);
}

void grow_material_tables(int32_t count) {
    if (count <= xMaxMaterials) return;
    // The limit is an int16_t, so larger counts are capped. All three tables are widened together
    // because they share the same row and column numbering.
    xMaxMaterials = static_cast<int16_t>(std::min<int32_t>(count, 32767));
    const int32_t slots = 2 * NumxModelos;
    grow_columns(xMaterials, slots, xMaxMaterials);
    grow_columns(xTextures, slots, xMaxMaterials);
    grow_columns(xSubsets, slots, xMaxMaterials);
}

// What one Init_xPlane call carries through the walk of a file.
struct Walk {
    const XFile& file;
    int16_t slot;
    int16_t counter = 0;
    Matrix matrix;   // the last frame matrix read; never reset within the call
};

void read_matrix(const XObject& o, Matrix& m) {
    // Read aside first, so that data too short for 16 floats leaves the caller's matrix as it was.
    Matrix read;
    for (int i = 0; i < 16; ++i)
        if (!o.data_at(i * 4, &read.m[i / 4][i % 4], 4)) return;
    m = read;
}

// The wing copy of step W, for a mesh piece of an aircraft file.
void copy_wing(Walk& w, const XMesh& piece) {
    // The wing tables have only NumxModelos rows, and a gear row lies beyond them.
    if (xCargandoTren) return;
    float lift = 0;
    if (contains_nocase(xFrameName, "x3ds_Wing_1")) return;
    // These wings are raised by 0.01 and marked with -1 in xWingFlex. The test must come before
    // the general x3ds_Wing one, which would also match x3ds_Wing_2.
    if (contains_nocase(xFrameName, "x3ds_Wing_2") || xFrameName == "x3ds_Krylo_Niz") {
        xWingFlex[w.slot] = -1;
        lift = 0.01f;
    } else if (!contains_nocase(xFrameName, "x3ds_Wing")) {
        return;
    }
    // The clone has the ModelVertex layout, so its vertices can be read straight into the vector
    // at TamVertice bytes each.
    XMesh clone;
    if (!piece.clone(kModelVertexFvf, clone)) return;
    const uint32_t n = clone.vertex_count();
    std::vector<ModelVertex> verts(n);
    if (n > 0) clone.read_vertices(0, verts.data(), n * TamVertice);
    if (static_cast<int32_t>(n) > xMaxWingVerts) {
        xMaxWingVerts = static_cast<int16_t>(std::min<uint32_t>(n, 32767));
        xWingScratch.assign(xMaxWingVerts + 1, ModelVertex{});
    }
    for (ModelVertex& v : verts) {
        // Only the translation row of the matrix is applied, with its axes swapped: a translation
        // of (1, 2, 3) changes x by -3, y by +2 and z by +1. The moved vertices go to xWingVerts,
        // while the clone kept in xWingMesh stays unmoved. A later wing piece of the same aircraft
        // replaces both.
        v.x -= w.matrix.m[3][2];
        v.z += w.matrix.m[3][0];
        v.y += w.matrix.m[3][1] + lift;
    }
    xWingVerts[w.slot] = std::move(verts);
    xWingMesh[w.slot] = std::move(clone);
}

// Step M: subset records for the piece's materials, and a gear part while a gear file is read.
bool mesh_piece(Walk& w, const XObject& o, int16_t part, bool wing_rules) {
    XMesh piece;
    const bool loaded = load_mesh_from_x_object(w.file, o, piece);
    const int32_t n = loaded ? static_cast<int32_t>(piece.materials().size()) : 0;
    if (n > 0) {
        if (wing_rules) copy_wing(w, piece);
        Vec3 lo, hi;
        piece.bounding_box(lo, hi);
        const float dx = std::fabs(hi.x - lo.x), dy = std::fabs(hi.y - lo.y), dz = std::fabs(hi.z - lo.z);
        // The size is the square root of the largest face of the bounding box. For extents 4, 1
        // and 9 the faces are 4, 36 and 9, which gives 6.
        float a = dx * dy;
        if (dx * dz > a) a = dx * dz;
        if (dy * dz > a) a = dy * dz;
        const float size = std::sqrt(a);
        for (int32_t k = 0; k < n; ++k) {
            // More materials met than the merged mesh has: such records have no subset to describe.
            if (w.counter <= xMaxMaterials && xSubsets.contains(w.slot, w.counter))
                xSubsets(w.slot, w.counter) = {xFrameName, part, size, part};
            // Counts skipped records too, so the column keeps step with the materials met, across
            // all frames of the file.
            ++w.counter;
        }
    }
    if (xCargandoTren) {
        // Each mesh object met in a gear file becomes a part, even one without materials. Parts
        // are numbered from 1 across all aircraft, so 0 can mean no part.
        ++xNumGearParts;
        xGearParts.redim_preserve(xNumGearParts);
        xGearParts[xNumGearParts] = {xFrameName, w.matrix, 0, 0, 0, 0};
    }
    return n > 0;
}

// Handles a frame nested in a top-level frame and goes no deeper. A transform matrix takes effect
// for the pieces that follow it, so the order of the children matters.
void init_from_xof_frame(Walk& w, int16_t part, const XObject& frame) {
    xFrameName = frame.name;
    for (const XObject::Child& c : frame.children) {
        if (c.is_reference()) continue;
        const std::string id = c.object->template_id();
        if (id == "TID_D3DRMMesh") mesh_piece(w, *c.object, part, false);
        else if (id == "TID_D3DRMFrameTransformMatrix") read_matrix(*c.object, w.matrix);
    }
}

// Returns true when a mesh directly under this frame has materials; meshes in nested frames do not
// count. Wing copies are likewise made only from direct meshes.
bool init_from_xof(Walk& w, int16_t part, const XObject& frame) {
    bool result = false;
    for (const XObject::Child& c : frame.children) {
        if (c.is_reference()) continue;
        const std::string id = c.object->template_id();
        if (id == "TID_D3DRMFrame") {
            xFrameName = c.object->name;
            init_from_xof_frame(w, part, *c.object);
        } else if (id == "TID_D3DRMMesh") {
            if (mesh_piece(w, *c.object, part, true)) result = true;
        } else if (id == "TID_D3DRMFrameTransformMatrix") {
            read_matrix(*c.object, w.matrix);
        }
    }
    return result;
}

// Reads the keys of one animation. The reference to the frame has to come before the key objects,
// because keys met while target is still 0 are dropped.
void parse_anim(const XFile& file, const XObject& anim, int16_t m) {
    int16_t target = 0;
    for (const XObject::Child& c : anim.children) {
        if (c.is_reference()) {
            const XObject* r = file.resolve(c);
            if (r && r->template_id() == "TID_D3DRMFrame") target = ixFrame(m, r->name);
            continue;
        }
        const XObject& o = *c.object;
        if (o.template_id() != "TID_D3DRMAnimationKey") continue;
        int32_t kind = 0, count = 0;
        if (!o.data_at(0, &kind, 4) || !o.data_at(4, &count, 4) || target == 0) continue;
        if (kind == 0) {
            for (int32_t i = 0; i < count; ++i) {
                int32_t time = 0;
                float wxyz[4];
                // Records start at byte 8 and take 24 bytes: time, value count, then four floats.
                // For i = 2 the time is at byte 56 and the floats at 64. Data shorter than the
                // stated count ends the loop, as does a full int16_t counter.
                if (!o.data_at(8 + 24 * static_cast<size_t>(i), &time, 4) ||
                    !o.data_at(16 + 24 * static_cast<size_t>(i), wxyz, 16) || xNumRotKeys == 32767)
                    break;
                ++xNumRotKeys;
                xRotKeys.redim_preserve(xNumRotKeys);
                xGearPartRec& part = xGearParts[target];
                // Keys are numbered from 1, so a first key of 0 means the part has none yet.
                if (part.PrimeraRot == 0) part.PrimeraRot = xNumRotKeys;
                ++part.NumRot;
                // The file gives w first and the table holds it last. Negating w alone yields the
                // inverse rotation.
                xRotKeys[xNumRotKeys] = {time, 0, wxyz[1], wxyz[2], wxyz[3], -wxyz[0]};
            }
        } else if (kind == 2) {
            for (int32_t i = 0; i < count; ++i) {
                xPosKey key;
                if (!o.data_at(8 + 20 * static_cast<size_t>(i), &key.Tiempo, 4) ||
                    !o.data_at(12 + 20 * static_cast<size_t>(i), &key.NumValores, 4) ||
                    !o.data_at(16 + 20 * static_cast<size_t>(i), &key.X, 12) || xNumPosKeys == 32767)
                    break;
                xGearPartRec& part = xGearParts[target];
                // A key at time 0 or earlier is taken only as the part's first one: times 0, 0, 10
                // are stored as 0, 10.
                if (key.Tiempo <= 0 && part.PrimeraPos != 0) continue;
                ++xNumPosKeys;
                xPosKeys.redim_preserve(xNumPosKeys);
                if (part.PrimeraPos == 0) part.PrimeraPos = xNumPosKeys;
                ++part.NumPos;
                xPosKeys[xNumPosKeys] = key;
            }
        }
    }
}

// Animations may be written inside the set or referenced from it. A reference is resolved in the
// same file and skipped when nothing is found.
void parse_anim_set(const XFile& file, const XObject& set, int16_t m) {
    for (const XObject::Child& c : set.children) {
        if (!c.is_reference()) {
            if (c.object->template_id() == "TID_D3DRMAnimation") parse_anim(file, *c.object, m);
        } else if (const XObject* r = file.resolve(c)) {
            parse_anim(file, *r, m);
        }
    }
}

// Steps 11 and 13.6: materials and textures of a slot. False when a texture is still missing
// after the message.
bool take_materials(int16_t slot, const XMesh& mesh, const std::string& folder) {
    return take_x_materials(mesh, xNumMaterials[slot], xMaxMaterials, folder, slot, xMaterials, xTextures, true);
}

bool load_whole_mesh(const std::string& path, XFile& file, int16_t slot) {
    if (!file.load(path)) return false;
    XMesh mesh;
    if (!load_mesh_from_x(file, mesh)) return false;
    Optimiza_Mesh(mesh);
    xNumMaterials[slot] = static_cast<int32_t>(mesh.materials().size());
    // The columns must exist before the walk writes subset records and before take_materials fills
    // the row. The file stays loaded for the caller's walk.
    grow_material_tables(xNumMaterials[slot]);
    xMesh[slot] = std::move(mesh);
    return true;
}

bool load_gear(int16_t type, int16_t m, const std::string& folder, Matrix& matrix) {
    const std::string g_path = "\\xFiles\\aircraft\\" + folder + "\\gear.x";
    if (!Existe_Fichero(program_path(g_path))) return true;
    GliderTypes[type].TrenRetractil = -1;
    // With 10 aircraft models, the gear of model 3 goes to row 13.
    const int16_t g = static_cast<int16_t>(NumxModelos + m);
    XFile file;
    if (!load_whole_mesh(program_path(g_path), file, g)) return true;
    xCargandoTren = true;
    // The walk starts from the last matrix of the aircraft file, which holds for gear pieces met
    // before any matrix in gear.x.
    Walk w{file, g, 0, matrix};
    for (const auto& o : file.objects()) {
        const std::string id = o->template_id();
        if (id == "TID_D3DRMFrame") {
            xFrameName = o->name;
            // xNumGearParts + 1 is the number the frame's first mesh will get in xGearParts, so
            // the subset records point to that part. ixFrame relies on this, and an animation set
            // therefore has to follow the frames it names.
            init_from_xof(w, static_cast<int16_t>(xNumGearParts + 1), *o);
        } else if (id == "TID_D3DRMAnimationSet") {
            parse_anim_set(file, *o, m);
        }
    }
    matrix = w.matrix;
    return take_materials(g, xMesh[g], folder);
}

}  // namespace

// Fills one row of the given tables from the mesh, up to max_column. A material without a texture
// name leaves its texture cell unchanged. Returns false at the first texture that is missing, with
// the earlier columns already written.
bool take_x_materials(const XMesh& mesh, int32_t count, int32_t max_column, const std::string& folder, int16_t row,
                      Table2D<Material>& materials, Table2D<TextureHandle>& textures, bool look_again) {
    for (int32_t k = 0; k < count && k <= max_column; ++k) {
        const XMaterial& xm = mesh.materials()[k];
        Material mat = xm.material;
        // Materials in .x files have no ambient colour of their own, so the diffuse one is used;
        // otherwise ambient light would add nothing to the model.
        mat.ambient = mat.diffuse;
        materials(row, k) = mat;
        if (xm.texture_filename.empty()) continue;
        const std::string t = "\\xFiles\\aircraft\\" + folder + "\\" + xm.texture_filename;
        if (!Existe_Fichero(program_path(t))) {
            message_box(shown_path(t) + " not found");
            // With look_again the file is checked once more after the message closes, so it can be
            // put in place while the message is open.
            if (!look_again || !Existe_Fichero(program_path(t))) return false;
        }
        textures(row, k) = ixTexture(folder + "\\" + xm.texture_filename);
    }
    return true;
}

void size_x_model_tables() {
    const int32_t n = NumxModelos;
    xMesh.redim(2 * n);
    xNumMaterials.redim(2 * n);
    // One column for each part number, 1 to 49. The frame and wing tables have no gear rows,
    // unlike the mesh and material tables.
    xFrameMatrix.redim(1, n, 1, 49);
    xWingMesh.redim(n);
    xWingFlex.redim(n);
    xWingVerts.redim(n);
    xMaterials.redim(1, 2 * n, 0, xMaxMaterials);
    xTextures.redim(1, 2 * n, 0, xMaxMaterials);
    xSubsets.redim(1, 2 * n, 0, xMaxMaterials);
}

// Returns the number of the first part name contained in xFrameName, ignoring case, or 0. A frame
// called wing_flapl gives 23 for flapl, since that is tried before wing. Number 38, tires, is
// returned as 36, the number of Wheels.
int16_t iNameFrameFunction() {
    for (int i = 1; i <= NumFrameNames && FrameNames.contains(i - 1); ++i)
        if (contains_nocase(xFrameName, FrameNames[i - 1])) return i == 38 ? 36 : i;
    return 0;
}

// Finds a gear part by exact name and returns 0 if there is none. The search starts at the part
// stored in the model's first gear subset, which skips parts of gear loaded earlier that may have
// the same names.
int16_t ixFrame(int16_t model, const std::string& name) {
    const int32_t slot = NumxModelos + model;
    if (!xSubsets.contains(slot, 0)) return 0;
    const int16_t first = xSubsets(slot, 0).ParteTren;
    if (first <= 0) return 0;
    for (int i = first; i <= xNumGearParts; ++i)
        if (xGearParts[i].Nombre == name) return i;
    return 0;
}

// Loads a texture once and returns the same handle for later requests. The key holds the folder as
// well as the file name, so equal file names in different aircraft folders stay apart.
TextureHandle ixTexture(const std::string& key) {
    for (const xTexCacheEntry& e : xTexCache)
        if (e.key == key) return e.texture;
    const TextureHandle t = create_texture_from_file(*gfx_device, program_path("\\xFiles\\aircraft\\" + key));
    xTexCache.push_back({key, t});
    return t;
}

// The loaders call this before they count or read the mesh's materials. The result is constant,
// and none of them tests it.
bool Optimiza_Mesh(XMesh& mesh) {
    mesh.optimize_in_place();
    return true;
}

// Returns false only when a texture is missing; a model that is not set, not found or not readable
// returns true and the program goes on. A file named after the glider type is preferred to
// plane.x, so types sharing a model folder can have their own mesh.
bool Init_xPlane(int16_t type) {
    const int16_t m = GliderTypes[type].ModeloX;
    if (m < 1 || m > NumxModelos || xModelos[m].name.empty()) return true;
    if (xMesh.upper() < 2 * NumxModelos) size_x_model_tables();   // a caller that did not size them
    const std::string folder = xModelos[m].name;
    const std::string base = "\\xFiles\\aircraft\\" + folder;
    std::string p = base + "\\" + GliderTypes[type].Nombre + ".x";
    if (!Existe_Fichero(program_path(p))) p = base + "\\plane.x";
    if (!Existe_Fichero(program_path(p))) {
        message_box(shown_path(p) + " not found");
        return true;
    }
    XFile file;
    if (!load_whole_mesh(program_path(p), file, m)) return true;
    // Gives every column a size before the walk, which then overwrites those of the pieces it
    // meets.
    for (int32_t k = 0; k <= xMaxMaterials; ++k) xSubsets(m, k).Tamano = 10;
    // An earlier gear load leaves this set, and the walk below would then skip the wings and add
    // gear parts.
    xCargandoTren = false;
    Walk w{file, m, 0, Matrix{}};
    for (const auto& o : file.objects()) {
        const std::string id = o->template_id();
        if (id == "TID_D3DRMFrame") {
            xFrameName = o->name;
            const int16_t part = iNameFrameFunction();
            const bool ok = init_from_xof(w, part, *o);
            // Stored after the frame has been walked, so it is the last matrix met in it. Frames
            // with an unknown name have part 0 and no column.
            if (ok && part > 0) xFrameMatrix(m, part) = w.matrix;
        } else if (id == "TID_D3DRMAnimationSet") {
            parse_anim_set(file, *o, m);
        }
    }
    if (!take_materials(m, xMesh[m], folder)) return false;
    return load_gear(type, m, folder, w.matrix);
}

void release_x_model_meshes() {
    xMesh.clear();
    xWingMesh.clear();
    xPilotMesh.clear();
}

// Counters go back to zero together with their tables, because new parts and keys are numbered
// from them. The part names are filled again at the end, as frames cannot be recognised without
// them.
void reset_x_models_globals() {
    xFrameName.clear();
    xMesh.clear();
    xNumMaterials.clear();
    xMaxMaterials = 0;
    xMaterials.clear();
    xTextures.clear();
    xSubsets.clear();
    xFrameMatrix.clear();
    xWingMesh.clear();
    xWingVerts.clear();
    xMaxWingVerts = 0;
    xWingScratch.clear();
    xWingFlex.clear();
    xGearParts.clear();
    xNumGearParts = 0;
    xRotKeys.redim(0);
    xNumRotKeys = 0;
    xPosKeys.redim(0);
    xNumPosKeys = 0;
    xCargandoTren = false;
    xTexCache.clear();
    xPilotMesh.clear();
    xPilotNumMaterials.clear();
    xPilotMaxMaterials = 0;
    xPilotMaterials.clear();
    xPilotTextures.clear();
    fill_frame_names();
}

}  // namespace vant
