#include <gtest/gtest.h>

#include "session/tests/session_test_support.h"

namespace vant {
namespace {

class FlightOrderReader : public testing::SessionTest {
protected:
    // Lee_Vuelo on the folder; true when it ended the program.
    bool read(const testing::OrderText& order = {}) {
        testing::write_program_folder(folder, order);
        try {
            Lee_Vuelo();
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }
};

// Wind cases by hand: (30, 40) is 50 m/s, cut to 16 in the same direction; 16 stays as read.
TEST_F(FlightOrderReader, WindIsCappedAtSixteenAndCalmBecomesARandomBreeze) {
    struct Case { const char* wind; float x, z, speed; };
    const Case cases[] = {{"30,40", 9.6f, 12.8f, 16}, {"16,0", 16, 0, 16}, {"3,4", 3, 4, 5}};
    for (const Case& c : cases) {
        testing::OrderText order;
        order.wind = c.wind;
        ASSERT_FALSE(read(order)) << c.wind;
        EXPECT_NEAR(VientoX, c.x, 1e-4) << c.wind;
        EXPECT_NEAR(VientoZ, c.z, 1e-4) << c.wind;
        EXPECT_NEAR(VientoModulo, c.speed, 1e-4) << c.wind;
    }
    ScriptedRandom draws{0.1f, 0.9f};
    random_source = &draws;
    testing::OrderText calm;
    calm.wind = "0,0";
    ASSERT_FALSE(read(calm));
    EXPECT_FLOAT_EQ(VientoX, (0.5f - 0.1f) * 5);    // x drawn first
    EXPECT_FLOAT_EQ(VientoZ, (0.5f - 0.9f) * 5);
    // Two draws of exactly one half would leave it calm: then 1 m/s along -x.
    ScriptedRandom halves{0.5f, 0.5f};
    random_source = &halves;
    ASSERT_FALSE(read(calm));
    EXPECT_EQ(VientoX, -1);
    EXPECT_EQ(VientoZ, 0);
    EXPECT_EQ(VientoModulo, 1);
}

TEST_F(FlightOrderReader, FlightKindDayLapsAndRouteFollowTheRoleAndTheOrder) {
    struct Case { const char* quick; const char* role; const char* kind; const char* day;
                  int16_t want_kind, want_day; bool vario; };
    // Kinds: a quick flight is 9 whatever the role; a network session 10; alone as ordered.
    const Case cases[] = {
        {"#TRUE#", "1", "4", "0", 9, 1, false},
        {"#FALSE#", "2", "-3", "2", 10, 2, true},
        {"#FALSE#", "0", "4", "3", 4, 3, false},
        {"#FALSE#", "0", "-5", "3", -5, 3, true},
    };
    for (const Case& c : cases) {
        testing::OrderText order;
        order.quick = c.quick;
        order.role = c.role;
        order.kind = c.kind;
        order.day = c.day;
        order.route = "2\r\n0\r\n0\r\n1000\r\n2000\r\n3000\r\n10\r\n20\r\n30\r\n";
        order.laps = "\" 3 laps\"";
        SinJugadores = true;
        ProcedimientoSalida = true;
        ASSERT_FALSE(read(order)) << c.kind;
        EXPECT_EQ(TipoVuelo, c.want_kind) << c.kind;
        EXPECT_EQ(DiaCompeticion, c.want_day) << c.kind;
        EXPECT_EQ(SonidoVario, c.vario) << c.kind;
        EXPECT_EQ(NumVueltas, 3);
        EXPECT_FALSE(ProcedimientoSalida);
        // A client gets the route from its host; the points read stay.
        EXPECT_EQ(NumPuntosRuta, std::string(c.role) == "2" ? 0 : 2) << c.kind;
        ASSERT_EQ(Ruta.upper(), 3);
        EXPECT_EQ(Ruta[3].x, 20);   // the fourth pair
        EXPECT_EQ(Ruta[3].z, 30);
    }
}

TEST_F(FlightOrderReader, RosterBuildsTypesMovesTheOwnGliderAndChoosesThePanel) {
    testing::OrderText order;
    order.own = "7";   // more than the three pilots of the roster
    ASSERT_FALSE(read(order));
    ASSERT_EQ(NumGliders, 3);
    EXPECT_EQ(MiPiloto, 3);
    // Pilot 3 flies "Hawk", which has no definition: its type flies as ASW28.
    EXPECT_EQ(Gliders[1].Slot, 3);
    EXPECT_EQ(Gliders[3].Slot, 1);
    EXPECT_EQ(Gliders[1].Planeador, "ASW28");
    EXPECT_EQ(NumTipos, 2);
    EXPECT_EQ(GliderTypes[1].Nombre, "Kite");
    EXPECT_EQ(GliderTypes[2].Nombre, "ASW28");
    EXPECT_EQ(MiAvion, 2);
    EXPECT_EQ(CameraGlider, 1);
    EXPECT_EQ(PanelType, 0);   // "no_panel"
    EXPECT_EQ(EventoNuevo.upper(), 3);
    EXPECT_EQ(FlexionAlaGlider.upper(), 3);

    order.own = "1";
    ASSERT_FALSE(read(order));
    EXPECT_EQ(Gliders[1].Planeador, "Kite");
    EXPECT_EQ(PanelType, 2);   // a built-in panel folder
    EXPECT_FALSE(SinJugadores);   // alone: the computer pilots fly
    EXPECT_FALSE(SinJugadores);
}

TEST_F(FlightOrderReader, SessionGliderReplacesTheOwnTypeOnlyWhenItExists) {
    testing::OrderText order;
    order.session_glider = "\"ASW28\"";
    ASSERT_FALSE(read(order));
    EXPECT_EQ(Gliders[1].Planeador, "ASW28");
    EXPECT_EQ(MiAvion, 2);
    order.session_glider = "\"Nothing\"";
    ASSERT_FALSE(read(order));
    EXPECT_EQ(Gliders[1].Planeador, "Kite");
}

TEST_F(FlightOrderReader, SensitivitiesAreScaledByTheOwnTypesFactors) {
    folder.write("Vant.ini", "");   // unreadable: the defaults of 1.0 stand
    testing::OrderText order;
    testing::write_program_folder(folder, order);
    folder.write("Aircrafts/Def/Kite.def", "\"Kite.x\",\"\\Panels\\kite\",\"none\"\r\n");
    folder.write("xFiles/aircraft/Kite/plane.cfg", "2 [roll_s]\r\n0 [pitch_s]\r\n0.5 [yaw_s]\r\n");
    Lee_Vuelo();
    EXPECT_EQ(Sensibilidad[1], 2.0f);
    EXPECT_EQ(Sensibilidad[2], 1.0f);
    EXPECT_EQ(Sensibilidad[3], 0.5f);
    EXPECT_EQ(PanelType, 3);   // an x-file panel named by the definition itself: both panels
    EXPECT_EQ(SensibilidadInicial[1], 1.0f);
}

TEST_F(FlightOrderReader, AnUnusableOrderEndsTheProgramWithoutResults) {
    struct Case { const char* what; testing::OrderText order; bool remove_file; std::string damage; };
    testing::OrderText negative_day;
    negative_day.day = "-1";
    testing::OrderText no_pilot;
    no_pilot.own = "0";
    testing::OrderText bad_item;
    bad_item.kind = "\"nine\"";
    const Case cases[] = {{"negative day", negative_day, false, ""},
                          {"own number 0", no_pilot, false, ""},
                          {"wrong type", bad_item, false, ""},
                          {"missing order", {}, true, ""},
                          {"cut short", {}, false, "#2026-06-01 11:00:00#\r\n#FALSE#\r\n1\r\n"}};
    for (const Case& c : cases) {
        reset_records_globals();
        activated.clear();
        testing::write_program_folder(folder, c.order);
        if (c.remove_file) std::filesystem::remove(folder.root() / "Flight.txt");
        if (!c.damage.empty()) folder.write("Flight.txt", c.damage);
        std::filesystem::remove(folder.root() / "Vant.ini");
        bool ended = false;
        try {
            Form_Load();
        } catch (const ProgramEnded&) {
            ended = true;
        }
        EXPECT_TRUE(ended) << c.what;
        // The end still hands the screen back and writes the settings.
        EXPECT_EQ(activated, std::vector<std::string>{"VantMenu"}) << c.what;
        EXPECT_TRUE(folder.exists("Vant.ini")) << c.what;
        EXPECT_FALSE(SimulacionArrancada) << c.what;
        EXPECT_TRUE(device_requests.empty()) << c.what;
    }
    // A negative day ends before the roster is read.
    reset_records_globals();
    testing::write_program_folder(folder, negative_day);
    EXPECT_THROW(Lee_Vuelo(), ProgramEnded);
    EXPECT_EQ(NumGliders, 0);
}

}  // namespace
}  // namespace vant
