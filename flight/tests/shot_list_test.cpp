#include "flight/tests/flight_fixture.h"
#include "platform/gfx/recording_device.h"

namespace vant::flight::testing {
namespace {

// Glider 1 shoots with one gun of kind 1 (g = 1: hit within 3.5 m, close within 2 m); three
// gliders 100 m apart in x, 1000 m up, flying north, all 1000 m from the viewer.
class ShotListTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        HayDisparos = true;
        size_shot_table();
        gun(1, 1, {0, 0, 0});
        Gliders[1].Pais = "Red";
        Gliders[2].Pais = "Blue";
        Gliders[3].Pais = "Blue";
        ViewMode = -1;
        CameraGlider = 3;
        TemporizadorImpacto = -1;
    }
    void gun(int n, int16_t kind, Vector3 offset) {
        GliderTypes[1].TipoCanon[n] = kind;
        GliderTypes[1].Canones[n] = offset;
    }
    Tipo_Disparo& shot(int k) { return Disparos(1, k); }
    void fly(int frames) {
        for (int i = 0; i < frames; ++i) ShootList(1, drawing);
    }
    ShotDrawing drawing;
};

TEST_F(ShotListTest, AShotFallsAndSlowsAsItFlies) {
    Disparando[1] = kTrue;
    shot(1) = {{100, 1000, 1000}, {0, 0, 300}, 1, 0.01f};
    fly(1);
    // By hand: vz = 0.9999 x 300, vy = -10 x 0.02 / 1; the move is v x 0.02.
    EXPECT_NEAR(shot(1).Velocidad.z, 299.97f, 1e-3f);
    EXPECT_NEAR(shot(1).Velocidad.y, -0.2f, 1e-6f);
    EXPECT_NEAR(shot(1).Posicion.z, 1005.9994f, 1e-3f);
    EXPECT_NEAR(shot(1).Posicion.y, 999.996f, 1e-4f);
    EXPECT_NEAR(shot(1).Edad, 0.03f, 1e-6f);
}

TEST_F(ShotListTest, AShotNeverStoppedEndsAfterThreeSecondsOfFlight) {
    Disparando[1] = kTrue;
    shot(1) = {{100, 1000, 1000}, {0, 0, 300}, 1, 0.01f};
    fly(149);   // age 2.99
    EXPECT_GT(shot(1).Edad, 2.98f);
    fly(1);     // 3.01: freed
    EXPECT_EQ(shot(1).Edad, 0);
    EXPECT_EQ(Disparando[1], kTrue) << "the flag drops only on a frame that finds nothing alive";
    fly(1);
    EXPECT_EQ(Disparando[1], 0);
}

TEST_F(ShotListTest, FiringPhaseFlashesForEightFramesThenTheShotFlies) {
    Disparando[1] = kTrue;
    shot(1) = {{100, 1000, 1000}, {0, 0, 300}, 1, -1};
    fly(1);
    EXPECT_EQ(DestelloDisparo[1], kTrue);
    EXPECT_NEAR(shot(1).Edad, -0.98f, 1e-6f);
    EXPECT_EQ(shot(1).Posicion.z, 1000) << "a firing shot does not move";
    fly(6);   // -0.86
    EXPECT_LT(shot(1).Edad, 0);
    fly(1);   // -0.84 > -0.85: in flight with the age of one step
    EXPECT_NEAR(shot(1).Edad, 0.02f, 1e-7f);
    fly(1);
    EXPECT_EQ(DestelloDisparo[1], 0);
    EXPECT_GT(shot(1).Posicion.z, 1000);
}

TEST_F(ShotListTest, NothingMovesWhilePausedOrWithoutAGun) {
    Disparando[1] = kTrue;
    shot(1) = {{100, 1000, 1000}, {0, 0, 300}, 1, 0.5f};
    Pausa = -1;
    fly(3);
    EXPECT_EQ(shot(1).Edad, 0.5f);
    Pausa = 0;
    gun(1, 0, {});
    fly(3);
    EXPECT_EQ(shot(1).Edad, 0.5f);
    EXPECT_EQ(Disparando[1], kTrue);
}

// Damage stages by hand from the table of bits: each hit sets one more bit; far hits only the
// first two; the trail of stage 4 sets 0x01 itself (the fixture's trail service does not).
TEST_F(ShotListTest, EachHitAdvancesTheDamageOneStage) {
    struct Case { int16_t bits; bool close; int16_t want; int trails, trails2; };
    const Case cases[] = {
        {0x00, false, 0x40, 0, 0}, {0x01, false, 0x41, 0, 0}, {0x40, false, 0x48, 0, 0},
        {0x48, false, 0x48, 0, 0}, {0x08, false, 0x08, 0, 0}, {0x08, true, 0x28, 0, 0},
        {0x48, true, 0x68, 0, 0},  {0x68, true, 0x68, 1, 0},  {0x69, true, 0x6D, 0, 1},
        {0x6D, true, 0x6F, 0, 0},  {0x6F, true, 0x7F, 0, 0},  {0x7F, true, 0x7F, 0, 0},
        {0x6B, true, 0x7B, 0, 0},
    };
    for (const Case& c : cases) {
        recorded = {};
        Gliders[2].Danos = c.bits;
        apply_hit(1, 2, c.close);
        EXPECT_EQ(Gliders[2].Danos, c.want) << std::hex << c.bits << " close " << c.close;
        EXPECT_EQ(recorded.trails, c.trails) << std::hex << c.bits;
        EXPECT_EQ(recorded.trails2, c.trails2) << std::hex << c.bits;
    }
}

TEST_F(ShotListTest, TheSmokeStageCreditsAKillOnlyAcrossCountries) {
    Gliders[2].Danos = 0x68;
    apply_hit(1, 2, true);
    EXPECT_EQ(Gliders[1].Puntos, 1);
    Gliders[1].Pais = "Blue";
    Gliders[2].Danos = 0x68;
    apply_hit(1, 2, true);
    EXPECT_EQ(Gliders[1].Puntos, 1) << "same country: damage, no kill";
    EXPECT_EQ(recorded.trails, 2);
}

TEST_F(ShotListTest, AFirstHitHighUpSendsTheVictimIntoASplitS) {
    Gliders[2].AlturaSuelo = 1501;
    apply_hit(1, 2, false);
    EXPECT_EQ(Gliders[2].Maniobra, 2);
    EXPECT_EQ(Gliders[2].TiempoCrucero, 6);
    Gliders[3].AlturaSuelo = 1500;
    apply_hit(1, 3, false);
    EXPECT_EQ(Gliders[3].Maniobra, 0);
}

TEST_F(ShotListTest, OnlyTheFirstHitOfAFrameCountsAndTheRestWait) {
    Disparando[1] = kTrue;
    Glider& victim = Gliders[2];
    for (int i : {1, 2}) Gliders[i].DistanciaCamara = 40;
    victim.Posicion = {100, 1000, 1100};
    // Both shots end this frame 1 m short of the victim: 2 x 1 / 1 / 1 = 2 < 4, a close hit.
    shot(1) = {{100, 1000.2f, 1093}, {0, 0, 300}, 1, 0.5f};
    shot(2) = {{100, 1000.2f, 1093}, {0, 0, 300}, 1, 0.5f};
    fly(1);
    EXPECT_EQ(victim.Danos, 0x40);
    EXPECT_EQ(EventosGlider[2], 0x40);
    EXPECT_GT(shot(1).Edad, 0) << "the hitting shot stays in flight";
    EXPECT_EQ(shot(2).Posicion.z, 1093) << "later shots wait for the next frame";
    EXPECT_TRUE(recorded.played(kSoundImpact));
    EXPECT_FLOAT_EQ(TemporizadorImpacto, 0.4f);
}

TEST_F(ShotListTest, HitRadiusGrowsWithTheGunSize) {
    // g = 1: a hit within 3.5 m; g = 2: within 20 m (2 L / 4 < 10), close within 8 m.
    Gliders[1].DistanciaCamara = Gliders[2].DistanciaCamara = 40;
    struct Case { int16_t kind; float miss_m; int16_t want; };
    const Case cases[] = {{1, 3.4f, 0x40}, {1, 3.6f, 0}, {2, 19.9f, 0x40}, {2, 20.1f, 0}};
    for (const Case& c : cases) {
        gun(1, c.kind, {});
        Gliders[2].Danos = 0;
        Gliders[2].Posicion = {100 + c.miss_m, 1000, 1100};
        Disparando[1] = kTrue;
        // No drag or drop worth counting: a shot that ends the frame at (100, 1000, 1100).
        shot(1) = {{100, 1000, 1100}, {0, 0, 0}, c.kind, 0.5f};
        shot(1).Velocidad.y = 10 * DeltaT / c.kind / 0.9999f;   // cancels the drop
        fly(1);
        EXPECT_EQ(Gliders[2].Danos, c.want) << c.kind << " " << c.miss_m;
        shot(1).Edad = 0;
    }
}

TEST_F(ShotListTest, AircraftFarFromTheShootersViewDistanceAreNotTested) {
    Disparando[1] = kTrue;
    Gliders[1].DistanciaCamara = 40;
    Gliders[2].DistanciaCamara = 540;
    Gliders[2].Posicion = {100, 1000, 1100};
    shot(1) = {{100, 1000.2f, 1093}, {0, 0, 300}, 1, 0.5f};
    fly(1);
    EXPECT_EQ(Gliders[2].Danos, 0);
}

TEST_F(ShotListTest, ALowNearShotStopsAtTheGroundAndPuffsForOneSecond) {
    flat_grid(10, 100);
    Glider& s = Gliders[1];
    s.Posicion = {1000, 150, 1000};
    s.AlturaSuelo = 50;
    s.Velocidad = {0, 0, 0};
    s.DistanciaCamara = 100;
    Disparando[1] = kTrue;
    shot(1) = {{1000, 101, 1010}, {0, -300, 0}, 1, 0.1f};
    fly(1);
    // By hand: P.y = 101 - 0.02 (0.9999 x 300 + 0.2) = 94.9966; moved back along the line from
    // the shooter: z = 1010 + (94.9966 - 100) x 10 / (150 - 94.9966).
    EXPECT_EQ(shot(1).Edad, -4);
    EXPECT_EQ(shot(1).Posicion.y, 100);
    EXPECT_NEAR(shot(1).Posicion.z, 1009.0903f, 1e-3f);
    EXPECT_NEAR(shot(1).Posicion.x, 1000, 1e-4f);
    fly(49);
    EXPECT_LT(shot(1).Edad, -1.9f);
    fly(2);
    EXPECT_EQ(shot(1).Edad, 0);
    fly(1);
    EXPECT_EQ(Disparando[1], 0);
}

TEST_F(ShotListTest, AShooterHighAboveTheGroundNeverTestsIt) {
    flat_grid(10, 500);
    Glider& s = Gliders[1];
    s.Posicion = {1000, 1000, 1000};
    s.DistanciaCamara = 100;   // AlturaSuelo stays 1000
    Disparando[1] = kTrue;
    shot(1) = {{1000, 400, 1010}, {0, -300, 0}, 1, 0.1f};
    fly(1);
    EXPECT_GT(shot(1).Edad, 0);
    EXPECT_LT(shot(1).Posicion.y, 400);
}

TEST_F(ShotListTest, TheViewedShooterLeavesTwentyPuffsPerGunPair) {
    gun(1, 2, {1, 0.5f, 2});
    CameraGlider = 1;
    HumoDisparoVida[1] = 1;   // taken
    Disparando[1] = kTrue;
    shot(1) = {{100, 1000, 1000}, {0, 0, 300}, 2, -1};
    fly(1);
    EXPECT_EQ(HumoDisparoActivo, kTrue);
    // By hand, m = 1: f = 0.5 - 1 - 30 x 0.008 = -0.74 along the nose (north), 0.5 up, +-2 east.
    EXPECT_FLOAT_EQ(HumoDisparoPos[2].x, 102);
    EXPECT_FLOAT_EQ(HumoDisparoPos[3].x, 98);
    EXPECT_FLOAT_EQ(HumoDisparoPos[2].y, 1000.5f);
    EXPECT_NEAR(HumoDisparoPos[2].z, 999.26f, 1e-3f);
    // m = 10: f = 0.5 - 1 - 2.4 = -2.9.
    EXPECT_NEAR(HumoDisparoPos[21].z, 997.1f, 1e-3f);
    for (int e = 2; e <= 21; ++e) {
        EXPECT_GE(HumoDisparoVida[e], 2) << e;
        EXPECT_LT(HumoDisparoVida[e], 4) << e;
    }
    EXPECT_EQ(HumoDisparoVida[22], 0);

    for (int e = 1; e <= 479; ++e) HumoDisparoVida[e] = 1;
    HumoDisparoPos[480] = {};
    fly(1);
    EXPECT_EQ(HumoDisparoVida[480], 0) << "no free entry among 1..479: no smoke";
}

// Drawing, on the recording device.
class ShotListDrawingTest : public ShotListTest {
protected:
    void SetUp() override {
        ShotListTest::SetUp();
        drawing.device = &device;
        drawing.quad = 7;
        drawing.flash_fan = 8;
        drawing.shot_texture = 11;
        drawing.impact_texture = 12;
        drawing.world_origin = {100, 0, 1000};
        Gliders[1].MatrizMundo.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 5, 5, 1};
    }
    std::vector<RecordedCall> draws() const { return device.calls_of(Call::DrawPrimitive); }
    RecordingDevice device;
};

TEST_F(ShotListDrawingTest, FiringDrawsTheStreakAtEachGunAndItsMirror) {
    gun(1, 1, {1, 0.5f, 2});
    Disparando[1] = kTrue;
    shot(1) = {{100, 1000, 1000}, {0, 0, 300}, 1, -1};
    fly(1);
    // Age -1: streaks only (the flash fan waits for -0.95), one per side.
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_EQ(draws()[0].a, static_cast<uint32_t>(PrimitiveType::TriangleStrip));
    // By hand: translation (1, 0.5 / 0.002, 2 / 0.002) then scaling (1, 0.002, 0.002), then the
    // shooter's position less the origin (0, 1000, 0): the gun at (1, 1000.5, 2).
    const Matrix& w = device.draw_states[0].matrix(TransformState::World);
    EXPECT_FLOAT_EQ(w.m[3][0], 1);
    EXPECT_FLOAT_EQ(w.m[3][1], 1000.5f);
    EXPECT_FLOAT_EQ(w.m[3][2], 2);
    EXPECT_FLOAT_EQ(w.m[1][1], 0.002f);
    EXPECT_FLOAT_EQ(device.draw_states[1].matrix(TransformState::World).m[3][2], -2);
    EXPECT_EQ(device.draw_states[0].textures[0], 11u);

    device.forget_calls();
    fly(2);   // -0.98 and -0.96: still streaks only
    EXPECT_EQ(draws().size(), 4u);
    device.forget_calls();
    fly(1);   // -0.94: streak and fan per side
    ASSERT_EQ(draws().size(), 4u);
    EXPECT_EQ(draws()[1].a, static_cast<uint32_t>(PrimitiveType::TriangleFan));
}

TEST_F(ShotListDrawingTest, TheCockpitViewShowsStreaksOnlyWhenTheModelAllowsThem) {
    ViewMode = 0;
    Disparando[1] = kTrue;
    shot(1) = {{100, 1000, 1000}, {0, 0, 300}, 1, -0.9f};
    fly(1);
    ASSERT_EQ(draws().size(), 1u) << "the flash fan only";
    EXPECT_EQ(draws()[0].a, static_cast<uint32_t>(PrimitiveType::TriangleFan));
    // The own aircraft in the cockpit keeps its drawing matrix's own translation.
    EXPECT_FLOAT_EQ(device.draw_states[0].matrix(TransformState::World).m[3][0], 5);

    drawing.cockpit_flash = [](int16_t) { return 1.0f; };
    shot(1).Edad = -0.9f;
    device.forget_calls();
    fly(1);
    EXPECT_EQ(draws().size(), 2u);
}

TEST_F(ShotListDrawingTest, TracersOfAKind2GunPairAlternateSides) {
    gun(1, 2, {1, 0, 2});
    Gliders[1].DistanciaCamara = 100;
    Disparando[1] = kTrue;
    shot(1) = {{100, 1000, 1000}, {0, 0, 300}, 2, 0.5f};
    shot(2) = {{100, 1000, 1000}, {0, 0, 300}, 2, 0.5f};
    fly(1);
    ASSERT_EQ(draws().size(), 2u);
    // By hand: at = the shot less the origin + 2 up + side x 2 east; the first flips 1 to -1.
    const float x0 = device.draw_states[0].matrix(TransformState::World).m[3][0];
    const float x1 = device.draw_states[1].matrix(TransformState::World).m[3][0];
    EXPECT_FLOAT_EQ(x0, -2);
    EXPECT_FLOAT_EQ(x1, 2);
    EXPECT_FLOAT_EQ(device.draw_states[0].matrix(TransformState::World).m[3][1], 1002 - 0.004f * 0.5f);
    EXPECT_FALSE(device.draw_states[0].light_on[0]) << "tracers are drawn unlit";
    EXPECT_TRUE(device.state().light_on[0]);
}

TEST_F(ShotListDrawingTest, NoTracerBeyond600MetresOrEarlyInTheFlight) {
    gun(1, 2, {1, 0, 2});
    Disparando[1] = kTrue;
    Gliders[1].DistanciaCamara = 600;
    shot(1) = {{100, 1000, 1000}, {0, 0, 300}, 2, 0.5f};
    fly(1);
    Gliders[1].DistanciaCamara = 100;
    shot(2) = {{100, 1000, 1000}, {0, 0, 300}, 2, 0.2f};
    shot(1).Edad = 0;
    fly(1);
    EXPECT_TRUE(draws().empty());
}

}  // namespace
}  // namespace vant::flight::testing
