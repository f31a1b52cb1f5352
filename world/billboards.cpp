/*
 * Derives the frame's view direction from two camera points and builds three sprite rotations from
 * it, so it has to run after the camera is placed and before sprites are drawn.
 */
#include "world/billboards.h"

#include <cmath>

#include "flight/flight.h"
#include "world/frame_values.h"

namespace vant {

Vector3 BillBoardDir;
Matrix MatBillBoardVertical;
Matrix MatBillBoardInclinado;
Matrix MatBillBoardFrontal;

namespace {
constexpr float kPi = 3.14159265f;

// atan covers only half a turn, so a negative dx adds kPi: (-1, 0) gives kPi. A zero dx is handled
// apart to avoid dividing by it.
float yaw_of(float dx, float dz) {
    if (dx > 0) return -std::atan(dz / dx);
    if (dx < 0) return kPi - std::atan(dz / dx);
    return dz < 0 ? kPi / 2 : -kPi / 2;
}
}  // namespace

void Calcula_BillBoards() {
    Vector3 d{CamaraMira.x - OjoCamara.x, CamaraMira.y - OjoCamara.y, CamaraMira.z - OjoCamara.z};
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len > 0) d = {d.x / len, d.y / len, d.z / len};
    BillBoardDir = d;
    const float h = std::sqrt(d.z * d.z + d.x * d.x);
    // BillBoardDir is already updated here; the matrices are not, since what follows divides by h.
    if (h == 0) return;

    MatBillBoardVertical = matrix_rotation_y(yaw_of(d.x, d.z));
    // The signed elevation keeps the tilted quad facing the camera whether it looks up or down.
    const float tilt = std::atan(d.y / h);
    MatBillBoardInclinado = matrix_multiply(matrix_rotation_z(tilt), MatBillBoardVertical);

    const Vector3 r{d.z / h, 0, -d.x / h};
    // Perpendicular to d and r, and already of unit length because d is.
    const Vector3 u{-d.x * d.y / h, h, -d.y * d.z / h};
    Matrix f;
    f.m[0][0] = d.x, f.m[0][1] = d.y, f.m[0][2] = d.z;
    f.m[1][0] = u.x, f.m[1][1] = u.y, f.m[1][2] = u.z;
    f.m[2][0] = r.x, f.m[2][1] = r.y, f.m[2][2] = r.z;
    f.m[3][3] = 1;
    MatBillBoardFrontal = f;
}

void reset_billboards_globals() {
    BillBoardDir = {};
    MatBillBoardVertical = MatBillBoardInclinado = MatBillBoardFrontal = Matrix{};
}

}  // namespace vant
