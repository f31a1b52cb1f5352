/*
 * Implements the row-vector maths behind the drawing code: vectors, matrix builders, inversion,
 * quaternion blending, colour packing and view-volume tests. The free functions keep no state and
 * build results in locals, so a result may overwrite an operand. Because a point multiplies from
 * the left, the first three rows of an affine matrix are the images of the axes, and
 * matrix_multiply(world, view) applies world first. ViewVolume is built once from a combined
 * matrix and then queried; its tests take points in the space that matrix takes as input.
 */
#include "platform/gfx/gfx_math.h"

#include <cmath>
#include <cstring>

namespace vant {

Vec3 vec3_add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 vec3_subtract(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 vec3_scale(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
float vec3_dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 vec3_cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float vec3_length(Vec3 v) { return std::sqrt(vec3_dot(v, v)); }
Vec3 vec3_normalize(Vec3 v) {
    float len = vec3_length(v);
    return len > 0 ? vec3_scale(v, 1.0f / len) : Vec3{};
}
Vec3 vec3_lerp(Vec3 a, Vec3 b, float s) { return vec3_add(a, vec3_scale(vec3_subtract(b, a), s)); }

Vec3 vec3_transform_coord(Vec3 v, const Matrix& m) {
    float out[4];
    for (int c = 0; c < 4; ++c) out[c] = v.x * m.m[0][c] + v.y * m.m[1][c] + v.z * m.m[2][c] + m.m[3][c];
    // A w of 0 skips the divide and returns the undivided x, y and z instead of infinities.
    float inv_w = out[3] != 0 ? 1.0f / out[3] : 1.0f;
    return {out[0] * inv_w, out[1] * inv_w, out[2] * inv_w};
}

// Row 3 is left out, so translation does not affect directions. The length follows the matrix's
// scale; a caller that needs a unit vector normalises the result, as upload_lighting does.
Vec3 vec3_transform_normal(Vec3 v, const Matrix& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

Matrix matrix_identity() {
    Matrix r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
    return r;
}

Matrix matrix_multiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
    return r;
}

Matrix matrix_scaling(float sx, float sy, float sz) {
    Matrix r;
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    // The matrix starts all zero, so this entry is needed for w to stay 1.
    r.m[3][3] = 1;
    return r;
}

Matrix matrix_translation(float x, float y, float z) {
    Matrix r = matrix_identity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

// A positive angle turns y towards z: at 90 degrees (0, 1, 0) becomes row 1, which is (0, 0, 1).
// Likewise matrix_rotation_y turns z towards x, and matrix_rotation_z turns x towards y.
Matrix matrix_rotation_x(float a) {
    Matrix r = matrix_identity();
    float c = std::cos(a), s = std::sin(a);
    r.m[1][1] = c, r.m[1][2] = s;
    r.m[2][1] = -s, r.m[2][2] = c;
    return r;
}

Matrix matrix_rotation_y(float a) {
    Matrix r = matrix_identity();
    float c = std::cos(a), s = std::sin(a);
    r.m[0][0] = c, r.m[0][2] = -s;
    r.m[2][0] = s, r.m[2][2] = c;
    return r;
}

Matrix matrix_rotation_z(float a) {
    Matrix r = matrix_identity();
    float c = std::cos(a), s = std::sin(a);
    r.m[0][0] = c, r.m[0][1] = s;
    r.m[1][0] = -s, r.m[1][1] = c;
    return r;
}

// The axis must not be zero, since that leaves only cos a on the diagonal. For the axis (0, 0, 1)
// the entries reduce to those of matrix_rotation_z.
Matrix matrix_rotation_axis(Vec3 axis, float a) {
    Vec3 n = vec3_normalize(axis);
    float c = std::cos(a), s = std::sin(a), t = 1 - c;
    Matrix r = matrix_identity();
    r.m[0][0] = t * n.x * n.x + c, r.m[0][1] = t * n.x * n.y + s * n.z, r.m[0][2] = t * n.x * n.z - s * n.y;
    r.m[1][0] = t * n.x * n.y - s * n.z, r.m[1][1] = t * n.y * n.y + c, r.m[1][2] = t * n.y * n.z + s * n.x;
    r.m[2][0] = t * n.x * n.z + s * n.y, r.m[2][1] = t * n.y * n.z - s * n.x, r.m[2][2] = t * n.z * n.z + c;
    return r;
}

// Expects a unit quaternion; nothing here normalises it. With z = w = 0.7071 row 0 becomes (0, 1,
// 0), a quarter turn of x onto y.
Matrix matrix_rotation_quaternion(Quaternion q) {
    Matrix r = matrix_identity();
    r.m[0][0] = 1 - 2 * (q.y * q.y + q.z * q.z);
    r.m[0][1] = 2 * (q.x * q.y + q.z * q.w);
    r.m[0][2] = 2 * (q.x * q.z - q.y * q.w);
    r.m[1][0] = 2 * (q.x * q.y - q.z * q.w);
    r.m[1][1] = 1 - 2 * (q.x * q.x + q.z * q.z);
    r.m[1][2] = 2 * (q.y * q.z + q.x * q.w);
    r.m[2][0] = 2 * (q.x * q.z + q.y * q.w);
    r.m[2][1] = 2 * (q.y * q.z - q.x * q.w);
    r.m[2][2] = 1 - 2 * (q.x * q.x + q.y * q.y);
    return r;
}

Matrix matrix_transpose(const Matrix& m) {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m.m[j][i];
    return r;
}

// Gauss-Jordan with partial pivoting in double precision: frame matrices from model files carry
// large translations next to small scales.
bool matrix_inverse(const Matrix& m, Matrix& out) {
    // The left half starts as m and is reduced to the identity; the same row steps turn the
    // identity in the right half into the inverse.
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m.m[i][j];
            a[i][j + 4] = i == j ? 1 : 0;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // The limit is absolute, not relative to the matrix: a uniform scale of 1e-13 already
        // counts as singular.
        if (std::fabs(a[pivot][col]) < 1e-12) return false;
        if (pivot != col)
            for (int j = 0; j < 8; ++j) std::swap(a[col][j], a[pivot][j]);
        double inv = 1.0 / a[col][col];
        for (int j = 0; j < 8; ++j) a[col][j] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            // Copied first, because the loop below overwrites a[r][col].
            double f = a[r][col];
            for (int j = 0; j < 8; ++j) a[r][j] -= f * a[col][j];
        }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out.m[i][j] = static_cast<float>(a[i][j + 4]);
    return true;
}

Matrix matrix_look_at_lh(Vec3 eye, Vec3 at, Vec3 up) {
    Vec3 z = vec3_normalize(vec3_subtract(at, eye));
    // up must not be parallel to the view direction, and eye must differ from at; otherwise the
    // cross product is zero and the x and y axes vanish. y needs no normalising, being the product
    // of two perpendicular unit vectors.
    Vec3 x = vec3_normalize(vec3_cross(up, z));
    Vec3 y = vec3_cross(z, x);
    Matrix r;
    r.m[0][0] = x.x, r.m[0][1] = y.x, r.m[0][2] = z.x;
    r.m[1][0] = x.y, r.m[1][1] = y.y, r.m[1][2] = z.y;
    r.m[2][0] = x.z, r.m[2][1] = y.z, r.m[2][2] = z.z;
    r.m[3][0] = -vec3_dot(x, eye), r.m[3][1] = -vec3_dot(y, eye), r.m[3][2] = -vec3_dot(z, eye);
    r.m[3][3] = 1;
    return r;
}

// View z is carried into w for the later divide. With zn 1 and zf 101, q is 1.01: z = 1 gives 0 /
// 1 = 0, and z = 101 gives 101 / 101 = 1. The two distances must differ.
Matrix matrix_perspective_fov_lh(float fov_y, float aspect, float zn, float zf) {
    float y_scale = 1.0f / std::tan(fov_y / 2);
    float q = zf / (zf - zn);
    Matrix r;
    r.m[0][0] = y_scale * aspect;
    r.m[1][1] = y_scale;
    r.m[2][2] = q;
    r.m[2][3] = 1;
    r.m[3][2] = -zn * q;
    return r;
}

Quaternion quaternion_slerp(Quaternion a, Quaternion b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float sign = 1;
    if (d < 0) d = -d, sign = -1;   // the shorter way round
    float wa = 1 - t, wb = t;
    // For nearly equal rotations sin(theta) approaches 0, so the linear weights stay. This also
    // keeps a d rounded slightly above 1 away from acos.
    if (d < 0.9999f) {
        float theta = std::acos(d), s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    wb *= sign;
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

// Clamps before converting, as components may exceed 1. Adding 0.5 rounds to nearest: 0.5 becomes
// 128.
static uint32_t channel_byte(float v) {
    if (v >= 1.0f) return 255;
    if (v <= 0.0f) return 0;
    return static_cast<uint32_t>(v * 255.0f + 0.5f);
}

uint32_t color_argb(ColorValue c) {
    return channel_byte(c.a) << 24 | channel_byte(c.r) << 16 | channel_byte(c.g) << 8 | channel_byte(c.b);
}

ColorValue color_value_from_argb(uint32_t argb) {
    constexpr float k = 1.0f / 255.0f;
    return {((argb >> 16) & 255) * k, ((argb >> 8) & 255) * k, (argb & 255) * k, (argb >> 24) * k};
}

uint32_t float_to_dword(float value) {
    uint32_t bits;
    // Copying the bytes keeps the bit pattern without the aliasing violation a pointer cast would
    // bring.
    std::memcpy(&bits, &value, 4);
    return bits;
}

float dword_to_float(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

ViewVolume::ViewVolume(const Matrix& c) {
    for (int i = 0; i < 4; ++i) {
        // Column j of the matrix produces clip component j, so the condition -w <= x becomes the
        // plane column 3 + column 0 >= 0. The planes follow as left, right, bottom, top, near,
        // far.
        const float x = c.m[i][0], y = c.m[i][1], z = c.m[i][2], w = c.m[i][3];
        planes[0][i] = w + x, planes[1][i] = w - x;
        planes[2][i] = w + y, planes[3][i] = w - y;
        planes[4][i] = z, planes[5][i] = w - z;
    }
    for (auto& p : planes) {
        // The distance term is divided along with the normal, so a plane's value at a point is a
        // true distance that sphere_outside can compare with the radius.
        const float l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (l > 0)
            for (float& v : p) v /= l;
    }
}

// Errs towards visible: a sphere past a corner of the volume that no single plane rejects still
// returns false.
bool ViewVolume::sphere_outside(Vec3 c, float radius) const {
    for (const auto& p : planes)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return true;
    return false;
}

bool ViewVolume::box_outside(Vec3 low, Vec3 high) const {
    for (const auto& p : planes) {
        // The corner farthest along the plane's normal.
        const float x = p[0] >= 0 ? high.x : low.x, y = p[1] >= 0 ? high.y : low.y, z = p[2] >= 0 ? high.z : low.z;
        // low must not exceed high on any axis. For a normal of (-1, 0, 0) the corner takes low.x;
        // if even that corner is behind the plane, the whole box is.
        if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0) return true;
    }
    return false;
}

}  // namespace vant
