#pragma once
// Vector and matrix arithmetic with the conventions the drawing code was written for: row vectors
// (v' = v * M), a left-handed world with y up, translation in the fourth row, and products where
// multiply(a, b) applies a first.
#include <cstdint>

namespace vant {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
};

// Four floats red, green, blue, alpha; 1 is full intensity and lights may go above it.
struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Matrix {
    float m[4][4] = {};   // m[row][column]; row 3 holds the translation
};

Vec3 vec3_add(Vec3 a, Vec3 b);
Vec3 vec3_subtract(Vec3 a, Vec3 b);
Vec3 vec3_scale(Vec3 v, float s);
float vec3_dot(Vec3 a, Vec3 b);
Vec3 vec3_cross(Vec3 a, Vec3 b);
float vec3_length(Vec3 v);
Vec3 vec3_normalize(Vec3 v);   // the zero vector stays zero
Vec3 vec3_lerp(Vec3 a, Vec3 b, float s);
Vec3 vec3_transform_coord(Vec3 v, const Matrix& m);    // (v, 1) * m, divided by w
Vec3 vec3_transform_normal(Vec3 v, const Matrix& m);   // (v, 0) * m

Matrix matrix_identity();
Matrix matrix_multiply(const Matrix& a, const Matrix& b);   // a applies first
Matrix matrix_scaling(float sx, float sy, float sz);
Matrix matrix_translation(float x, float y, float z);
Matrix matrix_rotation_x(float angle_rad);
Matrix matrix_rotation_y(float angle_rad);
Matrix matrix_rotation_z(float angle_rad);
// Turns u into u cos a + (n x u) sin a + n (n . u)(1 - cos a); the axis is normalised first.
Matrix matrix_rotation_axis(Vec3 axis, float angle_rad);
Matrix matrix_rotation_quaternion(Quaternion q);
Matrix matrix_transpose(const Matrix& m);
// False for a singular matrix; out is then left unchanged.
bool matrix_inverse(const Matrix& m, Matrix& out);
Matrix matrix_look_at_lh(Vec3 eye, Vec3 at, Vec3 up);
// The aspect is multiplied into the horizontal scale: callers pass height / width.
Matrix matrix_perspective_fov_lh(float fov_y_rad, float aspect, float near_z, float far_z);

Quaternion quaternion_slerp(Quaternion a, Quaternion b, float t);

// The six planes of what a view and projection show (clip space with 0 <= z <= w), for passes
// that leave out what could not reach the screen. Each plane is normalised, positive inside.
struct ViewVolume {
    float planes[6][4] = {};
    explicit ViewVolume(const Matrix& view_projection);
    // True when nothing of the sphere or the box can be inside.
    bool sphere_outside(Vec3 centre, float radius) const;
    bool box_outside(Vec3 low, Vec3 high) const;
};

// Colour value from four floats; each component times 255, clamped to 0..255, packed A8R8G8B8.
uint32_t color_argb(ColorValue c);
ColorValue color_value_from_argb(uint32_t argb);
uint32_t float_to_dword(float value);   // the bit pattern of a Single
float dword_to_float(uint32_t bits);

}  // namespace vant
