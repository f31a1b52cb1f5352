/*
 * Checks what one call of Dispara leaves behind: a higher shot count, a filled slot in Disparos,
 * and a recorded sound and recoil. The fixture arms type 1 with one gun and places the gliders so
 * that leads and velocities can be worked out by hand. Each test fires and then reads the slot
 * table and the recorder; no test moves the shots on, so slots keep their starting values.
 */
#include "flight/shots.h"

#include <cmath>

#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

class Shots : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        size_shot_table();
        GliderTypes[1].TipoCanon[1] = 1;
        force_feedback_available = -1;
        Gliders[1].DistanciaCamara = 0;
        // Near enough to be heard: the sound test below expects silence at 250 m.
        Gliders[2].DistanciaCamara = 150;
        Gliders[2].Posicion = {200, 1000, 1000};
        Gliders[2].VelocidadEnviada = {0, 0, 30};
        Gliders[3].Posicion = {300, 1000, 1000};
        Gliders[3].VelocidadEnviada = {0, 0, 100};
    }
};

TEST_F(Shots, TheOwnGliderFiresAlongItsNoseWithSoundAndRecoil) {
    Gliders[1].Blanco = 3;   // a target never gives the pilot a lead
    Gliders[1].VelocidadEnviada = {0, 0, 30};
    Dispara(1);
    EXPECT_EQ(Gliders[1].NumDisparos, 1);
    EXPECT_TRUE(recorded.played(kSoundGunShot));
    ASSERT_EQ(recorded.effects.size(), 1u);
    EXPECT_EQ(recorded.effects[0].magnitude, 2000);
    EXPECT_EQ(recorded.effects[0].period, 253100);
    const Tipo_Disparo& s = Disparos(1, 1);
    EXPECT_EQ(s.Posicion.x, 100);
    // 300 m/s along the nose plus the glider's own 30 m/s.
    EXPECT_FLOAT_EQ(s.Velocidad.z, 330);
    EXPECT_FLOAT_EQ(s.Velocidad.x, 0);
    EXPECT_EQ(s.Tipo, 1);
    // Age -1 begins the firing phase and also marks the slot as taken, so the second call has to
    // use slot 2.
    EXPECT_EQ(s.Edad, -1);
    Dispara(1);
    EXPECT_EQ(Disparos(1, 2).Edad, -1);   // the next free slot
}

TEST_F(Shots, AHeavyGunBeatsFourTimesAsFast) {
    GliderTypes[1].TipoCanon[1] = 2;
    Dispara(1);
    ASSERT_EQ(recorded.effects.size(), 1u);
    EXPECT_EQ(recorded.effects[0].period, 63275);
}

// Shooter at (200, 1000, 1000); target at (300, 1000, 1000) moving 100 m/s north: aim at
// (300, 1000, 1100), d = (0.7071, 0, 0.7071); velocity 300 d + (0, 0, 30).
TEST_F(Shots, AComputerPilotLeadsItsTargetByOneSecond) {
    Gliders[2].Blanco = 3;
    Dispara(2);
    const Tipo_Disparo& s = Disparos(2, 1);
    EXPECT_NEAR(s.Velocidad.x, 212.132f, 1e-3f);
    EXPECT_NEAR(s.Velocidad.z, 242.132f, 1e-3f);
    EXPECT_TRUE(recorded.played(kSoundGunShot));
    // Glider 2 sounds its gun but gives no recoil; only glider 1's shots record an effect here.
    EXPECT_TRUE(recorded.effects.empty());
}

TEST_F(Shots, ShotsSoundOnlyNearTheViewerAndOnAZeroClock) {
    // Glider 1 is held back by own_clock alone and glider 2 by others_clock, as the last three
    // rows show.
    struct Case { int16_t glider; float distance, own_clock, others_clock; bool want; };
    const Case cases[] = {
        {2, 150, 0, 0, true}, {2, 250, 0, 0, false}, {2, 150, 0, 0.05f, false},
        {1, 0, 0.05f, 0, false}, {1, 0, 0, 0.05f, true},
    };
    for (const Case& c : cases) {
        recorded.sounds.clear();
        Gliders[c.glider].DistanciaCamara = c.distance;
        RelojDisparoPropio = c.own_clock;
        RelojDisparoOtros = c.others_clock;
        const int16_t before = Gliders[c.glider].NumDisparos;
        Dispara(c.glider);
        EXPECT_EQ(recorded.played(kSoundGunShot), c.want) << c.glider << " " << c.distance;
        EXPECT_EQ(Gliders[c.glider].NumDisparos, before + 1);   // silent shots are still fired
    }
}

TEST_F(Shots, TheTwoHundredAndFirstShotIsNotFired) {
    Gliders[2].NumDisparos = 200;
    Dispara(2);
    // The count still rises past the limit, while slot 1 keeps age 0, which means free.
    EXPECT_EQ(Gliders[2].NumDisparos, 201);
    EXPECT_TRUE(recorded.sounds.empty());
    EXPECT_EQ(Disparos(2, 1).Edad, 0);
}

TEST_F(Shots, WithEverySlotInUseTheShotIsCountedButNotMade) {
    // Any age other than 0 keeps a slot occupied; 0.5 is a shot in mid-flight, and none may be
    // overwritten.
    for (int16_t j = 1; j <= DisparosPorGlider; ++j) Disparos(2, j).Edad = 0.5f;
    Dispara(2);
    EXPECT_EQ(Gliders[2].NumDisparos, 1);
    for (int16_t j = 1; j <= DisparosPorGlider; ++j) EXPECT_EQ(Disparos(2, j).Edad, 0.5f);
}

}  // namespace
}  // namespace vant::flight::testing
