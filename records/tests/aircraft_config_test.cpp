/*
 * Writes small plane.cfg and .gun texts into a temporary program folder, has Lee_PlaneCfg or
 * Lee_Gun read them as aircraft type 1, and compares the global tables and the recorded messages
 * with expected values. The fixture and read_cfg first reset those globals and size them for one
 * type, because the readers fill in records that must already exist. Most cases hold one or two
 * keys, so a wrong field or conversion points to a single key. The later tests cover the file
 * search, pilot models and gun lines.
 */
#include "records/records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/ui/ui.h"
#include "runtime/paths.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class AircraftConfig : public ::testing::Test {
protected:
    // The reset comes first, because the type count, the table and the side tables set after it
    // would otherwise be lost. The tests that call Lee_PlaneCfg without read_cfg rely on this
    // state.
    void SetUp() override {
        reset_records_globals();
        messages.install();
        NumTipos = 1;
        GliderTypes.redim(1);
        GliderTypes[1].Nombre = "Kite";
        size_type_side_tables(1);
    }
    // Starts from fresh tables, so a field set by one text cannot satisfy the check of the next. A
    // failing ASSERT_TRUE leaves just this helper; the calling test goes on with its own checks.
    void read_cfg(const std::string& text) {
        reset_records_globals();
        NumTipos = 1;
        GliderTypes.redim(1);
        size_type_side_tables(1);
        folder.write("xFiles/aircraft/Kite/plane.cfg", text);
        ASSERT_TRUE(Lee_PlaneCfg(1, "Kite"));
    }
    testing::TempProgramFolder folder;
    RecordedMessages messages;
};

// Each line against the field it must set; values chosen so every conversion shows (mph × 1609
// / 3600, km/h / 3.6, span halved, bending less 1, endurance negated).
TEST_F(AircraftConfig, KeysSetTheirFields) {
    // The getter is a function because the value does not exist until the text has been read. It
    // returns float, so integer fields are cast and one comparison serves the whole table.
    struct Case {
        const char* text;
        std::function<float()> got;
        float want;
    };
    // The table is re-made for every case, so the record is looked up afresh each time.
    const auto t = [] () -> const AircraftDef& { return GliderTypes[1]; };
    // Some rows test two fields through a sum: 0.7 [z_pilot] must give 0.7 in x plus pilot type 2,
    // so 2.7. The pilot's axes are exchanged, z in the file going to x and x to z. For the glide
    // ratio, 2 x 5 / 0.5 = 20 stands, while 20 x 5 / 0.5 = 200 is cut to 60.
    const Case cases[] = {
        {"1 [has_engine]\n90 [hp]\n", [&] { return t().Potencia; }, 90},
        {"1 [has_engine]\n2.5 [time_fuel]\n", [&] { return t().CapacidadCombustible; }, -2.5f},
        {"12.5 [sur_w]\n", [&] { return t().Superficie; }, 12.5f},
        {"18 [spn_w]\n", [&] { return t().SemiEnvergadura; }, 9},
        {"2 [has_flaps]\n", [&] { return float(t().Flaps); }, 2},
        {"450 [MASS]\n", [&] { return t().Masa; }, 450},
        {"-0.3 [y_wingtip]\n", [&] { return t().AlturaPuntaAla; }, -0.3f},
        {"1.2 [x_lg1]\n", [&] { return DistanciaRueda[1]; }, 1.2f},
        {"0.4 [y_lg1]\n", [&] { return t().AlturaRueda; }, -0.4f},
        {"2.1 [x_lg2]\n", [&] { return t().PosicionDelantera; }, 2.1f},
        {"0.2 [y_lg2]\n", [&] { return t().AlturaDelantera; }, -0.2f},
        {"0.1 [x_panel]\n0.2 [y_panel]\n0.3 [z_panel]\n", [&] { return PosicionPanel[1].y; }, 0.2f},
        {"5 [i_pilot]\n", [&] { return float(t().TipoPiloto); }, 5},
        {"0.7 [z_pilot]\n", [&] { return PosicionPiloto[1].x + t().TipoPiloto; }, 2.7f},
        {"0.7 [x_pilot]\n", [&] { return PosicionPiloto[1].z; }, 0.7f},
        {"100 [v_mph]\n", [&] { return t().VelLimite; }, 100.0f * 1609 / 3600},
        {"100 [v_mph]\n180 [v_kmh]\n", [&] { return t().VelLimite; }, 50},
        {"42 [ld_MAX]\n", [&] { return t().FinezaMaxima; }, 42},
        {"0.8 [roll_s]\n0.9 [pitch_s]\n1.1 [yaw_s]\n", [&] { return t().FactorCabeceo; }, 0.9f},
        {"1.25 [c_bending]\n", [&] { return t().FlexionAla; }, 0.25f},
        {"0.6 [c_specular]\n", [&] { return t().Especular; }, 0.6f},
        {"2.5 [z_propeler]\n0.9 [r_propeler]\n", [&] { return RadioHelice[1]; }, 0.9f},
        {"1.5 [z_shadow]\n", [&] { return AlturaSombra[1]; }, 1.5f},
        {"1 [var_prop_pitch]\n", [&] { return float(t().PasoVariable); }, -1},
        {"2 [var_prop_pitch]\n", [&] { return float(t().PasoVariable); }, 0},
        // The earlier key of the table wins on a line holding two.
        {"1 [has_engine]\n75 [hp] [mass]\n", [&] { return t().Potencia + t().Masa; }, 75},
        // "[hp]" alone leaves no engine: the engine flag decides.
        {"75 [hp]\n", [&] { return t().Potencia; }, 0},
        // Reading ends at "@".
        {"300 [mass]\n@ comment\n500 [mass]\n", [&] { return t().Masa; }, 300},
        // Glide ratio from the wing terms when not given, bounded to 60.
        {"2 [al_inst]\n5 [cla_w]\n0.5 [cdi_w]\n", [&] { return t().FinezaMaxima; }, 20},
        {"20 [al_inst]\n5 [cla_w]\n0.5 [cdi_w]\n", [&] { return t().FinezaMaxima; }, 60},
        {"5 [cla_w]\n", [&] { return t().FinezaMaxima; }, 16},
        {"8 [spn_w]\n", [&] { return t().DatoModelo; }, 2},
    };
    for (const Case& c : cases) {
        read_cfg(c.text);
        EXPECT_NEAR(c.got(), c.want, 1e-4) << c.text;
    }
}

TEST_F(AircraftConfig, PanelNameAndEngineWheel) {
    struct Case { const char* line; const char* panel; };
    const Case cases[] = {
        {" tug_panel\t[panel_name]\n", "\\Panels\\tug_panel"},
        {"  /x/panels/ka8 [panel_name]\n", "\\x\\panels\\ka8"},
    };
    for (const Case& c : cases) {
        read_cfg(c.line);
        EXPECT_EQ(GliderTypes[1].Panel, c.panel) << c.line;
    }
    read_cfg("1 [has_engine]\n60 [hp]\n");
    EXPECT_EQ(RuedaPrincipal[1].z, 1.0f);
}

// A file without a span still counts as read, as read_cfg asserts, but gives a message and a half
// span of 6. A missing file returns false and must leave the record alone, which the mass of 123
// shows.
TEST_F(AircraftConfig, ZeroSpanAndMissingFileAreReported) {
    read_cfg("300 [mass]\n");
    EXPECT_EQ(GliderTypes[1].SemiEnvergadura, 6.0f);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Wrong x-plane definition");

    // Emptied so that the next size check counts the message of the missing file alone.
    messages.texts.clear();
    GliderTypes[1].Masa = 123;
    EXPECT_FALSE(Lee_PlaneCfg(1, "Nowhere"));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find(" doesn't exist"), std::string::npos);
    EXPECT_EQ(GliderTypes[1].Masa, 123.0f);
}

TEST_F(AircraftConfig, ProgramInsideAnAircraftsFolderFindsTheModelsBesideIt) {
    folder.write("xFiles/aircraft/Kite/plane.cfg", "321 [mass]\n8 [spn_w]\n");
    std::filesystem::create_directories(folder.root() / "Aircrafts" / "Tools");
    // The model lies under the root's xFiles, two levels above this program folder, so the reader
    // has to leave the Aircrafts folder to find it.
    set_program_folder((folder.root() / "Aircrafts" / "Tools").string());
    EXPECT_TRUE(Lee_PlaneCfg(1, "Kite"));
    set_program_folder(folder.root().string());
    EXPECT_EQ(GliderTypes[1].Masa, 321.0f);
    EXPECT_TRUE(messages.texts.empty());
}

// The pilot.x file must be there before plane.cfg is read. With it the type gets pilot number 5
// instead of the 2 seen in the key table, and entry 1 of ModelosPiloto names its folder. The next
// key added gets 6, so a number is the entry's index plus 4.
TEST_F(AircraftConfig, PilotModelGetsANewPilotNumber) {
    folder.write("xFiles/aircraft/Kite/pilot.x", "xof");
    read_cfg("0.7 [z_pilot]\n");
    EXPECT_EQ(GliderTypes[1].TipoPiloto, 5);
    EXPECT_EQ(ModelosPiloto[1].folder, "Kite");
    EXPECT_EQ(Anade_Clave("Other"), 6);
    EXPECT_EQ(NumModelosPiloto, 2);
}

TEST_F(AircraftConfig, GunLines) {
    struct Case { const char* line; int gun; Vector3 point; int16_t kind; bool any; };
    // The axes are exchanged as for the pilot: z goes to x and x to z. Kind 0 means no gun and -1
    // a gun without a kind of its own, which is why "0 [gun1_m]" yields -1. The rejected lines
    // must leave gun 1 untouched and HayDisparos false.
    const Case cases[] = {
        {"0.4 [gun2_z]", 2, {0.4f, 0, 0}, -1, true},
        {"0.4 [GUN2_y]", 2, {0, 0.4f, 0}, -1, true},
        {"0.4 [gun6_x]", 6, {0, 0, 0.4f}, -1, true},
        {"3 [gun1_m]", 1, {}, 3, true},
        {"0 [gun1_m]", 1, {}, -1, true},
        {"0.4 [gun1_X]", 1, {}, -1, true},      // capital letter: no member, still a gun
        {"0.4 [gun7_x]", 1, {}, 0, false},      // guns are 1 to 6
        {"0.4 [gun0_x]", 1, {}, 0, false},
        {"0.4 [gun", 1, {}, 0, false},          // too short for a number
        {"0.4 [gunA_x]", 1, {}, 0, false},
    };
    for (const Case& c : cases) {
        reset_records_globals();
        GliderTypes.redim(1);
        NumTipos = 1;
        folder.write("Aircrafts/MODEL/Kite.gun", std::string("comment line\r\n") + c.line + "\r\n");
        ASSERT_TRUE(Lee_Gun(1, program_path("\\Aircrafts\\MODEL\\Kite.gun")));
        const AircraftDef& t = GliderTypes[1];
        EXPECT_EQ(t.Canones[c.gun], c.point) << c.line;
        EXPECT_EQ(t.TipoCanon[c.gun], c.kind) << c.line;
        EXPECT_EQ(HayDisparos, c.any) << c.line;
    }
    // A kind given after a position line overrides the -1 of "a gun exists".
    folder.write("Aircrafts/MODEL/Kite.gun", "0.4 [gun2_z]\r\n4 [gun2_m]\r\n");
    // The tables are not reset here; the last case of the loop set no gun, so gun 2 gets its
    // values from these two lines.
    Lee_Gun(1, program_path("\\Aircrafts\\MODEL\\Kite.gun"));
    EXPECT_EQ(GliderTypes[1].TipoCanon[2], 4);
}

}  // namespace
}  // namespace vant
