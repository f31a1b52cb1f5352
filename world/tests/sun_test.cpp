#include <cmath>

#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

class SunTest : public WorldTest {};

struct SunCase {
    float hour, minute;
    Vector3 sun;
    float azimuth, level;
    float ambient_r, ambient_gb;
    int fog_r, fog_g, fog_b;
};
// Hand-worked at latitude 45 from the day arc a = (t - 12) / 16 pi and b = 90 - 45 degrees:
// S = (sin a cos b, -cos a sin b, cos a cos b) normalised (e.g. 8:00: a = -pi/4 gives
// (-0.5, -0.5, 0.5) / 0.866); azimuth = heading of (S.x, S.z), less 2 pi above pi, plus pi;
// ambient 0.6 sin((tc - 2) / 20 pi) and 0.6 sin((tc - 4) / 16 pi) at the colour hour tc (18:00:
// 0.6 sin 144 deg = 0.3527, 0.6 sin 157.5 deg = 0.2296); fog (175, 196, 211) x level, rounded.
constexpr SunCase kSunCases[] = {
    {0, 0, {-0.5774f, 0.5774f, -0.5774f}, 0.7854f, 0.6f, 0.6f, 0.6f, 105, 118, 127},
    {4, 30, {-0.9904f, -0.0975f, 0.0975f}, 1.6690f, 0.75f, 0.6f, 0.6f, 131, 147, 158},
    {8, 0, {-0.5774f, -0.5774f, 0.5774f}, 2.3562f, 1, 0.6f, 0.6f, 175, 196, 211},
    {12, 0, {0, -0.7071f, 0.7071f}, 3.1416f, 1, 0.6f, 0.6f, 175, 196, 211},
    {18, 0, {0.8629f, -0.3574f, 0.3574f}, 4.3197f, 1, 0.3527f, 0.2296f, 175, 196, 211},
    {20, 0, {1, 0, 0}, 4.7124f, 0.6667f, 0.3825f, 0.2724f, 117, 131, 141},
    {22, 0, {0.8629f, 0.3574f, -0.3574f}, 5.1051f, 0.6f, 0.5429f, 0.5116f, 105, 118, 127},
};

TEST_F(SunTest, DirectionLevelAndColoursFollowTheHourAtLatitude45) {
    for (const SunCase& c : kSunCases) {
        Lat0 = 45;
        Pos_Sun(c.hour, c.minute);
        SCOPED_TRACE(c.hour * 100 + c.minute);
        EXPECT_NEAR(SolVector.x, c.sun.x, 1e-4);
        EXPECT_NEAR(SolVector.y, c.sun.y, 1e-4);
        EXPECT_NEAR(SolVector.z, c.sun.z, 1e-4);
        EXPECT_NEAR(AzimutSol, c.azimuth, 1e-4);
        EXPECT_NEAR(sun_light_level, c.level, 1e-4);
        EXPECT_NEAR(AmbienteBase.r, c.ambient_r, 1e-4);
        EXPECT_NEAR(AmbienteBase.g, c.ambient_gb, 1e-4);
        EXPECT_NEAR(AmbienteBase.b, c.ambient_gb, 1e-4);
        EXPECT_EQ(ColorNiebla, 0xFF000000u | static_cast<uint32_t>(c.fog_r) << 16 |
                                   static_cast<uint32_t>(c.fog_g) << 8 | static_cast<uint32_t>(c.fog_b));
    }
}

// 20:00: tc = 17.6, e / 0.6 = sin(132 deg) = 0.7431, times the level squared 0.4444.
TEST_F(SunTest, HorizonLightDimsWithTheSquareOfTheLevelInTheEvening) {
    Lat0 = 45;
    Pos_Sun(12, 0);
    EXPECT_NEAR(LuzHorizonte.r, 1, 1e-5);
    EXPECT_NEAR(LuzHorizonte.g, 1, 1e-5);
    Pos_Sun(20, 0);
    EXPECT_NEAR(LuzHorizonte.r, 0.4444, 1e-4);
    EXPECT_NEAR(LuzHorizonte.g, 0.3303, 1e-4);
    EXPECT_NEAR(LuzHorizonte.b, 0.3303, 1e-4);
    EXPECT_NEAR(LongitudSombra, 5.6, 1e-4);
}

// Noon: a = 0 gives S = (0, -sin b, cos b); b = 89 degrees for latitude 0 (read as 1) and -60
// degrees for latitude -30, whose light, as at +30, travels toward +z: the sun stands to the -z side.
TEST_F(SunTest, LatitudeZeroIsReadAsOneAndSouthernLatitudesMirror) {
    Lat0 = 0;
    Pos_Sun(12, 0);
    EXPECT_EQ(Lat0, 1);
    EXPECT_NEAR(SolVector.y, -0.9998, 1e-4);
    EXPECT_NEAR(SolVector.z, 0.0175, 1e-4);
    Lat0 = -30;
    Pos_Sun(12, 0);
    EXPECT_NEAR(SolVector.x, 0, 1e-6);
    EXPECT_NEAR(SolVector.y, -0.8660, 1e-4);
    EXPECT_NEAR(SolVector.z, 0.5, 1e-4);
}

TEST_F(SunTest, LightLevelNeverFallsBelowPointSix) {
    struct Case {
        float hour, minute, level;
    };
    // 4:00 gives 1 - 1/2 = 0.5, raised; 19:30 gives 1 - 0.5 / 3.
    constexpr Case kCases[] = {{4, 0, 0.6f}, {4, 30, 0.75f}, {19, 30, 0.8333f}, {2, 0, 0.6f}, {5, 1, 1}};
    for (const Case& c : kCases) {
        Pos_Sun(c.hour, c.minute);
        EXPECT_NEAR(sun_light_level, c.level, 1e-4) << c.hour << ":" << c.minute;
    }
}

// With the sun up the cloud shadows lie away from the sun: the offset points toward it.
TEST_F(SunTest, CloudShadowOffsetFollowsTheCloudBaseAndTheSunSlope) {
    Lat0 = 45;
    TechoTermica = 1000;
    Pos_Sun(12, 0);   // S = (0, -0.7071, 0.7071): k = 1000 x 0.7071 / -0.7071 = -1000
    EXPECT_NEAR(SombraSolX, 0, 1e-3);
    EXPECT_NEAR(SombraSolZ, -1000, 0.5);
}

TEST_F(SunTest, MarksTheShadowsOfTurnViewedRandomAndOwnGliders) {
    Gliders.redim(6);
    NumGliders = 6;
    for (int i = 1; i <= 6; ++i) Gliders[i].extra_vector_2.y = 1;
    CursorSombras = 3;
    CameraGlider = 5;
    random = ScriptedRandom{0.4f};   // 0.4 x 6 = 2.4, rounds to 2
    Pos_Sun(12, 0);
    const float expected[] = {0, 0, 0, 0, 1, 0, 1};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Gliders[i].extra_vector_2.y, expected[i]) << "glider " << i;
}

TEST_F(SunTest, PresetsChangeOnlyTheirFieldsAndSubmitLightThenMaterial) {
    Lat0 = 45;
    Pos_Sun(12, 0);   // S = (0, -0.7071, 0.7071)
    LuzSol.specular = {2, 2, 2, 1};
    MaterialEstandar.power = 100;
    device.forget_calls();
    Luz_Montana();
    ASSERT_EQ(device.calls.size(), 2u);
    EXPECT_EQ(device.calls[0].call, Call::SetLight);
    EXPECT_EQ(device.calls[1].call, Call::SetMaterial);
    Light l = device.light(0);
    EXPECT_FLOAT_EQ(l.diffuse.r, 10);
    EXPECT_NEAR(l.direction.y, -0.07071, 1e-5);
    EXPECT_NEAR(l.direction.z, 0.7071, 1e-4);
    EXPECT_FLOAT_EQ(device.material().ambient.g, 0.7f);
    // The structures' preset keeps the terrain's flattened direction.
    Recupera_Luz_Piloto();
    l = device.light(0);
    EXPECT_FLOAT_EQ(l.diffuse.g, 3);
    EXPECT_NEAR(l.direction.y, -0.07071, 1e-5);
    EXPECT_FLOAT_EQ(l.specular.r, 2);
    EXPECT_FLOAT_EQ(device.material().diffuse.b, 0.6f);
    EXPECT_FLOAT_EQ(device.material().power, 100);
    Recupera_Luz();
    EXPECT_NEAR(device.light(0).direction.y, -0.7071, 1e-4);
    EXPECT_FLOAT_EQ(device.light(0).diffuse.r, 1);
}

}  // namespace
}  // namespace vant::test
