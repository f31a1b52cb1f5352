/*
 * Loads one column mesh and draws it at given world points, shifted by OrigenRender.
 * InitializePylon must have filled VBPylon before Pone_Pylon shows anything. reset_pylon_globals
 * forgets the handle without freeing it, so release_pylon comes first while a buffer is live.
 */
#include "world/pylon.h"

#include <vector>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "platform/ui/ui.h"
#include "world/frame_values.h"
#include "world/quads.h"
#include "world/scenery_model.h"

namespace vant {

VertexBufferHandle VBPylon = 0;

namespace {
constexpr float kPi = 3.14159265f;
// Two 34-vertex side strips, the unused cap fan, then the drawn cap fan 86..103.
constexpr size_t kPylonVertices = 104;
}  // namespace

bool InitializePylon() {
    std::vector<VerticeLuz> v;
    if (!read_scenery_model("\\Aircrafts\\MODEL\\pylon.mod", v) || (!v.empty() && v.size() < kPylonVertices)) {
        message_box("wrong pylon definition");
        return false;
    }
    // A file that reads well but holds no vertices counts as success, just without a mesh.
    if (v.empty()) return true;
    return (VBPylon = upload_lit_vertices(v)) != 0;
}

void Pone_Pylon(const float& x, const float& y, const float& z) {
    // Without the mesh there is nothing to stand up; the turnpoints still count.
    if (VBPylon == 0) return;
    gfx_device->set_render_state(RenderState::ZEnable, ZBufferMode);
    // Stretch the mesh 13 times along its local x, then turn it a quarter about z to stand it up;
    // rotating first would stretch a sideways axis.
    Matrix world = matrix_multiply(matrix_scaling(13, 2, 2), matrix_rotation_z(kPi / 2));
    world.m[3][0] = x - OrigenRender.x;
    world.m[3][1] = y - OrigenRender.y;
    world.m[3][2] = z - OrigenRender.z;
    gfx_device->set_transform(TransformState::World, world);
    gfx_device->set_stream_source(0, VBPylon, TamVertice);
    gfx_device->set_texture(0, TexPilon);
    // A strip of 32 triangles takes 34 vertices, so the second starts at 34; the fan's 16
    // triangles take 18, ending at 103.
    gfx_device->draw_primitive(PrimitiveType::TriangleStrip, 0, 32);
    gfx_device->draw_primitive(PrimitiveType::TriangleStrip, 34, 32);
    gfx_device->draw_primitive(PrimitiveType::TriangleFan, 86, 16);
}

void release_pylon() {
    if (VBPylon != 0 && gfx_device) gfx_device->release_vertex_buffer(VBPylon);
    VBPylon = 0;
}

void reset_pylon_globals() { VBPylon = 0; }

}  // namespace vant
