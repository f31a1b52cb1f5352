// The flight order written and read back item by item, its copy in the results folder, and
// what the reader does with truncated and malformed files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "records/records.h"
#include "runtime/dates.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

// The tests fill the session globals, turn them into order text with flight_order_text or
// write_flight_order, and read text back through read_flight_order_bytes or read_flight_order,
// checking globals, bytes or files. Others start from a text that is cut short, altered or written
// by hand. The globals outlive a test, so the fixture resets them before and after each one. A
// test that reads back has to clear or change the globals first wherever a leftover value could
// pass for one that was read.
class FlightOrder : public ::testing::Test {
protected:
    void SetUp() override { reset_records_globals(); }
    void TearDown() override { reset_records_globals(); }

    // A club task with two turnpoints and three laps.
    static void set_task_order() {
        // The time of day is set to 16:42:05 on purpose: the order carries 11:00:00 whatever the
        // session holds, and a session already at 11:00 would not show that.
        FechaVuelo = date_serial(2026, 12, 12) + time_serial(16, 42, 5);
        VueloRapido = false;
        DiaCompeticion = 4;
        TipoVuelo = 10;
        MiPiloto = 2;
        NombrePiloto = "Ann";
        ListaPilotos = "Club.txt";
        PlaneadorSesion = "";
        ModoRed = 0;
        ServidorSesion = "192.168.1.5";
        BaseNubes = 1800;
        CeldaNubeX = 2100;
        CeldaNubeZ = 2100;
        VientoX = -3.5f;
        VientoZ = 2.25f;
        NombreEscenario = "Alps";
        NombreClub = "Gliding, Club";
        RamaCarrera = "Clubs";
        NumVueltas = 3;
        NumPuntosRuta = 2;
        // Two turnpoints need indices 0 to 3, one point before them and one after. The order gives
        // x and z for all four, eight lines in all, and leaves y out.
        Ruta.redim(3);
        Ruta[1] = {1000, 0, 2000};
        Ruta[2] = {-1500.5f, 0, 3000};
        Ruta[3] = {10, 0, 20};
        TipoSalida = "Cylinder";
        TipoViraje = "Sector";
        TipoLlegada = "Line";
        RadioSalida = 1000;
        RadioSector = 500;
        RadioCilindro = 300;
        RadioLlegada = 0.5f;
    }
    testing::TempProgramFolder folder;
};

// Written by hand from the item table: one item a line, the wind's two values on one line.
const char kTaskOrder[] =
    "#2026-12-12 11:00:00#\r\n#FALSE#\r\n4\r\n10\r\n2\r\n\"Ann\"\r\n\"Club.txt\"\r\n\"\"\r\n0\r\n"
    "\"192.168.1.5\"\r\n1800\r\n2100\r\n2100\r\n-3.5,2.25\r\n\"Alps\"\r\n\"Gliding, Club\"\r\n"
    "\"Clubs\"\r\n\"3 laps\"\r\n2\r\n0\r\n0\r\n1000\r\n2000\r\n-1500.5\r\n3000\r\n10\r\n20\r\n"
    "\"Cylinder\"\r\n\"Sector\"\r\n\"Line\"\r\n1000\r\n500\r\n300\r\n0.5\r\n";

TEST_F(FlightOrder, WriterFormMatchesTheHandWrittenFile) {
    set_task_order();
    EXPECT_EQ(flight_order_text(false), kTaskOrder);
}

TEST_F(FlightOrder, TaskWithRouteAndLapsReadsBackItemByItem) {
    set_task_order();
    ASSERT_TRUE(write_flight_order("\\Flight.txt", false));
    // Without this reset the checks below, apart from the date, would pass on the values set above
    // even if the reader stored nothing.
    reset_records_globals();
    ASSERT_TRUE(read_flight_order("\\Flight.txt"));
    EXPECT_EQ(FechaVuelo, date_serial(2026, 12, 12) + time_serial(11, 0, 0));
    EXPECT_FALSE(VueloRapido);
    EXPECT_EQ(DiaCompeticion, 4);
    EXPECT_EQ(TipoVuelo, 10);
    EXPECT_EQ(MiPiloto, 2);
    EXPECT_EQ(NombrePiloto, "Ann");
    EXPECT_EQ(ListaPilotos, "Club.txt");
    EXPECT_EQ(PlaneadorSesion, "");
    EXPECT_EQ(ModoRed, 0);
    EXPECT_EQ(ServidorSesion, "192.168.1.5");
    EXPECT_EQ(BaseNubes, 1800.0f);
    EXPECT_EQ(CeldaNubeX, 2100.0f);
    EXPECT_EQ(CeldaNubeZ, 2100.0f);
    EXPECT_EQ(VientoX, -3.5f);
    EXPECT_EQ(VientoZ, 2.25f);
    EXPECT_EQ(NombreEscenario, "Alps");
    EXPECT_EQ(NombreClub, "Gliding, Club");
    EXPECT_EQ(RamaCarrera, "Clubs");
    EXPECT_EQ(NumVueltas, 3);
    EXPECT_EQ(NumPuntosRuta, 2);
    ASSERT_EQ(Ruta.upper(), 3);
    EXPECT_EQ(Ruta[0], (Tipo_Punto{0, 0, 0}));
    EXPECT_EQ(Ruta[1], (Tipo_Punto{1000, 0, 2000}));
    EXPECT_EQ(Ruta[2], (Tipo_Punto{-1500.5f, 0, 3000}));
    EXPECT_EQ(Ruta[3], (Tipo_Punto{10, 0, 20}));
    EXPECT_EQ(TipoSalida, "Cylinder");
    EXPECT_EQ(TipoViraje, "Sector");
    EXPECT_EQ(TipoLlegada, "Line");
    EXPECT_EQ(RadioSalida, 1000.0f);
    EXPECT_EQ(RadioSector, 500.0f);
    EXPECT_EQ(RadioCilindro, 300.0f);
    EXPECT_EQ(RadioLlegada, 0.5f);
}

TEST_F(FlightOrder, TaskWithoutTurnpointsGoesOnWithTheZoneTypes) {
    set_task_order();
    NumVueltas = 0;
    NumPuntosRuta = 0;
    const std::string text = flight_order_text(false);
    // With no laps the lap item reads "Task:", and a count of 0 is followed at once by the zone
    // types, without even the point at index 0.
    EXPECT_NE(text.find("\"Task:\"\r\n0\r\n\"Cylinder\"\r\n"), std::string::npos);
    // The full order has 34 lines; without the eight coordinate lines of points 0 to 3 it has 26.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 26);
    // The route is made larger than the order needs, so the reader has to shrink it to the single
    // point at index 0 and not just leave it alone.
    Ruta.redim(5);
    ASSERT_TRUE(read_flight_order_bytes(text));
    EXPECT_EQ(NumVueltas, 0);
    EXPECT_EQ(Ruta.upper(), 0);
    EXPECT_EQ(Ruta[0], Tipo_Punto{});
    EXPECT_EQ(TipoSalida, "Cylinder");
    EXPECT_EQ(RadioLlegada, 0.5f);
}

TEST_F(FlightOrder, NegativeTurnpointCountWritesNoPoints) {
    set_task_order();
    NumPuntosRuta = -1;
    ASSERT_TRUE(read_flight_order_bytes(flight_order_text(false)));
    // The count comes back as -1 and is not raised to 0. Writer and reader must agree that it
    // brings no points, or the zone types would be taken for coordinates.
    EXPECT_EQ(NumPuntosRuta, -1);
    EXPECT_EQ(Ruta.upper(), 0);
}

TEST_F(FlightOrder, FreeFlightCarriesDayOneAndReFlyWritesTheKindNegativeOnce) {
    set_task_order();
    struct Case { int16_t kind; bool refly; int16_t day; int16_t written; };
    // The session day is 5 throughout: kinds 9 and -9 are written with day 1, while 3 and -3 keep
    // 5. A re-fly turns 3 into -3 but leaves -3 as it is, so the sign is set and not flipped.
    const Case cases[] = {{9, false, 1, 9}, {-9, false, 1, -9}, {9, true, 1, -9},
                          {3, true, 5, -3}, {3, false, 5, 3}, {-3, true, 5, -3}};
    for (const Case& c : cases) {
        TipoVuelo = c.kind;
        DiaCompeticion = 5;
        const std::string text = flight_order_text(c.refly);
        // Zeros here make sure that the day and kind checked below come from the text.
        TipoVuelo = 0;
        DiaCompeticion = 0;
        ASSERT_TRUE(read_flight_order_bytes(text));
        EXPECT_EQ(DiaCompeticion, c.day) << c.kind;
        EXPECT_EQ(TipoVuelo, c.written) << c.kind << (c.refly ? " re-fly" : "");
    }
}

TEST_F(FlightOrder, CopyInTheResultsFolderStaysInsideIt) {
    folder.write("Results/.keep", "");
    set_task_order();
    ASSERT_TRUE(write_flight_order("\\Flight.txt", false));
    EXPECT_EQ(folder.read("Results/AnnFlight.txt"), kTaskOrder);
    EXPECT_EQ(folder.read("Flight.txt"), kTaskOrder);

    for (const char* pilot : {"../../evil", "a\\b", "..", "x/"}) {
        NombrePiloto = pilot;
        ASSERT_TRUE(write_flight_order("\\Flight.txt", false)) << pilot;
    }
    namespace fs = std::filesystem;
    // Taken from Results, "../../evil" would climb two levels and land beside the program folder;
    // the next check covers a climb of one level.
    EXPECT_FALSE(fs::exists(folder.root().parent_path() / "evilFlight.txt"));
    EXPECT_FALSE(fs::exists(folder.root() / "evilFlight.txt"));
    EXPECT_FALSE(fs::exists(folder.root() / "bFlight.txt"));
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(folder.root() / "Results")) {
        if (entry.path().filename() != ".keep") ++copies;
    }
    // Ann's copy and one for each of the four names make five. A name that escaped the folder, or
    // two that fell on the same file, would lower the count.
    EXPECT_EQ(copies, 5);
    EXPECT_TRUE(folder.exists("Results/.._.._evilFlight.txt"));
    EXPECT_TRUE(folder.exists("Results/a_bFlight.txt"));
}

// The copy is secondary: when it has no folder to go to, the order itself is still written and the
// call still reports success.
TEST_F(FlightOrder, MissingResultsFolderStillWritesTheOrder) {
    set_task_order();
    EXPECT_TRUE(write_flight_order("\\Flight.txt", false));
    EXPECT_TRUE(folder.exists("Flight.txt"));
}

TEST_F(FlightOrder, QuickFlightOrderWithLineFeedsOnly) {
    folder.write("QuickFlight.txt",
                 "#2026-07-01 11:00:00#\n#TRUE#\n1\n9\n1\n\"\"\n\"Quick.txt\"\n\"\"\n0\n\"\"\n1800\n2100\n"
                 "2100\n0,0\n\"Alps\"\n\"Quick\"\n\"\"\n\"Task:\"\n0\n\"Cylinder\"\n\"Cylinder\"\n\"Cylinder\"\n"
                 "1000\n500\n500\n1000\n");
    ASSERT_TRUE(read_flight_order("\\QuickFlight.txt"));
    EXPECT_TRUE(VueloRapido);
    EXPECT_EQ(TipoVuelo, 9);
    EXPECT_EQ(ListaPilotos, "Quick.txt");
    // The radius is the last item, so its value shows that the reader kept its place through the
    // empty strings and the bare line feeds.
    EXPECT_EQ(RadioLlegada, 1000.0f);
}

TEST_F(FlightOrder, MissingFileFailsAndLeavesEverything) {
    TipoVuelo = 7;
    EXPECT_FALSE(read_flight_order("\\Flight.txt"));
    EXPECT_EQ(TipoVuelo, 7);
}

TEST_F(FlightOrder, EveryTruncationBeforeTheLastItemFails) {
    set_task_order();
    const std::string text = flight_order_text(false);
    // Searching from size - 3 skips the line end that closes the text and finds the one before it;
    // adding 2 gives the start of the last item. Cuts stop there because part of the last number,
    // such as 0 from 0.5, can still be a number.
    const size_t last_line = text.rfind("\r\n", text.size() - 3) + 2;
    for (size_t cut = 0; cut < last_line; ++cut) {
        EXPECT_FALSE(read_flight_order_bytes(text.substr(0, cut))) << "cut at byte " << cut;
    }
}

TEST_F(FlightOrder, MalformedItemKeepsWhatWasReadBeforeIt) {
    set_task_order();
    std::string text = flight_order_text(false);
    // The day is the third item, so the date before it is already stored when "four" fails, and
    // the kind after it is not reached.
    text.replace(text.find("\r\n4\r\n") + 2, 1, "four");
    reset_records_globals();
    // The text holds kind 10, so a 6 that survives shows that nothing after the bad item was
    // stored.
    TipoVuelo = 6;
    EXPECT_FALSE(read_flight_order_bytes(text));
    EXPECT_EQ(FechaVuelo, date_serial(2026, 12, 12) + time_serial(11, 0, 0));
    EXPECT_EQ(TipoVuelo, 6);
}

TEST_F(FlightOrder, BadCountsFailWithoutCrashing) {
    set_task_order();
    const std::string text = flight_order_text(false);
    const std::string head = text.substr(0, text.find("\"3 laps\""));
    // A lap count beyond 16 bits, and a huge turnpoint count with no points after it.
    EXPECT_FALSE(read_flight_order_bytes(head + "\"99999 laps\"\r\n0\r\n"));
    EXPECT_FALSE(read_flight_order_bytes(head + "\" 3 laps\"\r\n32767\r\n1\r\n2\r\n"));
    // The route is sized before its points are read, to one past the count: 32767 + 1 = 32768,
    // more than a signed 16-bit number holds. It keeps that size after the read fails.
    EXPECT_EQ(Ruta.upper(), 32768);
    EXPECT_FALSE(read_flight_order_bytes(head + "\" 3 laps\"\r\n99999\r\n"));
}

}  // namespace
}  // namespace vant
