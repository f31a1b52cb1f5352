#include "flight/tests/session_fixture.h"

namespace vant::flight::testing {
namespace {

// 20 "Standard Class" gliders at the airfield, launch period 1.4 x 20 = 28 min (1680 s), thermal
// ceiling 1000 m, typical task speed 30 m/s (15 m/s along the route), every draw 0.5 (no scatter).
// The first thermal near the airfield is map cell (5, 5) at (20000, 20000): from u = 10, 10 mod 6 + 1.
class LaunchScheduleTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        session(20);
        route();
        MinutosSalidas = 28;
        PeriodoNubes = 6;
        ActividadNubes.redim(1, 6, 1, 6);
        FuerzaNubes.redim(1, 6, 1, 6);
        CeldaNubeX = CeldaNubeZ = 2000;
        ActividadNubes(5, 5) = 1;
        FuerzaNubes(5, 5) = 0.5f;
        random_source = &half;
    }
    // The session clock minus s seconds.
    static double before_clock(double s) { return FechaVuelo - s / 86400; }
    ScriptedRandom half{0.5f};
};

TEST_F(LaunchScheduleTest, FifthDayStartsAtTheFourthGlider) {
    // Day 5: nearest(4 x 2 x 20 / 7 + 1) = nearest(23.86) = 24, less 20 = 4. Launch numbers then run
    // 4..20 as 1..17 and 1, 2, 3 as 18, 19, 20.
    DiaCompeticion = 5;
    Programa_Clase("Standard Class");
    EXPECT_EQ(NumeroSalida, 20);

    // Number 1 (glider 4) started 1680 s ago and flew 25200 m: beyond legs 1 and 2 (20000 m), so
    // it has finished, its finish time as if the whole 21000 m took 700 s at 30 m/s.
    const Glider& g4 = Gliders[4];
    EXPECT_NEAR(g4.HoraSalida, before_clock(1680), 1e-9);
    EXPECT_EQ(g4.PuntoTarea, -9);
    EXPECT_EQ(g4.TareaTerminada, -1);
    EXPECT_EQ(g4.Terminado, -1);
    EXPECT_EQ(g4.EnTierra, -1);
    EXPECT_NEAR(g4.HoraLlegada, before_clock(1680 - 700), 1e-9);
    EXPECT_EQ(g4.HoraUltimoVuelo, g4.HoraLlegada);

    // Number 5 (glider 8): 1200 s, 18000 m: on leg 2 (point 2 to 3, due north), 8000 m along it.
    const Glider& g8 = Gliders[8];
    EXPECT_FLOAT_EQ(g8.Posicion.x, 30000);
    EXPECT_FLOAT_EQ(g8.Posicion.z, 33000);
    EXPECT_FLOAT_EQ(g8.Posicion.y, 100 + 1000 - 300);
    EXPECT_FLOAT_EQ(g8.AlturaSuelo, 700);
    EXPECT_EQ(g8.PuntoTarea, 3);
    EXPECT_EQ(g8.PuntoTareaGuardado, 2);
    EXPECT_FLOAT_EQ(g8.DistanciaPunto, 2000);
    EXPECT_EQ(g8.NuevoTramo, -1);

    // Number 15 (glider 18) starts exactly at the clock: the start of leg 1.
    EXPECT_FLOAT_EQ(Gliders[18].Posicion.x, 20000);
    EXPECT_FLOAT_EQ(Gliders[18].Posicion.z, 25000);
    EXPECT_EQ(Gliders[18].PuntoTarea, 2);

    // Number 17 (glider 20), 240 s to go: 1000 - 600 = 400 m up, high enough to wait at the thermal.
    EXPECT_FLOAT_EQ(Gliders[20].Posicion.x, 20000);
    EXPECT_FLOAT_EQ(Gliders[20].Posicion.y, 500);
    EXPECT_EQ(Gliders[20].PuntoTarea, 1);
    EXPECT_EQ(Gliders[20].HoraSalida, FechaVuelo);
    // Number 18 is the own glider, 360 s to go: only 100 m up, but never queued.
    EXPECT_FLOAT_EQ(Gliders[1].Posicion.y, 200);
    EXPECT_EQ(Gliders[1].PuntoTarea, 1);
    // Numbers 19 and 20 (gliders 2 and 3) would be below the airfield: the launch queue.
    EXPECT_EQ(queued(), (std::vector<int16_t>{2, 3}));
}

// Rotation starts by hand: nearest((day - 1) x 40 / 7 + 1), reduced by 20 while above 20.
TEST_F(LaunchScheduleTest, RotationStartMovesFromDayToDay) {
    struct Case { int16_t day; int16_t mode; int first; };
    const Case cases[] = {{1, 0, 1}, {2, 0, 7}, {5, 0, 4}, {8, 0, 1}, {9, 0, 7}, {5, 1, 1}};
    for (const Case& c : cases) {
        DiaCompeticion = c.day;
        ModoRed = c.mode;
        NumeroSalida = 0;
        Programa_Clase("Standard Class");
        EXPECT_EQ(NumeroSalida, 20) << "day " << c.day;
        EXPECT_NEAR(Gliders[c.first].HoraSalida, before_clock(1680), 1e-9) << "day " << c.day;
    }
}

TEST_F(LaunchScheduleTest, OnlyTheClassAtTheAirfieldWithARouteIsScheduled) {
    GliderTypes.redim_preserve(2);
    GliderTypes[2] = GliderTypes[1];
    GliderTypes[2].Clase = "15 m Class";
    Gliders[5].Tipo = 2;
    Gliders[6].NumPuntos = 0;
    DiaCompeticion = 1;
    const double untouched = Gliders[5].HoraSalida;
    Programa_Clase("Standard Class");
    EXPECT_EQ(NumeroSalida, 18);
    EXPECT_EQ(Gliders[5].HoraSalida, untouched);
    EXPECT_NEAR(Gliders[7].HoraSalida, before_clock(1680 - 120 * 4), 1e-9);   // number 5
    Programa_Clase("Open Class");
    EXPECT_EQ(NumeroSalida, 18);
    Programa_Clase("15 m Class");
    EXPECT_EQ(NumeroSalida, 19);   // numbering goes on across classes
}

TEST_F(LaunchScheduleTest, SpeedAlongTheRouteIsHalfTheTypicalSpeed) {
    // 2000 s before the clock at 30 m/s: 30000 m flown; the legs are long enough for it here.
    LongitudesTramo[2] = 40000;
    Programa_Salida(5, 1, 0, 0);
    MinutosSalidas = 2000.0f / 60;
    Programa_Salida(6, 1, 0, 0);
    // leg 2 from (30000, 25000) north, r = 30000 - (21000 - 11000) = 20000
    EXPECT_FLOAT_EQ(Gliders[6].Posicion.z, 45000);
    EXPECT_EQ(Gliders[6].PuntoTarea, 3);
}

}  // namespace
}  // namespace vant::flight::testing
