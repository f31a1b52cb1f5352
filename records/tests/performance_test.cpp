/*
 * Checks how a glider type's class, speeds and drag terms are derived from a few basic figures
 * such as mass, area, glide ratio, span and engine power. Define_Prestaciones and
 * Define_Prestaciones_Ave read and overwrite one entry of the global type table, so a test fills
 * the entry, calls with its index and looks at the same entry again. Speeds are kept in m/s, hence
 * the divisions of km/h values by 3.6. Messages are recorded, which lets tests count complaints
 * about unusable figures.
 */
#include "records/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ui/ui.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class Performance : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        messages.install();
        NumTipos = 1;
        GliderTypes.redim(1);
        // The side tables must cover the same indexes as GliderTypes, so they are sized with it
        // here and again wherever the type table is rebuilt.
        size_type_side_tables(1);
        GliderTypes[1].Nombre = "Kite";
        GliderTypes[1].ModeloX = 1;
    }
    AircraftDef& type() { return GliderTypes[1]; }
    testing::TempProgramFolder folder;
    RecordedMessages messages;
};

TEST_F(Performance, CompetitionClass) {
    // Rows sit on both sides of a limit: 525 kg still counts as Standard and 525.1 does not. With
    // an engine, kind 1 or a low wing loading (190 / 10 = 19) gives Motor Glider, while kind 0 at
    // 250 / 10 = 25 gives Motor. The sixth argument stays at 40, so its effect is not covered.
    struct Case { float hp; int16_t kind; float mass, half_span; int16_t flaps; float area; const char* want; };
    const Case cases[] = {
        {0, 0, 525, 7.5f, 0, 10, "Standard Class"},
        {0, 0, 525.1f, 7.5f, 0, 10, "Open Class"},
        {0, 0, 400, 7.55f, 0, 10, "Standard Class"},   // 15.1 m exactly is not above 15.1
        {0, 0, 400, 7.6f, 0, 10, "Open Class"},
        {0, 0, 400, 7.5f, 1, 10, "15 m Class"},
        {50, 0, 250, 9, 0, 10, "Motor"},               // wing loading 25
        {50, 1, 250, 9, 0, 10, "Motor Glider"},
        {50, 0, 190, 9, 0, 10, "Motor Glider"},        // wing loading 19
    };
    for (const Case& c : cases)
        EXPECT_EQ(Clase_Glider(c.hp, c.kind, c.mass, c.half_span, c.flaps, 40, c.area), c.want)
            << c.hp << " hp, kind " << c.kind << ", " << c.mass << " kg, span " << 2 * c.half_span;
}

TEST_F(Performance, EngineClass) {
    // Without power the result is 0 whatever the kind. With power, kinds 1 and 2 come back as they
    // are, and kind 0 at a wing loading of 25 gives 2.
    struct Case { float hp; int16_t kind; float mass; int16_t want; };
    const Case cases[] = {{0, 2, 250, 0}, {50, 2, 150, 2}, {50, 1, 150, 1}, {50, 0, 250, 2}, {50, 1, 250, 1}};
    for (const Case& c : cases) {
        type().Potencia = c.hp;
        type().TipoMotor = c.kind;
        type().Masa = c.mass;
        type().Superficie = 10;
        EXPECT_EQ(Clase_Motor(1), c.want) << c.hp << " hp, kind " << c.kind << ", " << c.mass << " kg";
    }
}

// The parabola passes through its three defining points (hp, km/h).
TEST_F(Performance, SpeedLimitOfAnEngine) {
    EXPECT_NEAR(Prestaciones_Aux(150), 200 / 3.6, 1e-3);
    EXPECT_NEAR(Prestaciones_Aux(1000), 500 / 3.6, 1e-3);
    EXPECT_NEAR(Prestaciones_Aux(2000), 750 / 3.6, 1e-3);
}

TEST_F(Performance, PilotLevels) {
    // Names must match exactly, capitals included; an unknown name gives 0, not a default level.
    struct Case { const char* name; int16_t want; };
    const Case cases[] = {{"EXPERT", 1}, {"EXPERIENCE", 2}, {"BEGINNER", 3}, {"Expert", 0}, {"", 0}, {"PRO", 0}};
    for (const Case& c : cases) EXPECT_EQ(Nivel_Dificultad(c.name), c.want) << c.name;
}

TEST_F(Performance, MotorWithoutSpeedLimitAndEndurance) {
    type().Masa = 900;
    type().Superficie = 15;
    type().FinezaMaxima = 10;
    type().SemiEnvergadura = 6;
    type().Potencia = 150;
    // A negative capacity is an endurance to be converted: its size, 2, multiplies the consumption
    // worked out from the power, and the result replaces it in the same field.
    type().CapacidadCombustible = -2;
    Define_Prestaciones(1);
    EXPECT_EQ(type().Clase, "Motor");
    EXPECT_NEAR(type().VelLimite, 200 / 3.6, 1e-3);
    // (0.86 × 150 + 214) / 18000 × 2, by hand
    EXPECT_NEAR(type().CapacidadCombustible, 0.0381111, 1e-6);
    EXPECT_TRUE(messages.texts.empty());
}

// A motor glider (280 kg on 15 m², glide ratio 30) held to 80 km/h, by hand: the loading
// formula gives Vmin 13.5777 m/s, above Vl / 2 = 11.1111, so Vmin is 11.1111 and the speeds
// built on it are Vref 11.1111 + 2 × 9/48 × 26.6/3.6 = 13.88194, cross-country
// 11.1111 + 30/3.6 = 19.44444, cruise 11.1111 + 60/3.6 = 27.7778, limited to Vl = 22.22222.
TEST_F(Performance, PoweredGliderSpeedsStartFromTheLimitedMinimum) {
    type().Masa = 280;
    type().Superficie = 15;
    type().FinezaMaxima = 30;
    type().SemiEnvergadura = 7.5f;
    type().Potencia = 50;
    type().VelLimite = 80 / 3.6f;
    Define_Prestaciones(1);
    EXPECT_EQ(type().Clase, "Motor Glider");
    EXPECT_NEAR(type().VelMinima, 11.11111, 1e-4);
    EXPECT_NEAR(type().VelReferencia, 13.88194, 1e-4);
    EXPECT_NEAR(type().VelTravesia, 19.44444, 1e-4);
    EXPECT_NEAR(type().VelCrucero, 22.22222, 1e-4);
}

TEST_F(Performance, SmallModelAircraft) {
    type().Masa = 20;
    type().Superficie = 1;
    type().FinezaMaxima = 15;
    type().SemiEnvergadura = 1.5f;
    Define_Prestaciones(1);
    EXPECT_FLOAT_EQ(type().Incidencia, 1.7f);
    // For so small a type even the glide ratio and mass given above are replaced, 15 by 23 and 20
    // by 10, so the caller's figures do not survive the call.
    EXPECT_EQ(type().FinezaMaxima, 23.0f);
    EXPECT_EQ(type().Masa, 10.0f);
    EXPECT_NEAR(type().VelMinima, 33 / 3.6, 1e-4);
    EXPECT_NEAR(type().VelReferencia, 45 / 3.6, 1e-4);
}

TEST_F(Performance, IncompleteTypesGetFiniteTermsAndOneMessageEach) {
    const char* const missing[] = {"mass", "area", "glide ratio", "span"};
    for (int k = 0; k < 4; ++k) {
        // Each pass starts from new tables; otherwise figures derived for the previous incomplete
        // type would carry over into this one.
        reset_records_globals();
        messages.texts.clear();
        NumTipos = 1;
        GliderTypes.redim(1);
        size_type_side_tables(1);
        AircraftDef& t = GliderTypes[1];
        t.Nombre = "Broken";
        t.Masa = k == 0 ? 0 : 300;
        t.Superficie = k == 1 ? 0 : 10;
        t.FinezaMaxima = k == 2 ? 0 : 38;
        t.SemiEnvergadura = k == 3 ? 0 : 7.5f;
        Define_Prestaciones(1);
        // The second call is deliberate: it must not repeat the message, which is why one text is
        // expected below after two calls.
        Define_Prestaciones(1);
        for (float v : {t.VelMinima, t.VelReferencia, t.ResistenciaBase, t.VelNuncaExceder, t.PendienteSust[0],
                        t.Incidencia, t.TiempoTren})
            EXPECT_TRUE(std::isfinite(v) && v > 0) << missing[k] << ": " << v;
        EXPECT_GE(t.ResistenciaBase, 0.01f) << missing[k];
        ASSERT_EQ(messages.texts.size(), 1u) << missing[k];
        EXPECT_NE(messages.texts[0].find("Broken"), std::string::npos);
    }
}

// A 1 hp engine on a heavy aeroplane: the drag base (thrust / Vl² / 2.6 = 0.0075) does not
// depend on the adjusted mass, area or glide ratio, so no pass reaches 0.01.
TEST_F(Performance, DragBaseThatNeverSettlesKeepsTheTypesOwnNumbers) {
    type().Masa = 900;
    type().Superficie = 15;
    type().FinezaMaxima = 10;
    type().SemiEnvergadura = 6;
    type().Potencia = 1;
    Define_Prestaciones(1);
    EXPECT_EQ(type().Masa, 900.0f);
    EXPECT_EQ(type().Superficie, 15.0f);
    EXPECT_EQ(type().FinezaMaxima, 10.0f);
    EXPECT_EQ(type().ResistenciaBase, 0.01f);
    // 38.64698 m/s is the engine's speed limit, since the parabola gives 139.13 km/h at 1 hp. The
    // never-exceed speed comes out at three times that.
    EXPECT_NEAR(type().VelNuncaExceder, 3 * 38.64698, 1e-3);
    EXPECT_EQ(type().TiempoTren, 7.0f);
    EXPECT_EQ(messages.texts.size(), 1u);
}

// Bird: 320 kg on 12 m², by hand for a glide ratio of 30: Vmin 14.1954, Vref 18.3621,
// drag base 0.042514, never-exceed ((320/12)/0.042514)^0.3333 × 27/3.6 = 64.187.
TEST_F(Performance, BirdTypes) {
    struct Case { float glide; float drag_base; };
    // A glide ratio of 100 and one of 0 both end at the lowest drag base, 0.01, which keeps the
    // never-exceed formula from dividing by nothing.
    const Case cases[] = {{30, 0.042514f}, {100, 0.01f}, {0, 0.01f}};
    for (const Case& c : cases) {
        type().FinezaMaxima = c.glide;
        Define_Prestaciones_Ave(1);
        EXPECT_NEAR(type().ResistenciaBase, c.drag_base, 1e-5) << c.glide;
        EXPECT_TRUE(std::isfinite(type().VelNuncaExceder)) << c.glide;
    }
    // The loop leaves the glide ratio at 0, so it is set back before the speeds worked out for 30
    // are compared.
    type().FinezaMaxima = 30;
    Define_Prestaciones_Ave(1);
    EXPECT_NEAR(type().VelMinima, 14.19544, 1e-4);
    EXPECT_NEAR(type().VelReferencia, 18.36211, 1e-4);
    EXPECT_NEAR(type().VelNuncaExceder, 64.187, 1e-2);
    EXPECT_EQ(type().PosicionDelantera, -1.0f);
}

}  // namespace
}  // namespace vant
