// Headings, bearings, angle differences, segment crossings and view angles.
#include <gtest/gtest.h>

#include <cmath>

#include "records/records.h"

namespace vant {
namespace {

constexpr float kTolerance = 1e-5f;
// The turn constants the routines are defined with.
constexpr double kPi = 3.14159265;

struct HeadingCase {
    float x, z;
    double want;
};

// Headings by hand: +z is 0, +x is pi/2, clockwise seen from above.
constexpr HeadingCase kVectorCases[] = {
    {1, 0, kPi / 2}, {-1, 0, 9.42477795 / 2}, {0, 0, 9.42477795 / 2}, {0, -1, kPi},
    {-1, 1, 6.2831853 - kPi / 4}, {0, 5, 0}, {1, 1, kPi / 4}, {1, -1, 3 * kPi / 4}, {-1, -1, 5 * kPi / 4},
};

TEST(Geometry, AnguloVector) {
    for (const HeadingCase& c : kVectorCases) {
        EXPECT_NEAR(Angulo_Vector(c.x, c.z), c.want, kTolerance) << c.x << ", " << c.z;
    }
}

TEST(Geometry, AnguloComponentesDiffersOnlyForTheZeroVector) {
    EXPECT_EQ(Angulo_Componentes(0, 0), 0.0f);
    for (const HeadingCase& c : kVectorCases) {
        if (c.x == 0 && c.z == 0) continue;
        EXPECT_NEAR(Angulo_Componentes(c.x, c.z), c.want, kTolerance) << c.x << ", " << c.z;
    }
}

struct BearingCase {
    float x1, z1, x2, z2, want;
};

// North 360, east 90; the diagonal shows the 3.1416 used for degrees: 450 - 45 x pi / 3.1416 - 360.
constexpr BearingCase kBearingCases[] = {
    {0, 0, 0, 100, 360}, {0, 0, 100, 0, 90}, {0, 0, 0, -100, 180}, {0, 0, -100, 0, 270},
    {5, 5, 5, 5, 90},    {0, 0, 100, 100, 45.000153f}, {10, 10, 0, 0, 225.000153f},
};

TEST(Geometry, Rumbo) {
    for (const BearingCase& c : kBearingCases) {
        EXPECT_NEAR(Rumbo(c.x1, c.z1, c.x2, c.z2), c.want, 1e-3) << c.x2 - c.x1 << ", " << c.z2 - c.z1;
    }
}

TEST(Geometry, DiferenciaAnguloHasNoWrapToHalfATurn) {
    struct Case { float a, b, want; };
    // By hand: both brought into [0, 360] (720 only down to 360), then b - a.
    const Case cases[] = {{10, 350, 340}, {350, 10, -340}, {720, 30, -330}, {-30, 30, -300},
                          {-400, 0, -320}, {1080.5f, 0, -0.5f}};
    for (const Case& c : cases) EXPECT_NEAR(Diferencia_Angulo(c.a, c.b), c.want, 1e-3) << c.a << ", " << c.b;
}

TEST(Geometry, DiferenciaAnguloEndsOnHugeOrEndlessValues) {
    const float d = Diferencia_Angulo(1e30f, 0);
    EXPECT_GE(d, -360.0f);
    EXPECT_LE(d, 360.0f);
    EXPECT_TRUE(std::isnan(Diferencia_Angulo(INFINITY, 0)));
}

TEST(Geometry, CortaSegmentos) {
    // Parallel lines: no crossing.
    EXPECT_EQ(Corta_Segmentos(0, 0, 10, 0, 0, 5, 10, 5), (SegmentCrossing{0, 0, -1}));
    EXPECT_EQ(Corta_Segmentos(0, 0, 10, 0, 5, -5, 5, 5), (SegmentCrossing{5, 0, 0.5f}));
    // B ends 0.005 short of A: s = 10 / 9.995, within the 0.001 margin.
    EXPECT_EQ(Corta_Segmentos(0, 0, 10, 0, 5, -10, 5, -0.005f).t, 0.5f);
    // 0.1 short: s = 10 / 9.9, outside.
    EXPECT_EQ(Corta_Segmentos(0, 0, 10, 0, 5, -10, 5, -0.1f), (SegmentCrossing{0, 0, -1}));
    // t is not bounded: the crossing lies 5 lengths of A ahead.
    EXPECT_EQ(Corta_Segmentos(0, 0, 1, 0, 5, -5, 5, 5), (SegmentCrossing{5, 0, 5}));
    // A degenerate B (a point) counts as parallel.
    EXPECT_EQ(Corta_Segmentos(0, 0, 10, 0, 5, 0, 5, 0), (SegmentCrossing{0, 0, -1}));
}

TEST(Geometry, ColourAndVectorCopyTheirArguments) {
    const ColorValue c = Color4(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(c.r, 0.1f);
    EXPECT_EQ(c.g, 0.2f);
    EXPECT_EQ(c.b, 0.3f);
    EXPECT_EQ(c.a, 0.4f);
    EXPECT_EQ(Crea_Vector(1, -2, 3), (Vector3{1, -2, 3}));
}

class GliderGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        Gliders.redim(1);
        NumGliders = 1;
        Glider& own = Gliders[1];
        own.Posicion = {1000, 500, 2000};
        own.EjeFrontal = {0, 0, 1};
        own.EjeVertical = {0, 1, 0};
        own.EjeLateral = {1, 0, 0};
    }
    void TearDown() override { reset_records_globals(); }
};

TEST_F(GliderGeometry, AnguloGliderPuntoGrowsToTheLeft) {
    Gliders[1].RumboEje = 0;   // heading north
    EXPECT_NEAR(Angulo_Glider_Punto(1, 1000, 2100), 0, kTolerance);
    EXPECT_NEAR(Angulo_Glider_Punto(1, 900, 2000), kPi / 2, kTolerance);          // west: left
    EXPECT_NEAR(Angulo_Glider_Punto(1, 1100, 2000), 3 * kPi / 2, kTolerance);     // east: right
    Gliders[1].RumboEje = static_cast<float>(kPi / 2);                            // heading east
    EXPECT_NEAR(Angulo_Glider_Punto(1, 1100, 2000), 0, kTolerance);
    EXPECT_NEAR(Angulo_Glider_Punto(1, 1000, 2100), kPi / 2, kTolerance);         // north: left
}

TEST_F(GliderGeometry, RotaVector) {
    float yaw = 1, pitch = 1;
    Rota_Vector(yaw, pitch, {1000, 500, 2100});
    EXPECT_NEAR(yaw, 0, kTolerance);
    EXPECT_NEAR(pitch, 0, kTolerance);
    Rota_Vector(yaw, pitch, {1100, 500, 2100});
    EXPECT_NEAR(yaw, kPi / 4, kTolerance);
    EXPECT_NEAR(pitch, 0, kTolerance);
    Rota_Vector(yaw, pitch, {1000, 600, 2100});   // ahead and 45 degrees up
    EXPECT_NEAR(yaw, 0, kTolerance);
    EXPECT_NEAR(pitch, -kPi / 4, kTolerance);
    Rota_Vector(yaw, pitch, {900, 500, 1900});    // behind on the left
    EXPECT_NEAR(yaw, -3 * kPi / 4, kTolerance);
}

TEST_F(GliderGeometry, RotaVectorKeepsYawAbeamAndLooksUpForATargetOverhead) {
    float yaw = 0.3f, pitch = 0;
    Rota_Vector(yaw, pitch, {1100, 500, 2000});   // exactly abeam: no yaw of its own
    EXPECT_EQ(yaw, 0.3f);
    yaw = 0;
    Rota_Vector(yaw, pitch, {1000, 900, 2000});   // straight above
    EXPECT_NEAR(pitch, -kPi / 2, kTolerance);
}

}  // namespace
}  // namespace vant
