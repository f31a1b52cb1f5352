/*
 * Lays out walls and roofs as fixed triangle strips, scales them to the requested size and uploads
 * the hangar and the city block. The builders share one scratch array, which each of them clears,
 * so a shape has to be uploaded before the next is built. A handle of 0 means no buffer
 * throughout, which lets release_buildings clean up after a set-up that stopped halfway.
 */
#include "world/buildings.h"

#include "world/structures.h"

namespace vant {

VertexBufferHandle VBBloque = 0, VBBloqueAzotea = 0;

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;

// Hand-laid so that every triangle of each strip runs clockwise seen from outside (or above).
struct Corner {
    float sx, y, sz;   // x = cx + sx w/2 (0 on the ridge line), z = cz + sz d/2; y: 0 ground, 1 eaves, 2 ridge
    float nx, nz, tu, tv;
};

// sx and sz pick a side of the footprint: with cx = 0 and w = 40, sx = -1 gives x = -20 and sx = 1
// gives x = 20.
void append(int32_t& count, std::vector<VerticeLuz>& v, float cx, float cz, float w, float d, float y, float nx,
            float ny, float nz, float sx, float sz, float tu, float tv) {
    Add_Vertice(count, v, cx + sx * w / 2, y, cz + sz * d / 2, kWhite, nx, ny, nz, tu, tv);
}

VertexBufferHandle upload(Device& device, const std::vector<VerticeLuz>& v) {
    const auto bytes = static_cast<uint32_t>(v.size() * sizeof(VerticeLuz));
    const VertexBufferHandle vb = device.create_vertex_buffer(bytes, 0, fvf::Lit, Pool::Managed);
    if (vb == 0) return 0;
    if (!device.set_vertex_buffer_data(vb, 0, v.data(), bytes)) {
        // A buffer that could not be filled is released here, so the caller sees the same 0 as for
        // a refused one and has nothing to free.
        device.release_vertex_buffer(vb);
        return 0;
    }
    return vb;
}

}  // namespace

void Crea_Casa(int32_t& count, std::vector<VerticeLuz>& v, float cx, float cz, float w, float d, float h, float e) {
    count = 0;
    v.clear();
    // Sixteen vertices make 14 triangles. The corner at (-1, 1) appears twice with different
    // normals; the two triangles between the copies have no area and do not show.
    static constexpr Corner kWalls[16] = {
        {1, 0, -1, 1, 0, 0, 0}, {1, 1, -1, 1, 0, 0, 0.25f},   {1, 0, 1, 1, 0, 0.5f, 0},
        {1, 1, 1, 1, 0, 0.5f, 0.25f},   {0, 0, 1, 0, 1, 0.75f, 0},    {0, 2, 1, 0, 1, 0.75f, 0.5f},
        {-1, 0, 1, 0, 1, 1, 0},         {-1, 1, 1, 0, 1, 1, 0.25f},   {-1, 0, 1, -1, 0, 0, 1},
        {-1, 1, 1, -1, 0, 0, 0.75f},    {-1, 0, -1, -1, 0, 0.5f, 1},  {-1, 1, -1, -1, 0, 0.5f, 0.75f},
        {0, 0, -1, 0, -1, 0.75f, 1},    {0, 2, -1, 0, -1, 0.75f, 0.5f}, {1, 0, -1, 0, -1, 1, 1},
        {1, 1, -1, 0, -1, 1, 0.75f},
    };
    for (const Corner& c : kWalls) {
        // For the hangar's e = 7 and h = 15, the codes 0, 1 and 2 become heights 0, 7 and 15.
        const float y = c.y == 0 ? 0 : c.y == 1 ? e : h;
        append(count, v, cx, cz, w, d, y, c.nx, 0, c.nz, c.sx, c.sz, c.tu, c.tv);
    }
}

void Crea_Tejado(int32_t& count, std::vector<VerticeLuz>& v, float cx, float cz, float w, float d, float h, float e) {
    count = 0;
    v.clear();
    // The slope normals stay unnormalised, as the lighting has always seen them.
    append(count, v, cx, cz, w, d, e, 1, 1, 0, 1, 1, 0.5f, 0.25f);
    append(count, v, cx, cz, w, d, e, 1, 1, 0, 1, -1, 0, 0.25f);
    // Both slopes share these two ridge vertices, whose normal points straight up, so the lighting
    // blends across the ridge. Six vertices give four triangles, two to a slope.
    append(count, v, cx, cz, w, d, h, 0, 1, 0, 0, 1, 0.5f, 0.5f);
    append(count, v, cx, cz, w, d, h, 0, 1, 0, 0, -1, 0, 0.5f);
    append(count, v, cx, cz, w, d, e, -1, 1, 0, -1, 1, 0.5f, 0.75f);
    append(count, v, cx, cz, w, d, e, -1, 1, 0, -1, -1, 0, 0.75f);
}

void Crea_Bloque(int32_t& count, std::vector<VerticeLuz>& v, float cx, float cz, float w, float d, float h) {
    count = 0;
    v.clear();
    // Here y is 0 or 1 and is multiplied by h. The last pair repeats the first corner with tu = 1,
    // which closes the walls and ends the texture's run round the block.
    static constexpr Corner kWalls[10] = {
        {1, 0, -1, 1, 0, 0, 1},     {1, 1, -1, 1, 0, 0, 0},     {1, 0, 1, 1, 0, 0.5f, 1},  {1, 1, 1, 1, 0, 0.5f, 0},
        {-1, 0, 1, 0, 1, 1, 1},     {-1, 1, 1, 0, 1, 1, 0},     {-1, 0, -1, -1, 0, 0.5f, 1},
        {-1, 1, -1, -1, 0, 0.5f, 0}, {1, 0, -1, 0, -1, 1, 1},   {1, 1, -1, 0, -1, 1, 0},
    };
    for (const Corner& c : kWalls) append(count, v, cx, cz, w, d, c.y * h, c.nx, 0, c.nz, c.sx, c.sz, c.tu, c.tv);
}

void Crea_Azotea(int32_t& count, std::vector<VerticeLuz>& v, float cx, float cz, float w, float d, float h) {
    count = 0;
    v.clear();
    // One texel near the top left colours the whole roof, however large the block.
    append(count, v, cx, cz, w, d, h, 0, 1, 0, 1, -1, 0, 0.001f);
    append(count, v, cx, cz, w, d, h, 0, 1, 0, -1, -1, 0, 0.001f);
    append(count, v, cx, cz, w, d, h, 0, 1, 0, 1, 1, 0, 0.001f);
    append(count, v, cx, cz, w, d, h, 0, 1, 0, -1, 1, 0, 0.001f);
}

// Uses gfx_device without a test, so the device must exist before this is called.
bool InitializeBuildings() {
    Device& device = *gfx_device;
    int32_t count = 0;
    std::vector<VerticeLuz> scratch;
    Crea_Casa(count, scratch, 0, 0, 75, 75, 15, 7);
    if ((VBHangar = upload(device, scratch)) == 0) return false;
    // Takes the same sizes as the walls above, or the roof would not meet the eaves and gables.
    Crea_Tejado(count, scratch, 0, 0, 75, 75, 15, 7);
    if ((VBHangarTejado = upload(device, scratch)) == 0) return false;
    Crea_Bloque(count, scratch, 0, 0, 40, 30, 70);
    if ((VBBloque = upload(device, scratch)) == 0) return false;
    Crea_Azotea(count, scratch, 0, 0, 40, 30, 70);
    return (VBBloqueAzotea = upload(device, scratch)) != 0;
}

void release_buildings() {
    if (!gfx_device) return;
    for (VertexBufferHandle* vb : {&VBHangar, &VBHangarTejado, &VBBloque, &VBBloqueAzotea}) {
        // Zeroing each handle after its release makes a second call harmless.
        if (*vb != 0) gfx_device->release_vertex_buffer(*vb);
        *vb = 0;
    }
}

// Forgets the block's handles without releasing them, so release_buildings has to come first while
// the device exists.
void reset_buildings_globals() { VBBloque = VBBloqueAzotea = 0; }

}  // namespace vant
