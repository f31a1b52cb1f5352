#pragma once
// Aircraft drawn from .x models: one merged mesh per model with its materials and textures, the
// frame each subset came from and the 49 named moving parts it maps to, the part matrices, a
// copy of the wing, and the retractable gear with its animation keys. Also the x-file pilot
// figures, the models' bounding boxes and the structure footprints.
#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

#include "aircraft/models/model_file.h"
#include "platform/gfx/device.h"
#include "platform/gfx/x_mesh.h"
#include "runtime/table.h"

namespace vant {

// The moving-part vocabulary: a top-level frame whose name contains entry i - 1 (case ignored)
// is part i; "tires" (38) counts as "Wheels" (36).
extern ZeroBasedTable<std::string> FrameNames;   // 0..48
extern int16_t NumFrameNames;                    // 49
// Fills FrameNames with the 49 part names (the folder's reset does so too).
void fill_frame_names();

// Meshes by slot, one-based; meshes move but do not copy, so this table only grows or restarts.
class MeshTable {
public:
    explicit MeshTable(const char* name) : name_(name) {}
    void redim(int32_t upper) {
        items_.clear();
        items_.resize(upper > 0 ? static_cast<size_t>(upper) : 0);
    }
    void clear() { items_.clear(); }
    XMesh& operator[](int32_t i) {
        if (!contains(i)) [[unlikely]] table_index_failure(name_, i, 1, upper());
        return items_[static_cast<size_t>(i - 1)];
    }
    bool contains(int32_t i) const { return i >= 1 && i <= upper(); }
    int32_t upper() const { return static_cast<int32_t>(items_.size()); }

private:
    std::vector<XMesh> items_;
    const char* name_;
};

struct xSubsetRec {
    std::string Nombre;      // frame name
    int16_t Parte = 0;       // part number 1..49, 0 none; in a gear slot the first gear part
    float Tamano = 0;        // size of the mesh piece (model units)
    int16_t ParteTren = 0;   // the same number, read by the gear drawer
};

struct xGearPartRec {
    std::string Nombre;
    Matrix Matriz;            // frame matrix current when the mesh was read
    int16_t PrimeraRot = 0;   // index in xRotKeys, 0 none
    int16_t NumRot = 0;
    int16_t PrimeraPos = 0;   // index in xPosKeys, 0 none
    int16_t NumPos = 0;
};

struct xRotKey {
    int32_t Tiempo = 0;
    int32_t unused = 0;
    float X = 0, Y = 0, Z = 0, W = 0;   // W is the file's w negated
};

struct xPosKey {
    int32_t Tiempo = 0;
    int32_t NumValores = 0;
    float X = 0, Y = 0, Z = 0;
};

struct xTexCacheEntry {
    std::string key;   // model folder & "\" & texture file name
    TextureHandle texture = 0;
};

// Slot m (1..NumxModelos) is aircraft model m, slot NumxModelos + m its gear.
extern std::string xFrameName;
extern MeshTable xMesh;
extern OneBasedTable<int32_t> xNumMaterials;
extern int16_t xMaxMaterials;
extern Table2D<Material> xMaterials;          // (slot, 0..xMaxMaterials)
extern Table2D<TextureHandle> xTextures;      // (slot, 0..xMaxMaterials)
extern Table2D<xSubsetRec> xSubsets;          // (slot, 0..xMaxMaterials)
extern Table2D<Matrix> xFrameMatrix;          // (model, part 1..49)
extern MeshTable xWingMesh;        // the wing copy in the lit vertex format
extern OneBasedTable<std::vector<ModelVertex>> xWingVerts;   // rest shape, moved by the frame translation
extern int16_t xMaxWingVerts;
extern std::vector<ModelVertex> xWingScratch;
extern OneBasedTable<int16_t> xWingFlex;      // -1: the shaded-overlay copy; 0: the bending copy
extern OneBasedTable<xGearPartRec> xGearParts;
extern int16_t xNumGearParts;
extern ZeroBasedTable<xRotKey> xRotKeys;      // 1..xNumRotKeys
extern int16_t xNumRotKeys;
extern ZeroBasedTable<xPosKey> xPosKeys;      // 1..xNumPosKeys
extern int16_t xNumPosKeys;
extern bool xCargandoTren;
extern std::vector<xTexCacheEntry> xTexCache;
// Pilot figures, one per ModelosPiloto entry.
extern MeshTable xPilotMesh;
extern OneBasedTable<int32_t> xPilotNumMaterials;
extern int16_t xPilotMaxMaterials;
extern Table2D<Material> xPilotMaterials;     // (pilot, 0..xPilotMaxMaterials)
extern Table2D<TextureHandle> xPilotTextures;

// The start-up's sizing of the model arrays before the first Init_xPlane.
void size_x_model_tables();
// Loads glider type t's .x model into slot ModeloX and its "gear.x" into the gear slot. A missing
// model is reported (path & " not found") and skipped. False only when a texture its materials
// name is missing after the message: the program must end.
bool Init_xPlane(int16_t type);
int16_t iNameFrameFunction();
int16_t ixFrame(int16_t model, const std::string& name);
TextureHandle ixTexture(const std::string& key);
bool Optimiza_Mesh(XMesh& mesh);

// Loads ModelosPiloto entry p's "Pilot.x"; false only when a texture is missing (after the
// message): the program must end.
bool Init_xPilot(int16_t p);
void size_x_pilot_tables();
// Bounding box of model m's mesh into xModelos entry m; nothing on an empty mesh.
void CajaPlane(int16_t m, const XMesh& mesh);
// Ground footprint of structure type i from its mesh ("layout" types widened by two cells).
void Caja(int16_t i, const XMesh& mesh);
// The footprint from the first n 12-byte vertices of a buffer.
void Tamano(int16_t i, int16_t n, VertexBufferHandle buffer);
// Reads the first n vertices of a canopy buffer and changes nothing.
void Init_xGlass(int16_t n, VertexBufferHandle buffer);

// The session's end: the .x aircraft and pilot meshes give their buffers back while the device
// that holds them still stands (the device goes next; a mesh left over would reach it after).
void release_x_model_meshes();

void reset_x_models_globals();

}  // namespace vant
