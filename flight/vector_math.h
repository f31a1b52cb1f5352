#pragma once
// Small vector arithmetic of the flight core. Records keep their vectors as three floats x, y, z
// (x east, y up, z north, left-handed); these helpers read and write any such type, so the
// arithmetic stays in one place whatever the record's own vector type is.
#include <cmath>

namespace vant::flight {

struct V3 {
    float x = 0, y = 0, z = 0;
};

template <class V>
inline V3 vec(const V& v) { return {v.x, v.y, v.z}; }
template <class V>
inline void store(V& out, const V3& v) { out.x = v.x; out.y = v.y; out.z = v.z; }

inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator-(V3 a) { return {-a.x, -a.y, -a.z}; }
inline V3 operator*(V3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline V3 operator*(float k, V3 a) { return {a.x * k, a.y * k, a.z * k}; }
inline V3 operator/(V3 a, float k) { return {a.x / k, a.y / k, a.z / k}; }
inline float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The standard cross product; with x east, y up, z north, forward x right-wing gives up.
inline V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(V3 a) { return std::sqrt(dot(a, a)); }
// The zero vector stays zero rather than turning into NaN.
inline V3 normalize(V3 a) {
    const float n = length(a);
    return n > 0 ? a / n : V3{};
}
inline bool finite(V3 a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

// v without its component along the unit normal n.
inline V3 project_out(V3 v, V3 n) { return v - n * dot(v, n); }

// Rotation of a row vector about an arbitrary unit axis by angle radians, in the convention of the
// rotation-about-axis matrix the attitude was written for: u -> u cos a + (n x u) sin a
// + n (n.u)(1 - cos a).
struct Mat3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};
inline Mat3 rotation_about(V3 n, float angle) {
    const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    Mat3 r;
    // Row-vector form: v' = v * R, so row i holds the image of the i-th basis vector.
    r.m[0][0] = t * n.x * n.x + c;       r.m[0][1] = t * n.x * n.y + s * n.z; r.m[0][2] = t * n.x * n.z - s * n.y;
    r.m[1][0] = t * n.x * n.y - s * n.z; r.m[1][1] = t * n.y * n.y + c;       r.m[1][2] = t * n.y * n.z + s * n.x;
    r.m[2][0] = t * n.x * n.z + s * n.y; r.m[2][1] = t * n.y * n.z - s * n.x; r.m[2][2] = t * n.z * n.z + c;
    return r;
}
inline Mat3 operator*(const Mat3& a, const Mat3& b) {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
}
inline V3 operator*(V3 v, const Mat3& r) {
    return {v.x * r.m[0][0] + v.y * r.m[1][0] + v.z * r.m[2][0],
            v.x * r.m[0][1] + v.y * r.m[1][1] + v.z * r.m[2][1],
            v.x * r.m[0][2] + v.y * r.m[1][2] + v.z * r.m[2][2]};
}

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kRadToDeg = 180.0f / 3.14159265f;

}  // namespace vant::flight
