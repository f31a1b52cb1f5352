// A small program folder loaded in the session start-up's order: roster, definitions (one of
// them a redirection), plane.cfg, a gun file, the performance step and the own glider's polar.
#include "records/records.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ui.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class TypeLoading : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        messages.install();
        folder.write("Pilots/Club.txt",
                     "1,\"Swift\",\"D-1234\",\"EXPERT\",\"Anna\",\"x\",\"DE\",2,0,\"AB\"\r\n"
                     "2,\"Tow\",\"D-EFGH\",\"BEGINNER\",\"Ben\",\"x\",\"FR\",1,255,\"T\"\r\n"
                     "3,\"Ka6\",\"D-5555\",\"PRO\",\"Carl\",\"x\",\"DE\",0,65280,\"K6\"\r\n"
                     "4,\"Swift\",\"D-9999\",\"EXPERIENCE\",\"Dora\",\"x\",\"AT\",1,1,\"SW\"\r\n");
        folder.write("Aircrafts/Def/Swift.def", "\"Swift.x\",\"no_panel\",\"none\",\"none\",\"none\"\r\n");
        folder.write("Aircrafts/Def/Tow.def", "\"Tug.def\"\r\n");
        folder.write("Aircrafts/Def/Tug.def", "\"Tug.x\",\"\\Panels\\tug\",\"tug1.bmp\",\"NONE\",\"tug3.bmp\"\r\n");
        folder.write("Aircrafts/Def/Ka6.def", "\"Ka6.mod\",\"ka6panel\",\"k1.bmp\"\r\n");
        folder.write("xFiles/aircraft/Swift/plane.cfg",
                     "300 [mass]\r\n10 [sur_w]\r\n15 [spn_w]\r\n38 [LD_max]\r\n1 [has_flaps]\r\n0 [has_engine]\r\n");
        folder.write("xFiles/aircraft/Tug/plane.cfg",
                     "1 [has_engine]\r\n180 [hp]\r\n3 [time_fuel]\r\n800 [MASS]\r\n15 [sur_w]\r\n20 [spn_w]\r\n"
                     "124 [v_mph]\r\n200 [v_kmh]\r\n1 [var_prop_pitch]\r\n \\panels/tug_x\t[panel_name]\r\n"
                     "0.4 [gun2_z]\r\n@ end of settings\r\n999 [mass]\r\n");
        folder.write("Aircrafts/MODEL/Ka6.gun",
                     "0.5 [gun1_x]\r\n1.5 [gun1_y]\r\n-2 [gun1_z]\r\n3 [gun1_m]\r\n7 [gun7_m]\r\nnot a gun\r\n");
        // Rows out of use (0,0 and a climb) are skipped.
        folder.write("Aircrafts/Polars/Swift.pla",
                     "60,-1.30\r\n70,-1.10\r\n80,-1.15\r\n100,-1.60\r\n130,-2.60\r\n0,0\r\n120,0.5\r\n");
        // The tug's polar as the designer's sweep writes it: every pair kept, ends not considered.
        folder.write("Aircrafts/Polars/Tug.pol", "80,-1.0\r\n100,-2.0\r\n120,-2.5\r\n140,-3.5\r\n200,-3\r\n");
        ListaPilotos = "Club.txt";
        MiPiloto = 1;
        NombrePiloto = "Me";
    }

    void load() {
        ASSERT_TRUE(Lee_Lista_Pilotos());
        ASSERT_TRUE(fill_glider_types());
        for (int16_t t = 1; t <= NumTipos; ++t) Define_Prestaciones(t);
        read_own_glider_polar();
    }

    testing::TempProgramFolder folder;
    RecordedMessages messages;
};

TEST_F(TypeLoading, RosterGivesOneGliderPerPilotWithItsType) {
    load();
    ASSERT_EQ(NumGliders, 4);
    ASSERT_EQ(NumTipos, 3);
    EXPECT_EQ(Gliders[1].Piloto, "Me");
    EXPECT_EQ(Gliders[1].Nivel, 1);
    EXPECT_EQ(Gliders[1].Color, 6316128);
    EXPECT_EQ(Gliders[2].Planeador, "Tug");   // the redirection renamed the type
    EXPECT_EQ(Gliders[2].Base, 1);
    EXPECT_EQ(Gliders[3].Nivel, 0);
    EXPECT_EQ(Gliders[3].Color, 65280);
    EXPECT_EQ(Gliders[4].Nivel, 2);
    EXPECT_EQ(Gliders[4].IdCompeticion, "SW");
    const int16_t want_types[] = {1, 2, 3, 1};
    for (int g = 1; g <= 4; ++g) EXPECT_EQ(Gliders[g].Tipo, want_types[g - 1]) << "glider " << g;
    EXPECT_EQ(MiAvion, 1);
    EXPECT_EQ(Clase_Motor(1), 0);
    EXPECT_EQ(Clase_Motor(2), 2);
}

// Worked out by hand from the formulas (a calculator, in double precision): the Swift's pass
// gives Vmin 15.0706, Vref 20.3352, K0 3.55485, drag base 0.02513, never-exceed
// ((300/10)/0.02513)^0.3333 × 27/3.6 = 79.545; its .pla then sets incidence 2.96241° at
// 80 km/h, Vmin 60/3.6, Vt 38/3.6 + Vmin, Vc 2 × 38/3.6 + Vmin and K0 = (1 − 1/38) × 300 × 9.8
// / 22.2222² / 2.96241 = 1.95679; each point sits at the angle where the bands give the lift
// 300 × 9.8 × cos γ / v², with the drag −lift × sink / speed.
TEST_F(TypeLoading, GlidingTypeTakesItsTermsAndDragTableFromThePolar) {
    load();
    const AircraftDef& t = GliderTypes[1];
    EXPECT_EQ(t.Clase, "15 m Class");
    EXPECT_EQ(t.Panel, "no_panel");
    EXPECT_EQ(t.DatoModelo, 3.75f);
    EXPECT_NEAR(t.ResistenciaBase, 0.02513, 2e-5);
    EXPECT_NEAR(t.VelNuncaExceder, 79.545, 0.01);
    EXPECT_NEAR(t.Incidencia, 2.96241, 1e-4);
    EXPECT_NEAR(t.VelReferencia, 22.22222, 1e-4);
    EXPECT_NEAR(t.VelMinima, 16.66667, 1e-4);
    EXPECT_NEAR(t.VelTravesia, 27.22222, 1e-4);
    EXPECT_NEAR(t.VelCrucero, 37.77778, 1e-4);
    EXPECT_NEAR(t.PendienteSust[0], 1.95679, 1e-4);
    EXPECT_NEAR(t.PendienteSust[3], 0.5 * 1.95679, 1e-4);
    EXPECT_NEAR(t.PendienteSust[4], -0.3 * 1.95679, 1e-4);
    EXPECT_EQ(t.TiempoTren, 0.25f);

    struct Entry { float angle; float drag; };
    // Sorted by angle (130 km/h first); entry 0 is the parabola through the three fastest points.
    const Entry want[] = {{0, 0.0883095f}, {1.149207f, 0.161911f}, {1.943965f, 0.219107f},
                          {3.054876f, 0.307682f}, {4.382153f, 0.439197f}, {6.654122f, 0.823052f}};
    ASSERT_EQ(t.NumPuntosPolar, 4);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(t.PolarAngulo[i], want[i].angle, 1e-4) << "entry " << i;
        EXPECT_NEAR(t.PolarResistencia[i], want[i].drag, 1e-4) << "entry " << i;
    }
}

// The natural spline through the five knots (the 60 km/h end pulled up from -1.30 to -1.20 by
// the 0.05 rule), sampled every (130 − 60) / 3.6 / 19 × 1.005 m/s from each knot, by hand. The
// best sample, 80 km/h (L/D 19.32), moves to the spline's own best glide between its neighbours:
// 81.437 km/h at -1.16934 m/s, L/D 19.345 (a fine walk of the same spline, in double precision).
TEST_F(TypeLoading, OwnGliderGetsTheSampledPolar) {
    load();
    ASSERT_EQ(NumPolar, 20);
    struct Sample { int j; float kmh; float sink; };
    const Sample want[] = {{0, 60.0f, -1.2f}, {1, 63.7026f, -1.15272f}, {3, 70.0f, -1.1f},
                           {4, 73.7026f, -1.09940f}, {5, 77.4053f, -1.12202f},
                           {7, 83.7026f, -1.20495f}, {10, 94.8105f, -1.45358f}, {20, 129.6211f, -2.58663f}};
    for (const Sample& s : want) {
        EXPECT_NEAR(PolarSpline[s.j].speed_kmh, s.kmh, 2e-3) << "sample " << s.j;
        EXPECT_NEAR(PolarSpline[s.j].sink_ms, s.sink, 1e-4) << "sample " << s.j;
    }
    // The glide ratio is flat at its peak: in single precision its speed is found to a few
    // hundredths of a km/h.
    EXPECT_NEAR(PolarSpline[6].speed_kmh, 81.437, 0.05);
    EXPECT_NEAR(PolarSpline[6].sink_ms, -1.16934, 1e-3);
    EXPECT_EQ(HundimientoMejorPlaneo, PolarSpline[6].sink_ms);
}

// Flying the tug: its type has no drag table, so its .pol is the flight computer's polar. Ratios
// (km/h / 3.6 / −sink) of points 1 to 3: 13.89, 13.33, 11.11.
TEST_F(TypeLoading, OwnTypeWithoutDragTableTakesItsPol) {
    MiPiloto = 2;
    load();
    EXPECT_EQ(Gliders[1].Piloto, "Me");
    EXPECT_EQ(Gliders[1].Planeador, "Tug");
    EXPECT_EQ(MiAvion, 2);
    ASSERT_EQ(NumPolar, 4);
    EXPECT_EQ(PolarSpline[0].speed_kmh, 80.0f);
    EXPECT_EQ(PolarSpline[4].sink_ms, -3.0f);
    EXPECT_EQ(HundimientoMejorPlaneo, -2.0f);
}

// Motor class by hand: Vl = 200/3.6, Vmin = 2√(800/15) = 14.6059, Vt = (Vmin + Vl)/2 = 35.0808,
// Vc = 0.8 Vl, thrust 736 × 180 / (0.65 Vl) = 3668.68, drag base thrust / Vl² / 2.6 = 0.457174,
// Vref 5√(800 / 39) = 22.6455, fuel (0.86 × 180 + 214) / 18000 × 3 = 0.061467, K0 5.096.
TEST_F(TypeLoading, PoweredTypeFromItsPlaneCfg) {
    load();
    const AircraftDef& t = GliderTypes[2];
    EXPECT_EQ(t.Nombre, "Tug");
    EXPECT_EQ(t.Clase, "Motor");
    EXPECT_EQ(t.Masa, 800.0f);   // the line after "@" is not read
    EXPECT_EQ(t.FinezaMaxima, 16.0f);
    EXPECT_EQ(t.Panel, "\\panels\\tug_x");
    EXPECT_EQ(t.TexturaPanel1, "tug1.bmp");
    EXPECT_EQ(t.TexturaPanel2, "");
    EXPECT_EQ(t.PasoVariable, -1);
    EXPECT_NEAR(t.VelLimite, 55.55556, 1e-4);
    EXPECT_NEAR(t.VelMinima, 14.60593, 1e-4);
    EXPECT_NEAR(t.VelReferencia, 22.64554, 1e-4);
    EXPECT_NEAR(t.VelTravesia, 35.08075, 1e-4);
    EXPECT_NEAR(t.VelCrucero, 44.44444, 1e-4);
    EXPECT_NEAR(t.FactorEmpuje, 3668.677, 0.01);
    EXPECT_NEAR(t.ResistenciaBase, 0.457174, 1e-5);
    EXPECT_NEAR(t.CapacidadCombustible, 0.061467, 1e-6);
    EXPECT_NEAR(t.PendienteSust[0], 5.096, 1e-3);
    EXPECT_NEAR(t.VelNuncaExceder, 166.6667, 1e-3);
    EXPECT_EQ(t.TiempoTren, 7.0f);
    EXPECT_EQ(RuedaPrincipal[2].z, 1.0f);
    EXPECT_EQ(t.Canones[2].x, 0.4f);
    EXPECT_EQ(t.TipoCanon[2], -1);
    EXPECT_EQ(t.NumPuntosPolar, 0);
}

// Defaults of a 15 m glider (350 kg, 10.5 m², glide ratio 40, half span 7.5 m), by hand:
// Vmin 15.5682, Vref 20.8460, K0 3.75863, drag base 0.028966; the text model's empty wheel
// points give wheel height 0, front 0.1 at -1 m, tail -0.2 at 0.3 m.
TEST_F(TypeLoading, TypeWithoutPhysicalNumbersFliesOnDefaultsAndIsNamedOnce) {
    load();
    const AircraftDef& t = GliderTypes[3];
    EXPECT_EQ(t.Clase, "Standard Class");
    EXPECT_EQ(t.Modelo, "Ka6.mod");
    EXPECT_EQ(t.TexturaPanel1, "k1.bmp");
    EXPECT_EQ(t.TexturaPanel3, "");
    EXPECT_NEAR(t.VelMinima, 15.56823, 1e-4);
    EXPECT_NEAR(t.VelReferencia, 20.84600, 1e-4);
    EXPECT_NEAR(t.PendienteSust[0], 3.75863, 1e-4);
    EXPECT_NEAR(t.ResistenciaBase, 0.028966, 1e-5);
    EXPECT_NEAR(t.VelNuncaExceder, 78.576, 0.01);
    EXPECT_EQ(t.AlturaRueda, 0.0f);
    EXPECT_FLOAT_EQ(t.AlturaDelantera, 0.1f);
    EXPECT_EQ(t.PosicionDelantera, -1.0f);
    EXPECT_FLOAT_EQ(t.AlturaTrasera, -0.2f);
    EXPECT_FLOAT_EQ(t.PosicionTrasera, 0.3f);
    EXPECT_EQ(t.TiempoTren, 0.25f);
    // Gun 1 from the .gun file; the line for gun 7 addresses no gun.
    EXPECT_EQ(t.Canones[1].x, -2.0f);
    EXPECT_EQ(t.Canones[1].y, 1.5f);
    EXPECT_EQ(t.Canones[1].z, 0.5f);
    EXPECT_EQ(t.TipoCanon[1], 3);
    EXPECT_TRUE(HayDisparos);

    Define_Prestaciones(3);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("Ka6"), std::string::npos);
}

}  // namespace
}  // namespace vant
