#include "flight/trails.h"

#include <cmath>

#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

// The real starters, reached through records' entry points as every caller reaches them.
class Trails : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        reset_trails_globals();
        install_trail_services();   // in place of the fixture's recorders
        Gliders[2].Posicion = {200, 1000, 1000};
    }
    void start1(int16_t g, int16_t flag = 0, float x = 0, float y = 0, float z = 0) { Anade_Estela(g, flag, x, y, z); }
    void start2(int16_t g, float x = 0, float y = 0, float z = 0) { Anade_Estela2(g, x, y, z); }
};

TEST_F(Trails, AKind1TrailStartsAtTheGliderWithStaggeredParticles) {
    int16_t g = 2, flag = 0;
    float x = 0, y = 0, z = 0;
    Anade_Estela(g, flag, x, y, z);
    EXPECT_EQ(FuentesEstela[1].IndiceGlider, 2);
    EXPECT_EQ(x, 200);   // the position is written back
    EXPECT_EQ(y, 1000);
    EXPECT_EQ(FuentesEstela[1].Humo, 0);
    EXPECT_EQ(Gliders[2].Danos, 0);   // no smoke: no event bit
    EXPECT_FLOAT_EQ(Estelas(1, 1).Edad, 0.1f);
    EXPECT_FLOAT_EQ(Estelas(1, 2).Edad, 0);
    EXPECT_FLOAT_EQ(Estelas(1, 100).Edad, -9.8f);
    EXPECT_EQ(Estelas(1, 50).Z, 1000);
}

TEST_F(Trails, AGliderWithEventBitsStartsSmokeAndSmokeSetsBit1) {
    int16_t g = 2, flag = 0;
    float x = 0, y = 0, z = 0;
    Gliders[2].Danos = 0x08;
    Anade_Estela(g, flag, x, y, z);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(FuentesEstela[1].Humo, -1);
    EXPECT_EQ(Gliders[2].Danos, 0x09);
}

TEST_F(Trails, ASecondStartRestartsTheTrailInPlace) {
    start1(2);
    FuentesEstela[1].Edad = 50;
    FuentesEstela[1].Parada = -1;
    Estelas(1, 7).Edad = 4;
    Gliders[2].Posicion = {300, 900, 1000};
    start1(2);
    EXPECT_EQ(FuentesEstela[1].IndiceGlider, 2);
    EXPECT_EQ(FuentesEstela[2].IndiceGlider, 0);
    EXPECT_EQ(FuentesEstela[1].Edad, 0);
    EXPECT_EQ(FuentesEstela[1].Parada, 0);
    EXPECT_EQ(FuentesEstela[1].X, 300);
    EXPECT_FLOAT_EQ(Estelas(1, 7).Edad, -0.5f);
}

TEST_F(Trails, AFreeSlotBeforeTheGlidersOwnIsTakenAndTheLaterOneFreed) {
    FuentesEstela[2].IndiceGlider = 2;
    start1(2);
    EXPECT_EQ(FuentesEstela[1].IndiceGlider, 2);
    EXPECT_EQ(FuentesEstela[2].IndiceGlider, 0);
}

TEST_F(Trails, FullTablesAndIndexZeroStartNothing) {
    for (int16_t s = 1; s <= kTrails1; ++s) FuentesEstela[s].IndiceGlider = static_cast<int16_t>(-s);
    start1(2, -1);
    EXPECT_EQ(Gliders[2].Danos, 0);
    reset_trails_globals();
    start1(0, -1, 5, 5, 5);
    start2(0, 5, 5, 5);
    for (const Tipo_FuenteEstela& s : FuentesEstela) EXPECT_EQ(s.IndiceGlider, 0);
    for (const Tipo_FuenteEstela& s : FuentesEstela2) EXPECT_EQ(s.IndiceGlider, 0);
}

TEST_F(Trails, AKind2TrailStartsOncePerGlider) {
    FuentesEstela2[2].IndiceGlider = 2;
    start2(2);
    EXPECT_EQ(FuentesEstela2[1].IndiceGlider, 0);   // the glider already has one
    FuentesEstela2[2].IndiceGlider = 0;
    start2(2);
    EXPECT_EQ(FuentesEstela2[1].IndiceGlider, 2);
    EXPECT_EQ(Gliders[2].Danos, 0x04);
    EXPECT_EQ(FuentesEstela2[1].Y, 1000);
    EXPECT_FLOAT_EQ(Estelas2(1, 1).Edad, 0);
    EXPECT_FLOAT_EQ(Estelas2(1, 20).Edad, -9.5f);
    start2(-3, 7, 8, 9);
    EXPECT_EQ(FuentesEstela2[2].IndiceGlider, -3);
    EXPECT_EQ(FuentesEstela2[2].Z, 9);
}

// A fixed trail at the origin, wind 5 m/s along x, step 0.15 s. By hand: particle 1 (0.1 s old)
// is 0.25 s old after the pass, rises 0.15 x sqrt(0.25) x 24 = 1.8 m and drifts 0.75 m;
// particle 2 rises 0.15 x sqrt(0.15) x 24 = 1.394274 m; particle 3 (-0.1) is born at the place.
TEST_F(Trails, AFixedTrailRisesDriftsAndBearsParticles) {
    VientoX = 5;
    VientoZ = 0;
    DeltaT = 0.15f;
    AzarPaso = 0.5f;
    start1(-1, 0, 0, 0, 0);
    Actualiza_Estelas(1);
    EXPECT_NEAR(Estelas(1, 1).Y, 1.8f, 1e-5f);
    EXPECT_NEAR(Estelas(1, 1).X, 0.75f, 1e-5f);
    EXPECT_NEAR(Estelas(1, 2).Y, 1.394274f, 1e-5f);
    EXPECT_NEAR(Estelas(1, 3).Edad, 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(Estelas(1, 3).Azar, 0.5f);
    EXPECT_LT(Estelas(1, 4).Edad, 0);
    EXPECT_EQ(FuentesEstela[1].IndiceGlider, -1);
}

TEST_F(Trails, ATrailKeptAliveOnlyByParticle1IsFreed) {
    start1(-1, 0, 0, 0, 0);
    for (int16_t n = 2; n <= kParticles1; ++n) Estelas(1, n).Edad = -5;
    Estelas(1, 1).Edad = 5;
    Actualiza_Estelas(1);
    EXPECT_EQ(FuentesEstela[1].IndiceGlider, 0);
}

TEST_F(Trails, AStoppedTrailBearsNoMoreParticlesAndFreesItself) {
    DeltaT = 0.15f;
    start1(-1, 0, 0, 0, 0);
    Borra_Estela(-1);
    EXPECT_EQ(FuentesEstela[1].Parada, -1);
    Actualiza_Estelas(1);
    EXPECT_FLOAT_EQ(Estelas(1, 3).Edad, -1);    // would have been born
    EXPECT_FLOAT_EQ(Estelas(1, 50).Edad, -1);   // waiting
    EXPECT_NEAR(Estelas(1, 2).Edad, 0.15f, 1e-6f);
    for (int i = 0; i < 100 && FuentesEstela[1].IndiceGlider != 0; ++i) Actualiza_Estelas(1);
    EXPECT_EQ(FuentesEstela[1].IndiceGlider, 0);
    for (int16_t n = 1; n <= kParticles1; ++n) EXPECT_LT(Estelas(1, n).Edad, 0) << n;
}

// After 120 s a smoke trail stops; an exhaust trail (engine kind above 1, no smoke) goes on.
TEST_F(Trails, OnlyExhaustTrailsOutliveTwoMinutes) {
    DeltaT = 0.15f;
    for (int16_t engine : {0, 2}) {
        reset_trails_globals();
        GliderTypes[1].TipoMotor = engine;
        start1(2);
        FuentesEstela[1].Edad = 119.9f;
        Actualiza_Estelas(1);
        EXPECT_EQ(Estelas(1, 3).Edad == -1, engine == 0) << engine;
    }
}

// Exhaust: propeller 2 m ahead of the reference point, throttle 0.6: born 2 m behind, thrown
// back at 39 m/s, opacity factor 0.5 x (0.3 + 0.5) = 0.4.
TEST_F(Trails, ExhaustParticlesLeaveBehindThePropeller) {
    GliderTypes[1].TipoMotor = 2;
    EjeHelice[1] = 2;
    Gliders[2].Gases = 0.6f;
    AzarPaso = 0.5f;
    DeltaT = 0.15f;
    start1(2);
    Actualiza_Estelas(1);
    const Tipo_Estela& p = Estelas(1, 3);
    EXPECT_FLOAT_EQ(p.Z, 998);
    EXPECT_FLOAT_EQ(p.VZ, -39);
    EXPECT_FLOAT_EQ(p.Escala, 0.008f);
    EXPECT_FLOAT_EQ(p.Azar, 0.4f);
}

// A clean glider of kind 0 leaves a thin trail (size 0.001), a smoking one 0.01; both are born
// at the model centre 0.5 m above the reference point and sink 2 m/s in the air.
TEST_F(Trails, SmokeInTheAirIsBornAtTheModelCentreAndSinks) {
    DeltaT = 0.15f;
    VientoX = VientoZ = 0;
    struct Case { int16_t smoke; float size; };
    for (const Case& c : {Case{0, 0.001f}, Case{-1, 0.01f}}) {
        reset_trails_globals();
        Gliders[2].Danos = 0;
        start1(2, c.smoke);
        Actualiza_Estelas(1);
        EXPECT_FLOAT_EQ(Estelas(1, 3).Y, 1000.5f);
        EXPECT_FLOAT_EQ(Estelas(1, 3).Escala, c.size) << c.smoke;
        EXPECT_NEAR(Estelas(1, 2).Y, 1000 - 0.3f, 1e-3f);
    }
}

// A particle 100 m behind its airborne glider (30 m/s) moves 0.9 x 30 x 0.1 = 2.7 m towards it
// after sinking 0.2 m: by hand (0, 999.8054, 902.69999).
TEST_F(Trails, Kind2ParticlesChaseTheirGlider) {
    DeltaT = 0.1f;
    VientoX = VientoZ = 0;
    Gliders[2].VelocidadAire = 30;
    start2(2);
    Tipo_Estela& p = Estelas2(1, 1);
    p.Edad = 1;
    p.X = 200;
    p.Y = 1000;
    p.Z = 900;
    Actualiza_Estelas2(1);
    EXPECT_NEAR(p.Y, 999.8054f, 1e-3f);
    EXPECT_NEAR(p.Z, 902.69999f, 1e-3f);
    p.Edad = 2.95f;
    Actualiza_Estelas2(1);
    EXPECT_FLOAT_EQ(p.Edad, -0.15f);
    Borra_Estela2(2);
    EXPECT_EQ(FuentesEstela2[1].IndiceGlider, 0);
}

TEST_F(Trails, AKind2TrailEndsAfterTwoMinutesWhenItsParticlesDie) {
    DeltaT = 0.5f;
    start2(-1, 0, 0, 0);
    FuentesEstela2[1].Edad = 120;
    for (int i = 0; i < 60 && FuentesEstela2[1].IndiceGlider != 0; ++i) Actualiza_Estelas2(1);
    EXPECT_EQ(FuentesEstela2[1].IndiceGlider, 0);
}

}  // namespace
}  // namespace vant::flight::testing
