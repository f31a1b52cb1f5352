/*
 * Checks the sprite matrices that Calcula_BillBoards derives from the camera globals OjoCamara and
 * CamaraMira. The tests aim the camera through look_along, then push local axes or corners through
 * the resulting matrices and compare them with hand-worked vectors. A sprite lies in its local y-z
 * plane, so its +X is the axis that must follow the view.
 */
#include <cmath>
#include <cstring>

#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

class BillboardTest : public WorldTest {
protected:
    // The eye sits away from the origin, so a matrix built from a position instead of the
    // difference CamaraMira - OjoCamara would fail.
    void look_along(Vector3 d) {
        OjoCamara = {100, 50, -20};
        CamaraMira = {100 + d.x, 50 + d.y, -20 + d.z};
        Calcula_BillBoards();
    }
};

// Transforms v as a direction, so the translation row plays no part.
Vec3 image(Vec3 v, const Matrix& m) { return vec3_transform_normal(v, m); }

void expect_vec(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
    EXPECT_NEAR(got.z, want.z, 1e-4);
}

// Level view along (1, 0, 1): right = (dz, 0, -dx) / h = (0.7071, 0, -0.7071), up = (0, 1, 0).
TEST_F(BillboardTest, FrontalBasisOfALevelDiagonalView) {
    look_along({1, 0, 1});
    expect_vec(image({0, 0, 1}, MatBillBoardFrontal), {0.7071f, 0, -0.7071f});
    expect_vec(image({0, 1, 0}, MatBillBoardFrontal), {0, 1, 0});
    expect_vec(image({1, 0, 0}, MatBillBoardFrontal), {0.7071f, 0, 0.7071f});
    EXPECT_FLOAT_EQ(MatBillBoardFrontal.m[3][3], 1);
    EXPECT_FLOAT_EQ(MatBillBoardFrontal.m[3][0], 0);
}

TEST_F(BillboardTest, LookingAlongPlusZTurnsTheUprightSpriteToFaceIt) {
    look_along({0, 0, 5});
    expect_vec(image({1, 0, 0}, MatBillBoardVertical), {0, 0, 1});
    expect_vec(image({0, 0, 1}, MatBillBoardVertical), {-1, 0, 0});
    expect_vec(image({0, 0, 1}, MatBillBoardFrontal), {1, 0, 0});
}

// Looking up 30 degrees along +x: the tilted sprite's +X follows the view, up and all.
TEST_F(BillboardTest, TiltedMatrixFollowsTheViewElevation) {
    look_along({std::cos(0.5236f), std::sin(0.5236f), 0});
    expect_vec(image({1, 0, 0}, MatBillBoardInclinado), {0.8660f, 0.5f, 0});
    look_along({std::cos(0.5236f), -std::sin(0.5236f), 0});
    expect_vec(image({1, 0, 0}, MatBillBoardInclinado), {0.8660f, -0.5f, 0});
}

TEST_F(BillboardTest, StraightDownKeepsLastFramesMatrices) {
    look_along({1, 0, 1});
    const Matrix before = MatBillBoardFrontal;
    // A vertical view has h = 0, which leaves no right vector to derive, yet BillBoardDir is still
    // updated and normalised from length 3 to 1.
    look_along({0, -3, 0});
    EXPECT_EQ(std::memcmp(&before, &MatBillBoardFrontal, sizeof(Matrix)), 0);
    expect_vec({BillBoardDir.x, BillBoardDir.y, BillBoardDir.z}, {0, -1, 0});
}

// The 250 m quad scaled by 0.1 shows as a 25 m square facing the camera, centred on its place.
TEST_F(BillboardTest, ScaledQuadFacesTheCameraCentredOnItsPosition) {
    look_along({0, 0, 1});
    // The scaling is the first factor, so it acts on the local axes: 125 * 0.1 = 12.5 before the
    // turn. The position is written afterwards and stays unscaled.
    Matrix w = matrix_multiply(matrix_scaling(1, 0.1f, 0.1f), MatBillBoardFrontal);
    w.m[3][0] = 5, w.m[3][1] = 6, w.m[3][2] = 7;
    expect_vec(vec3_transform_coord({0, 125, 125}, w), {5 + 12.5f, 6 + 12.5f, 7});
    expect_vec(vec3_transform_coord({0, -125, -125}, w), {5 - 12.5f, 6 - 12.5f, 7});
}

}  // namespace
}  // namespace vant::test
