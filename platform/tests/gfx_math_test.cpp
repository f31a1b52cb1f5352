// Matrix and vector helpers: row vectors, left-handed, multiply(a, b) applies a first.
// Expected numbers are worked out by hand (trigonometry of the angles named in each case).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/gfx_math.h"

namespace vant {
namespace {

constexpr float kPi = 3.14159265f;

void expect_vec(Vec3 got, Vec3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST(GfxMath, RotationsTurnTheAxesTheLeftHandedWay) {
    struct Case {
        const char* name;
        Matrix m;
        Vec3 in, want;
    };
    const Case cases[] = {
        {"x by 90", matrix_rotation_x(kPi / 2), {0, 1, 0}, {0, 0, 1}},
        {"y by 0.5: +z goes to (sin, 0, cos)", matrix_rotation_y(0.5f), {0, 0, 1}, {0.479426f, 0, 0.877583f}},
        {"y by 90: +x goes to -z", matrix_rotation_y(kPi / 2), {1, 0, 0}, {0, 0, -1}},
        {"z by 90", matrix_rotation_z(kPi / 2), {1, 0, 0}, {0, 1, 0}},
        {"axis z by 90", matrix_rotation_axis({0, 0, 2}, kPi / 2), {1, 0, 0}, {0, 1, 0}},
        // A third of a turn about the cube diagonal permutes the axes x -> y -> z -> x.
        {"axis (1,1,1) by 120", matrix_rotation_axis({1, 1, 1}, 2 * kPi / 3), {1, 0, 0}, {0, 1, 0}},
        {"axis (1,1,1) by 120, z", matrix_rotation_axis({1, 1, 1}, 2 * kPi / 3), {0, 0, 1}, {1, 0, 0}},
        // Quaternion for 90 degrees about z: (0, 0, sin 45, cos 45).
        {"quaternion z 90", matrix_rotation_quaternion({0, 0, 0.707107f, 0.707107f}), {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_vec(vec3_transform_coord(c.in, c.m), c.want);
    }
}

TEST(GfxMath, ProductAppliesTheLeftMatrixFirst) {
    Matrix scale = matrix_scaling(2, 2, 2), move = matrix_translation(1, 0, 0);
    expect_vec(vec3_transform_coord({1, 0, 0}, matrix_multiply(scale, move)), {3, 0, 0});
    expect_vec(vec3_transform_coord({1, 0, 0}, matrix_multiply(move, scale)), {4, 0, 0});
    expect_vec(vec3_transform_normal({1, 0, 0}, matrix_multiply(scale, move)), {2, 0, 0});
}

// Eye (10, 20, -25) looking at the origin: the origin lies straight ahead at |eye| = sqrt(1125).
TEST(GfxMath, LookAtPutsTheTargetOnThePositiveZAxis) {
    Matrix view = matrix_look_at_lh({10, 20, -25}, {0, 0, 0}, {0, 1, 0});
    expect_vec(vec3_transform_coord({0, 0, 0}, view), {0, 0, 33.541020f}, 1e-3f);
    expect_vec(vec3_transform_coord({10, 20, -25}, view), {0, 0, 0}, 1e-3f);
    // Up stays up in view space: a point above the target has positive view y.
    EXPECT_GT(vec3_transform_coord({0, 1, 0}, view).y, 0);
}

// fov pi / 2.3, aspect 0.75 (height / width), 0.1 .. 100000: y scale = cot(fov / 2) = 1.2291651,
// x scale = 0.9218738, Q = 1.000001.
TEST(GfxMath, PerspectiveMapsNearToZeroAndFarToOne) {
    Matrix p = matrix_perspective_fov_lh(kPi / 2.3f, 0.75f, 0.1f, 100000.0f);
    EXPECT_NEAR(p.m[1][1], 1.2291651f, 1e-5f);
    EXPECT_NEAR(p.m[0][0], 0.9218738f, 1e-5f);
    EXPECT_NEAR(p.m[2][2], 1.000001f, 1e-6f);
    EXPECT_FLOAT_EQ(p.m[2][3], 1.0f);
    EXPECT_NEAR(p.m[3][2], -0.1f, 1e-6f);
    EXPECT_NEAR(vec3_transform_coord({0, 0, 0.1f}, p).z, 0.0f, 1e-5f);
    EXPECT_NEAR(vec3_transform_coord({0, 0, 100000.0f}, p).z, 1.0f, 1e-5f);
}

TEST(GfxMath, InverseUndoesAndRefusesSingularMatrices) {
    Matrix m = matrix_multiply(matrix_rotation_axis({1, 2, 3}, 0.7f), matrix_translation(5, -3, 2));
    m = matrix_multiply(matrix_scaling(-2, 3, 0.5f), m);
    Matrix inv;
    ASSERT_TRUE(matrix_inverse(m, inv));
    expect_vec(vec3_transform_coord(vec3_transform_coord({1, 2, 3}, m), inv), {1, 2, 3});
    Matrix kept = matrix_identity();
    EXPECT_FALSE(matrix_inverse(matrix_scaling(1, 0, 1), kept));
    EXPECT_EQ(kept.m[0][0], 1.0f);
}

TEST(GfxMath, SlerpHalfwayIsHalfTheAngle) {
    Quaternion a{0, 0, 0, 1}, b{0, 0, 0.707107f, 0.707107f};   // 0 and 90 degrees about z
    Quaternion h = quaternion_slerp(a, b, 0.5f);
    EXPECT_NEAR(h.z, std::sin(kPi / 8), 1e-5f);
    EXPECT_NEAR(h.w, std::cos(kPi / 8), 1e-5f);
    expect_vec(vec3_lerp({0, 0, 0}, {2, 4, 6}, 0.25f), {0.5f, 1, 1.5f});
}

TEST(GfxMath, VectorsAndColours) {
    expect_vec(vec3_cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
    expect_vec(vec3_normalize({3, 0, 4}), {0.6f, 0, 0.8f});
    expect_vec(vec3_normalize({0, 0, 0}), {0, 0, 0});
    EXPECT_EQ(float_to_dword(1.0f), 0x3F800000u);
    EXPECT_EQ(dword_to_float(0x3F800000u), 1.0f);
    // Components x 255 rounded; out-of-range components saturate.
    EXPECT_EQ(color_argb({240, 230, 230, 1}), 0xFFFFFFFFu);
    EXPECT_EQ(color_argb({0.5f, 0, 1, 0.2f}), 0x338000FFu);
    ColorValue c = color_value_from_argb(0x80FF4000);
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.g, 64 / 255.0f, 1e-6f);
}

// The eye at the origin looking along +z with a 90-degree view (aspect 1), near 1 m, far 1000 m:
// the view is the set |x| <= z, |y| <= z, 1 <= z <= 1000.
struct VolumeCase {
    const char* what;
    Vec3 centre;
    float radius;
    bool outside;
};
const VolumeCase kSpheres[] = {
    {"ahead", {0, 0, 100}, 1, false},
    {"behind the eye", {0, 0, -100}, 50, true},
    {"behind but reaching past the near plane", {0, 0, -10}, 12, false},
    {"left of the view", {-200, 0, 100}, 50, true},
    {"left, its edge just inside", {-200, 0, 100}, 72, false},
    {"above the view", {0, 300, 100}, 100, true},
    {"beyond the far plane", {0, 0, 1200}, 100, true},
};

TEST(GfxMath, ViewVolumeLeavesOutOnlyWhatCannotBeSeen) {
    const Matrix view = matrix_look_at_lh({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    const ViewVolume v(matrix_multiply(view, matrix_perspective_fov_lh(kPi / 2, 1, 1, 1000)));
    for (const VolumeCase& c : kSpheres) {
        EXPECT_EQ(v.sphere_outside(c.centre, c.radius), c.outside) << c.what;
        const Vec3 low{c.centre.x - c.radius, c.centre.y - c.radius, c.centre.z - c.radius};
        const Vec3 high{c.centre.x + c.radius, c.centre.y + c.radius, c.centre.z + c.radius};
        // A box round the sphere holds more: it may be kept where the sphere goes, never the reverse.
        if (!c.outside) {
            EXPECT_FALSE(v.box_outside(low, high)) << c.what;
        }
    }
    // A long box lying across the view's corner, every corner outside, still crosses the view.
    EXPECT_FALSE(v.box_outside({-500, -1, 50}, {500, 1, 60}));
    EXPECT_TRUE(v.box_outside({-500, -1, -60}, {500, 1, -50}));
}

}  // namespace
}  // namespace vant
