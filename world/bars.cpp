/*
 * Places one shared tube mesh between two points by building a world matrix from the bar's
 * direction, and leaves that mesh bound as the stream source.
 */
#include "world/bars.h"

#include <cmath>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "platform/gfx/device.h"
#include "platform/gfx/gfx_math.h"
#include "records/records.h"

namespace vant {

void Render_Bar(const Vector3& p1, const Vector3& p2, float w, int16_t glider) {
    if (!gfx_device) return;
    gfx_device->set_stream_source(0, VB_Barra, TamVertice);
    const Vec3 d{p1.x - p2.x, p1.y - p2.y, p1.z - p2.z};
    const float length = vec3_length(d);
    if (length <= 0) return;
    const Vec3 a = vec3_scale(d, 1 / length);
    // A vertical bar has no horizontal side direction of its own.
    const Vec3 b = std::fabs(a.y) == 1.0f ? Vec3{0, 0, 1} : vec3_normalize(Vec3{-a.z, 0, a.x});
    const Vec3 c = vec3_cross(a, b);

    Matrix r = matrix_identity();
    const Vec3 rows[3] = {vec3_scale(a, -1), b, vec3_scale(c, -1)};
    for (int i = 0; i < 3; ++i) r.m[i][0] = rows[i].x, r.m[i][1] = rows[i].y, r.m[i][2] = rows[i].z;
    // Scaling comes first, so the length acts along the tube's own x axis. Local (1, 0, 0) becomes
    // -a times length, which from the origin p1 lands on p2.
    Matrix m = matrix_multiply(matrix_scaling(length, w, w), r);
    m.m[3][0] = p1.x, m.m[3][1] = p1.y, m.m[3][2] = p1.z, m.m[3][3] = 1;

    // Applied last, because the bar up to here is built in the glider's body axes.
    if (glider >= 1 && Gliders.contains(glider)) m = matrix_multiply(m, glider_world_matrix(Gliders[glider]));
    gfx_device->set_transform(TransformState::World, m);
    gfx_device->draw_primitive(PrimitiveType::TriangleStrip, 0, 8);
}

}  // namespace vant
