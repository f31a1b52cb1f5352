#pragma once
// The control-surface pose shared by the outside view and the seat view of a text-model glider:
// which hinge a part row turns about and by how much, from the glider's controls and wing bend.
#include <cmath>
#include <cstdint>
#include <vector>

#include "aircraft/models/glider_models.h"
#include "aircraft/models/model_file.h"
#include "platform/gfx/gfx_math.h"
#include "records/records.h"

namespace vant {

// Where the two views differ in how far the controls turn the tail.
struct MovingPartGains {
    float elevator = 1;                 // elevator angle per unit of Profundidad
    bool rudder_by_cruise_speed = false;  // rudder angle Timon * 20 / VelCrucero, else Timon
};

struct MovingPartPose {
    Vec3 axis{}, point{};
    float first_angle = 0, second_angle = 0;   // side 0 and the mirrored side
    float lift = 0;                            // the hinge's rise with the wing bend
};

// Flaps (101), ailerons (102), elevator (103) and rudder (any other code). With the wing bent
// (flex not 0), the aileron hinge follows the bent vertices row.first and row.first + 8n - 15.
inline MovingPartPose moving_part_pose(const PartRow& row, const AircraftDef& t, const Glider& g, float flex,
                                       const std::vector<ModelVertex>& flexed, const MovingPartGains& gains) {
    const int32_t n = row.sections;
    const auto vec = [](const Vector3& v) { return Vec3{v.x, v.y, v.z}; };
    MovingPartPose p;
    switch (row.code) {
    case 101: {
        p.axis = vec(t.PuntosModelo2[1]), p.point = vec(t.PuntosModelo1[1]);
        const float theta = g.Flaps * 0.5f / (std::fabs(flex) * 100 + 1);
        p.first_angle = -theta, p.second_angle = theta;
        break;
    }
    case 102:
        p.axis = vec(t.PuntosModelo2[2]), p.point = vec(t.PuntosModelo1[2]);
        p.first_angle = p.second_angle = g.Alerones / 2;
        if (flex != 0) {
            const int32_t a = row.first, b = row.first + 8 * n - 15;
            if (a >= 0 && b >= 0 && b < static_cast<int32_t>(flexed.size())) {
                const ModelVertex& va = flexed[static_cast<size_t>(a)];
                const ModelVertex& vb = flexed[static_cast<size_t>(b)];
                p.axis = vec3_normalize({va.x - vb.x, va.y - vb.y, va.z - vb.z});
            }
            p.lift = p.point.z * p.point.z * flex;
        }
        break;
    case 103:
        p.axis = vec(t.PuntosModelo2[3]), p.point = vec(t.PuntosModelo1[3]);
        p.first_angle = gains.elevator * g.Profundidad, p.second_angle = -gains.elevator * g.Profundidad;
        break;
    default:
        p.axis = vec(t.PuntosModelo2[4]), p.point = vec(t.PuntosModelo1[4]);
        p.first_angle = gains.rudder_by_cruise_speed ? g.Timon * 20 / t.VelCrucero : g.Timon;
        break;
    }
    return p;
}

// A moving part turned by angle about axis through its hinge, for one side (mirror: z negated).
inline Matrix hinge_matrix(Vec3 axis, float angle, Vec3 point, float mirror, float lift = 0) {
    axis.z *= mirror;
    Matrix m = matrix_multiply(matrix_rotation_axis(axis, angle), matrix_translation(point.x, point.y + lift, point.z * mirror));
    if (lift != 0) m = matrix_multiply(matrix_translation(0, -lift, 0), m);
    return m;
}

}  // namespace vant
