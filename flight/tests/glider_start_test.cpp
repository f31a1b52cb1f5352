/*
 * Checks the state Inicia_Glider leaves a glider in at the start of a flight: place, glide, axes,
 * gear, fuel and engine. The fixture fixes the ground, the airfield, the flight time and the
 * random draws, so the expected figures can be worked out by hand. Each test first sets the glider
 * or its type, then starts it and reads the shared Gliders array. Fields given odd values
 * beforehand show what a start overwrites and what it leaves alone.
 */
#include <cmath>

#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

class GliderStartTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        flat_grid(20, 100);
        one_airfield(3000, 4000, 100);
        FechaVuelo = 46368.5;
        random_source = &draws;
    }
    // One pair of draws places one glider, so a test that starts two needs four. Each test gets a
    // fresh fixture and begins again at the first value.
    ScriptedRandom draws{0.25f, 0.75f, 0.25f, 0.75f, 0.25f, 0.75f};
};

TEST_F(GliderStartTest, GlidesNorthAtTheReferenceSpeed600MetresUp) {
    Glider& g = Gliders[2];
    g.PorOrdenador = 0;
    g.Nivel = 3;   // untouched
    Inicia_Glider(2);
    // Two draws of 0.25 and 0.75 place it 150 m west and 150 m north of the airfield.
    EXPECT_FLOAT_EQ(g.Posicion.x, 2850);
    EXPECT_FLOAT_EQ(g.Posicion.z, 4150);
    // Ground at 100 m plus the 600 m start height.
    EXPECT_FLOAT_EQ(g.Posicion.y, 700);
    EXPECT_FLOAT_EQ(g.AlturaSuelo, 600);
    // On the best glide slope: vertical speed -27 / sqrt(1 + 42^2), forward 27 * 42 / sqrt(1 + 42^2).
    const float root = std::sqrt(1.0f + 42 * 42);
    EXPECT_NEAR(g.Velocidad.y, -27 / root, 1e-4);
    EXPECT_NEAR(g.Velocidad.z, 27 * 42 / root, 1e-4);
    EXPECT_NEAR(g.VelocidadAire, 27, 1e-4);
    EXPECT_EQ(g.VelocidadSimetrica, g.Velocidad);
    EXPECT_EQ(g.EjeLateral, (Vector3{1, 0, 0}));
    // Square to the glide path: (0, 42, 1) . (0, -1, 42) = 0, so the nose points down the slope.
    EXPECT_NEAR(g.EjeVertical.y, 42 / root, 1e-6);
    EXPECT_NEAR(g.EjeVertical.z, 1 / root, 1e-6);
    EXPECT_EQ(g.DireccionSustentacion, (Vector3{0, 1, 0}));
    EXPECT_FLOAT_EQ(g.AnguloAtaque, 2.6f);
    EXPECT_EQ(g.PorOrdenador, -1);
    EXPECT_EQ(g.TimonAutomatico, -1);
    EXPECT_EQ(g.PuntosRuta[0], (Vector3{3000, 100, 4000}));
    EXPECT_EQ(g.HoraLanzamiento, 46368.5);
    EXPECT_EQ(g.HoraLlegada, 46368.5);
    EXPECT_FLOAT_EQ(g.PosicionTren, 1);
    EXPECT_EQ(g.Nivel, 3);
    // Rows -forward, up, -right, then (0, 0, 0, 1).
    EXPECT_NEAR(g.MatrizMundo.m[2], -42 / root, 1e-6);
    // With four elements a row, index 8 begins the third row.
    EXPECT_FLOAT_EQ(g.MatrizMundo.m[8], -1);
    EXPECT_FLOAT_EQ(g.MatrizMundo.m[15], 1);
}

TEST_F(GliderStartTest, EngineRunsOnlyForComputerFlownGliders) {
    // Both gliders take their data from this one type, so their different engine states come from
    // the gliders themselves.
    AircraftDef& t = GliderTypes[1];
    t.Potencia = 50;
    t.TipoMotor = 1;
    t.CapacidadCombustible = 30;
    t.CapacidadAgua = 100;
    t.TrenRetractil = -1;
    Inicia_Glider(1);
    Inicia_Glider(2);
    EXPECT_EQ(Gliders[1].EstadoMotor, 0);
    EXPECT_EQ(Gliders[2].EstadoMotor, 2);
    EXPECT_FLOAT_EQ(Gliders[1].Combustible, 30);
    EXPECT_FLOAT_EQ(Gliders[2].Lastre, 100);
    EXPECT_FLOAT_EQ(Gliders[2].PosicionTren, 0);
    EXPECT_EQ(Gliders[2].ClaseMotor, 1);   // 450 kg on 10.5 m^2 is above 20 kg/m^2, engine kind 1
}

TEST_F(GliderStartTest, GliderWithoutEngineKeepsItsFuelAndEngineState) {
    // A value that a start with fuel or engine would not leave, so finding it again proves nothing
    // was written.
    Gliders[2].Combustible = 7;
    Gliders[2].EstadoMotor = -1;
    Inicia_Glider(2);
    EXPECT_FLOAT_EQ(Gliders[2].Combustible, 7);
    EXPECT_EQ(Gliders[2].EstadoMotor, -1);
    EXPECT_EQ(Gliders[2].ClaseMotor, 0);
}

}  // namespace
}  // namespace vant::flight::testing
