#include <cmath>

#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

class ThermalLiftTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        // A cloud grid of 2000 m cells whose only thermal is cell (4, 5), at (thermal_x, thermal_z).
        CeldaNubeX = CeldaNubeZ = 2000;
        RadioNubes = 4;
        Nubes.redim(0, 8, 0, 8);
        for (int i = 0; i <= 8; ++i)
            for (int k = 0; k <= 8; ++k) {
                Tipo_Nube& n = Nubes(i, k);
                n.x = thermal_x + 2000.0f * (i - 4);
                n.z = thermal_z + 2000.0f * (k - 5);
                n.ground_plus_300 = 300;
            }
        AlcanceActivo = 16000;
        set_strength(3);
        Dificultad = 0;
    }
    void set_strength(float s) { Nubes(4, 5).state = s; }
    // Glider i `agl` m above flat ground at 0, `d` m west of the thermal, heading north.
    void place(int16_t i, float agl, float d, bool tied) {
        Glider& g = Gliders[i];
        g.AlturaSuelo = agl;
        g.CotaSuelo = 0;
        g.Posicion = {thermal_x - d, agl, thermal_z};
        g.EnTermica = tied ? -1 : 0;
    }
    float thermal_x = 5000, thermal_z = 5000;
};

// DeltaT 0.02 s, strength 3, BaseNubes 1500 m, flat ground at 0. By hand:
//   W = (AGL / 1500 x 4 + 1) x 3 / k, k = 3 tied and 5 untied; R0 = (Dificultad / 2 + 1) x 300.
//   core tied: W sqrt(cos(pi d / 2R)) dt; core untied: W cos(pi d / 2R) dt;
//   sink ring: -1.5 cos(pi (d - 1.5R) / 2R) dt.
struct LiftCase {
    const char* what;
    int16_t difficulty;
    float agl, d;
    bool tied;
    float want;      // DesplazamientoVertical
    bool near_flag;  // set in the inner sink ring
};
const LiftCase kCases[] = {
    {"tied at the centre", 0, 1000, 0, true, 3.666667f * 0.02f, false},
    {"tied, easy: 500 m is inside 600", 2, 1000, 500, true, 3.666667f * 0.508743f * 0.02f, false},
    {"tied, real: 500 m is in the ring", 0, 1000, 500, true, -1.5f * 0.965926f * 0.02f, false},
    {"inner ring sets the flag", 0, 1000, 350, true, -1.5f * 0.866025f * 0.02f, true},
    {"untied at the centre: 3/5", 0, 1000, 0, false, 2.2f * 0.02f, false},
    {"below 300 m the core widens", 0, 200, 0, false, 0.92f * 0.199511f * 0.02f, false},
    {"above the cloud base", 0, 1600, 0, true, 5.266667f * 0.444444f * 0.02f, false},
    {"290 m above the base nothing lifts", 0, 1800, 500, true, 0, false},
    {"below 100 m no thermal", 0, 99, 0, true, 0, false},
};

TEST_F(ThermalLiftTest, LiftProfileByHeightAndDistance) {
    for (const LiftCase& c : kCases) {
        Dificultad = c.difficulty;
        place(2, c.agl, c.d, c.tied);
        int16_t near_flag = 0;
        Ascendencia_Termica(2, near_flag);
        EXPECT_NEAR(Gliders[2].DesplazamientoVertical, c.want, 2e-6) << c.what;
        EXPECT_EQ(near_flag != 0, c.near_flag) << c.what;
    }
    EXPECT_EQ(Gliders[2].EnTermica, 0) << "untied below 100 m";
}

TEST_F(ThermalLiftTest, SlopeLiftAppliesEvenWithoutThermal) {
    place(2, 99, 0, false);
    Gliders[2].AscendenciaLadera = 1.5f;
    int16_t near_flag = 0;
    Ascendencia_Termica(2, near_flag);
    EXPECT_NEAR(Gliders[2].DesplazamientoVertical, 1.5f * 0.02f, 1e-7);
}

TEST_F(ThermalLiftTest, OwnGliderRollsTowardTheCore) {
    place(1, 1000, 150, true);   // thermal 150 m to the right of the nose
    int16_t near_flag = 0;
    const float roll = Ascendencia_Termica(1, near_flag);
    // q = 0.6 / 300 x sqrt(sin(pi / 4)) = 0.00168179; inside 0.8 R the factor is 70.
    EXPECT_NEAR(roll, 0.00168179f * 0.02f * 70, 1e-7);
    EXPECT_EQ(DentroTermica, -1);
    place(1, 1000, 0, true);
    EXPECT_EQ(Ascendencia_Termica(1, near_flag), 0) << "no roll at the centre";
}

TEST_F(ThermalLiftTest, TiedGliderKeepsItsBookkeeping) {
    place(2, 1000, 0, true);
    Gliders[2].TiempoCrucero = 5;
    Gliders[2].PuntoTarea = 2;
    Gliders[2].Variometro = 3;
    int16_t near_flag = 0;
    Ascendencia_Termica(2, near_flag);
    const Glider& g = Gliders[2];
    EXPECT_EQ(g.CeldaTermica[0], 4);
    EXPECT_EQ(g.CeldaTermica[1], 5);
    EXPECT_EQ(g.Objetivo.x, thermal_x);
    EXPECT_FLOAT_EQ(g.TiempoTermica, 0.02f);
    EXPECT_FLOAT_EQ(g.TiempoTarea, 0.02f);
    EXPECT_NEAR(g.AscensoMedio, 0.02f * 3 / 15.02f, 1e-7);
    place(2, 1000, 1000, true);
    Ascendencia_Termica(2, near_flag);
    EXPECT_EQ(Gliders[2].EnTermica, 0) << "1000 m away unties";
}

TEST_F(ThermalLiftTest, ComputerGliderLeavesAWeakThermal) {
    place(2, 1000, 0, true);
    int16_t near_flag = 0;
    Ascendencia_Termica(2, near_flag);
    EXPECT_EQ(Gliders[2].EnTermica, -1) << "core lift 3.67 m/s keeps it";
    set_strength(1);   // W = 1.22 m/s
    Ascendencia_Termica(2, near_flag);
    EXPECT_EQ(Gliders[2].EnTermica, 0);
    EXPECT_EQ(Gliders[2].ObjetivoFijado, -1);
    EXPECT_NEAR(Gliders[2].TiempoCrucero, 500.0f / 3, 1e-3);
}

TEST_F(ThermalLiftTest, CruisingGliderStartsCirclingOnlyAbove350Metres) {
    Glider& g = Gliders[2];
    g.ObjetivoTermica = -1;
    g.ObjetivoFijado = -1;
    int16_t near_flag = 0;
    place(2, 300, 0, false);
    Ascendencia_Termica(2, near_flag);
    EXPECT_EQ(g.EnTermica, 0);
    place(2, 400, 0, false);
    Ascendencia_Termica(2, near_flag);
    EXPECT_EQ(g.EnTermica, -1);
    EXPECT_EQ(g.ObjetivoFijado, 0);
    EXPECT_EQ(g.Objetivo.z, thermal_z);
}

TEST_F(ThermalLiftTest, ComputerGliderJoinsTheOwnGlidersThermal) {
    Glider& own = Gliders[1];
    own.EnTermica = -1;
    own.CeldaTermica = {7, 8};
    own.Objetivo = {1234, 0, 5678};
    own.CotaSuelo = 50;
    own.PuntoTarea = 2;
    own.DistanciaPunto = 10000;
    place(2, 800, 2000, false);
    Gliders[2].PuntoTarea = 2;
    Gliders[2].DistanciaCamara = 3000;
    Gliders[2].DistanciaPunto = 9600;   // 400 m ahead: still joins
    int16_t near_flag = 0;
    Ascendencia_Termica(2, near_flag);
    EXPECT_EQ(Gliders[2].CeldaTermica[0], 7);
    EXPECT_EQ(Gliders[2].Objetivo.x, 1234);
    EXPECT_EQ(Gliders[2].Objetivo.y, 450);
    Gliders[2].Objetivo = {};
    Gliders[2].DistanciaPunto = 9400;   // 600 m ahead: flies on
    Ascendencia_Termica(2, near_flag);
    EXPECT_EQ(Gliders[2].Objetivo.x, 0);
}

}  // namespace
}  // namespace vant::flight::testing
