/*
 * Runs the end of a flying day through Resultados_Dia and checks what it leaves on disk: the
 * club's binary results, its text report, the pilot's book and the day's snapshot. The fixture
 * supplies a fixed clock, a seeded random source and a temporary folder, and its helpers build
 * gliders, route and track. Glider 1 is the pilot's own, the others are flown by the computer.
 * Some tests call a single stage, such as Puntos_Dia or Escribe_Resultado, directly. The expected
 * points are worked out by hand from round speeds and distances.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/clock/clock.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/binary_record.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

constexpr double kDay = 46368;   // 12 December 2026
// Times are days with a fraction, so at(12, 0) is 46368.5. Expected values come from the same sum,
// which lets the tests compare start times as equal doubles.
double at(int hour, int minute) { return kDay + hour / 24.0 + minute / 1440.0; }

// Result lines of the report are filled with blanks to 80 columns.
std::string padded(std::string text) {
    text.resize(80, ' ');
    return text;
}

class DayResults : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        clock.days = kDay + 0.5;   // the computer's clock: 12:00:00
        clock_source = &clock;
        random_source = &random;
        // The clock stands still by itself. Moving it 20 ms on at each event pump lets a wait that
        // pumps events come to an end.
        set_event_pump_hook([this] { clock.ms += 20; });
        std::filesystem::create_directories(folder.root() / "Results");
        folder.write("PilotBooks/Anna.txt", kBookHeader);
        // Nothing is recorded for a day without this snapshot, so the other tests depend on it
        // being here.
        folder.write("Results/Anna.dat", "snapshot");
        set_types();
        NombrePiloto = "Anna";
        NombreClub = "Soaring Club North";
        FechaVuelo = at(11, 0);
        MiPiloto = 1;
    }
    // The hook and both sources point into the fixture, so they must be cleared before its members
    // are destroyed.
    void TearDown() override {
        set_event_pump_hook(nullptr);
        clock_source = nullptr;
        random_source = nullptr;
    }

    // No type belongs to the Open Class, so that class stays empty in the contest day. The 25 m/s
    // is the V0 of the worked points.
    static void set_types() {
        NumTipos = 2;
        GliderTypes.redim(2);
        GliderTypes[1].Clase = "Standard Class";
        GliderTypes[2].Clase = "15 m Class";
        for (int t = 1; t <= 2; ++t) {
            GliderTypes[t].VelTravesia = 25;
            GliderTypes[t].VelCrucero = 35;
            GliderTypes[t].FinezaMaxima = 40;
        }
    }

    // The first glider added becomes the own one, and all start on the ground. Callers finish
    // filling in the returned reference before they add another glider, because growing the table
    // may move its records.
    static Glider& add_glider(int16_t type, const std::string& pilot) {
        ++NumGliders;
        Gliders.redim_preserve(NumGliders);
        Glider& g = Gliders[NumGliders];
        g.Slot = NumGliders;
        g.Tipo = type;
        g.Piloto = pilot;
        g.Planeador = "LS8";
        g.NumPuntos = 2;
        g.PorOrdenador = NumGliders == 1 ? 0 : -1;
        g.EnTierra = -1;
        return g;
    }

    // Task point 3 lies one beyond NumPuntos, which together with the finished flag describes a
    // completed task.
    static Glider& finisher(int16_t type, const std::string& pilot, double start, double finish) {
        Glider& g = add_glider(type, pilot);
        g.PuntoTarea = 3;
        g.TareaTerminada = -1;
        g.HoraSalida = start;
        g.HoraLlegada = finish;
        return g;
    }

    // The flight stops on the way to point 2, so the distance has to be given here, and the last
    // flying time takes the place of an arrival.
    static Glider& landed_out(int16_t type, const std::string& pilot, float distance_m) {
        Glider& g = add_glider(type, pilot);
        g.PuntoTarea = 2;
        g.DistanciaRecorrida = distance_m;
        g.HoraSalida = at(12, 5);
        g.HoraUltimoVuelo = at(13, 30);
        return g;
    }

    // A 200 km task: (0, 0) to (60 km, 80 km) and back; the leg from the take-off is empty.
    static void set_route() {
        NumPuntosRuta = 2;
        Ruta.redim(3);
        // The points on either side stay at the origin, so both legs measure sqrt(60² + 80²) = 100
        // km.
        Ruta[2] = {60000, 0, 80000};
    }

    // The peak is the middle point, so neither end of the track gives the right gain. Over an
    // airfield at 100 m, a peak of 450 is a gain of 350, while the last point would give 50.
    static void set_track(float highest) {
        NumTraza = 3;
        Traza.redim(3);
        Traza[1].y = 300;
        Traza[2].y = highest;
        Traza[3].y = 150;
    }

    // The contest day worked by hand in this file: four Standard and 15 m gliders.
    static void set_contest_day() {
        TipoVuelo = 10;
        DiaCompeticion = 2;
        EstadoSalida = 98;
        set_route();
        set_track(900);
        // Over 200 km Anna needs 2 h (100 km/h), Bo 2 h 40 min (75 km/h, ratio 0.75) and Dora 3 h
        // (67 km/h). All three are above two thirds of V0, 60 km/h. Cy covers 0.75 of the task and
        // Eve 0.25.
        Glider& own = finisher(1, "Anna", at(12, 0), at(14, 0));
        own.Matricula = "D-1234";
        own.Pais = "Sweden";
        own.HoraLanzamiento = at(11, 55);
        own.HoraUltimoVuelo = at(14, 5);
        finisher(1, "Bo", at(12, 10), at(14, 50));
        landed_out(1, "Cy", 150000);
        finisher(2, "Dora", at(12, 0), at(15, 0));
        landed_out(2, "Eve", 50000);
    }

    // Records are 179 bytes long and numbered from 1, so record 7 starts at byte 6 x 179 = 1074.
    // The file is read again for each call and therefore shows the latest run. A record cut short
    // fails the ok() check, while a start beyond the end makes substr throw.
    Tipo_Resultado record(int32_t number) const {
        const std::string file = folder.read("Results/Soaring Club North.dat");
        Tipo_Resultado r;
        BinaryReader in(std::string_view(file).substr(static_cast<size_t>(number - 1) * 179, 179));
        in.get(r);
        EXPECT_TRUE(in.ok()) << "record " << number;
        return r;
    }

    // The second line is the pilot's level and the fourth a date; a passed training task rewrites
    // both. Flight entries follow the header.
    static constexpr const char* kBookHeader = "\"Anna\"\r\n1\r\n0\r\n#2026-12-01#\r\n";
    static constexpr const char* kOldEntry =
        "#2026-12-01 10:00:00#,\"ASK21\",\"D-0001\",\"Soaring\",#2026-12-01 10:05:00#,#2026-12-01 10:30:00#,\"Training\"\r\n";

    testing::TempProgramFolder folder;
    FixedClock clock;
    SeededRandom random;
};

// Puntos_Dia on the worked example: Do = 300 km, V0 = 25 m/s and a 300 km task give Pm = 1000;
// 10 pilots, 8 beyond 100 km, 5 finishers at 2/3 V0 or more: factor 1.0. By hand, with
// Pd = (1 - 2/3 x 1/2) d 1000 and Pv = 1000 (r - 2/3):
TEST_F(DayResults, DayPointsOfTheWorkedExample) {
    struct Case { float speed; float distance_km; bool finished; int16_t want; };
    // For 24 m/s the ratio is 0.96, so 666.7 + 1000 x (0.96 - 0.6667) = 960. For 250 km without a
    // finish, 250 / 300 x 666.7 = 555.6, rounded to 556.
    const Case cases[] = {{25, 300, true, 1000}, {24, 300, true, 960}, {22, 300, true, 880}, {20, 300, true, 800},
                          {17, 300, true, 680},  {0, 250, false, 556}, {0, 150, false, 333}, {0, 120, false, 267},
                          {0, 80, false, 178},   {0, 50, false, 111}};
    for (const Case& c : cases) {
        Glider& g = add_glider(1, "P");
        g.VelocidadTarea = c.speed;
        g.DistanciaRecorrida = c.distance_km * 1000;
        g.TareaTerminada = c.finished ? -1 : 0;
    }
    DistanciaTarea = 300000;
    Puntos_Dia("Standard Class");
    EXPECT_FLOAT_EQ(PuntosMaximos, 1000);
    // 1.25 x 8 / 10, the share of pilots beyond 100 km.
    EXPECT_FLOAT_EQ(FactorDia, 1.0f);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Gliders[i + 1].Puntos, cases[i].want) << "glider " << i + 1;
}

TEST_F(DayResults, AContestDayWritesPointsRecordsReportAndPilotBook) {
    set_contest_day();
    Resultados_Dia();

    // Header: 200 km for each class; the Open Class had nobody and keeps the 15 m factor 1.25 x 1/2.
    const Tipo_Resultado header = record(1);
    EXPECT_EQ(header.Dia, 2);
    EXPECT_EQ(header.NumPilotos, 5);
    EXPECT_EQ(header.PilotoPropio, 1);
    EXPECT_DOUBLE_EQ(header.Fecha, at(11, 0));
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(header.Distancia[k], 200000) << k;
    // The smallest of 1000, the distance term and the time term counts. Standard has 750 and 600,
    // so 600; the 15 m class has 750 and 400 x 3 - 200 = 1000, so 750; the Open Class has no
    // finisher and keeps 1000.
    EXPECT_FLOAT_EQ(header.PuntosMax[0], 600);    // 400 x 2 h best time - 200
    EXPECT_FLOAT_EQ(header.PuntosMax[1], 750);    // 5 x 200 km - 250
    EXPECT_FLOAT_EQ(header.PuntosMax[2], 1000);
    // All three Standard pilots passed 100 km, so 1.25 x 3 / 3 is cut to 1. In the 15 m class one
    // of two did.
    EXPECT_FLOAT_EQ(header.Factor[0], 1.0f);
    EXPECT_FLOAT_EQ(header.Factor[1], 0.625f);
    EXPECT_FLOAT_EQ(header.Factor[2], 0.625f);
    // The header has no pilot, and its name field holds zero bytes; the glider records fill theirs
    // with blanks.
    EXPECT_EQ(header.Piloto.text, std::string(20, '\0'));

    // Day 2 of 5 gliders: glider i in record 6 + i. Points by hand:
    // Standard (share 2/3): Anna 333.3 + 266.7, Bo at r = 0.75: 333.3 + 66.7, Cy 0.75 x 333.3;
    // 15 m (share 1/2, factor 0.625): Dora (500 + 250) x 0.625, Eve 0.25 x 500 x 0.625.
    const int16_t want_points[] = {600, 400, 250, 469, 78};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(record(6 + i).Puntos, want_points[i - 1]) << "glider " << i;
    const Tipo_Resultado anna = record(7);
    EXPECT_EQ(anna.Slot, 1);
    EXPECT_EQ(anna.Dia, 2);
    // Text is filled up to the width of its field: 10 characters here, 20 for the country and 15
    // for the class.
    EXPECT_EQ(anna.Matricula.text, "D-1234    ");
    EXPECT_EQ(anna.Pais.text, "Sweden" + std::string(14, ' '));
    EXPECT_EQ(anna.Clase.text, "Standard Class ");
    EXPECT_FLOAT_EQ(anna.Km, 200);
    EXPECT_NEAR(anna.Kmh, 100, 1e-3);
    // The task time is a fraction of a day too, here two hours.
    EXPECT_NEAR(anna.Tiempo, 2 / 24.0, 1e-9);
    EXPECT_DOUBLE_EQ(anna.Salida, at(12, 0));
    EXPECT_EQ(record(9).Tiempo, 0);   // Cy did not finish
    // One header and two blocks of five. The block of day 1 takes up its space although that day
    // was not flown here.
    EXPECT_EQ(folder.read("Results/Soaring Club North.dat").size(), 11u * 179);

    const std::string report = folder.read("Results/Soaring Club North.txt");
    const std::string want_report = "Day 2\r\n" + padded("  Standard Class:  " "Anna  won with 600") + "\r\n" +
                                    padded("  15 m Class:      " "Dora  won with 469") + "\r\n" +
                                    padded("  Open Class:      " "  no winner") + "\r\n" +
                                    "        Player order 1   (Standard Class)\r\n\r\n";
    EXPECT_EQ(report, want_report);

    // The entry opens with the computer's clock, 12:00, not with the flight date of 11:00. The
    // club is shortened to its first word. A contest leaves the level and date in the header as
    // they were.
    EXPECT_EQ(folder.read("PilotBooks/Anna.txt"),
              std::string(kBookHeader) +
                  "#2026-12-12 12:00:00#,\"LS8\",\"D-1234\",\"Soaring\",#2026-12-12 11:55:00#,#2026-12-12 14:05:00#,"
                  "\"FAI Triangle Competition\"\r\n");
}

TEST_F(DayResults, ADayFlownAgainOverwritesItsBlockAndTheReportGrows) {
    set_contest_day();
    Resultados_Dia();
    const std::string first = folder.read("Results/Soaring Club North.txt");
    // The same day maps to the same record numbers, so the binary file keeps its size, while the
    // text report is appended to.
    Resultados_Dia();
    EXPECT_EQ(folder.read("Results/Soaring Club North.dat").size(), 11u * 179);
    EXPECT_EQ(record(1).Dia, 2);
    EXPECT_EQ(folder.read("Results/Soaring Club North.txt"), first + first);
}

TEST_F(DayResults, AnsweringNoWhileAirborneMarksTheDayNotDone) {
    set_contest_day();
    Resultados_Dia();   // the file exists now, with day 2
    DiaCompeticion = 3;
    Gliders[1].EnTierra = 0;
    EstadoSalida = 97;
    const std::string book = folder.read("PilotBooks/Anna.txt");
    const std::string report = folder.read("Results/Soaring Club North.txt");
    Resultados_Dia();
    // The header alone steps back to the last day done. A block for day 3 would have made the file
    // 1 + 3 x 5 = 16 records long.
    EXPECT_EQ(record(1).Dia, 2);   // day 3 - 1
    EXPECT_EQ(folder.read("Results/Soaring Club North.dat").size(), 11u * 179);
    EXPECT_EQ(folder.read("PilotBooks/Anna.txt"), book);
    EXPECT_EQ(folder.read("Results/Soaring Club North.txt"), report);
}

// The two conditions are tried one after the other. The quick flight flag is cleared before the
// snapshot is removed, so the second call is stopped by the missing snapshot.
TEST_F(DayResults, NothingIsWrittenForAQuickFlightOrWithoutASnapshot) {
    set_contest_day();
    VueloRapido = true;
    Resultados_Dia();
    VueloRapido = false;
    std::filesystem::remove(folder.root() / "Results" / "Anna.dat");
    Resultados_Dia();
    EXPECT_FALSE(folder.exists("Results/Soaring Club North.dat"));
    EXPECT_FALSE(folder.exists("Results/Soaring Club North.txt"));
    EXPECT_EQ(folder.read("PilotBooks/Anna.txt"), kBookHeader);
}

// The snapshot has to survive as well as the book.
TEST_F(DayResults, AFreeFlightEndedInTheAirWritesNothing) {
    TipoVuelo = 9;
    set_track(900);
    add_glider(1, "Anna").EnTierra = 0;
    Resultados_Dia();
    EXPECT_EQ(folder.read("PilotBooks/Anna.txt"), kBookHeader);
    EXPECT_TRUE(folder.exists("Results/Anna.dat"));
}

TEST_F(DayResults, AGliderOfUnknownTypeStopsTheScoring) {
    set_contest_day();
    // The type table ends at 2. The type has to be checked before anything is written, as neither
    // results file may appear.
    Gliders[3].Tipo = 9;
    Resultados_Dia();
    EXPECT_FALSE(folder.exists("Results/Soaring Club North.dat"));
    EXPECT_FALSE(folder.exists("Results/Soaring Club North.txt"));
}

TEST_F(DayResults, APassedTrainingTaskRaisesTheLevelAndDropsTheSnapshot) {
    folder.write("PilotBooks/Anna.txt", std::string(kBookHeader) + kOldEntry);
    TipoVuelo = 2;
    DiaCompeticion = 1;
    NumBases = 1;
    Bases.redim(0);
    Bases[0].position = {0, 100, 0};
    set_track(450);   // 350 m above the airfield: just enough
    Glider& own = add_glider(1, "Anna");
    own.Matricula = "D-1234";
    own.HoraLanzamiento = at(11, 55);
    own.HoraUltimoVuelo = at(12, 40);
    Resultados_Dia();
    // The flight kind is 2 and the book started at level 1.
    EXPECT_EQ(NivelPiloto, 2);
    // The header takes the flight date, 11:00, while the new entry carries the clock's 12:00. The
    // older entry must come through the rewrite unchanged and stay ahead of the new one.
    EXPECT_EQ(folder.read("PilotBooks/Anna.txt"),
              std::string("\"Anna\"\r\n2\r\n0\r\n#2026-12-12 11:00:00#\r\n") + kOldEntry +
                  "#2026-12-12 12:00:00#,\"LS8\",\"D-1234\",\"Soaring\",#2026-12-12 11:55:00#,#2026-12-12 12:40:00#,"
                  "\"Training\"\r\n");
    EXPECT_FALSE(folder.exists("Results/Anna.dat"));
    EXPECT_FALSE(folder.exists("PilotBooks/Anna.tmp"));
}

TEST_F(DayResults, AFlightWithoutAPilotNameWritesNoBook) {
    // "_" stands in file names for the empty name, and may be a pilot of its own.
    NombrePiloto = "";
    folder.write("PilotBooks/_.txt", kBookHeader);
    const struct {
        const char* what;
        int16_t kind;
        float height;   // of the track's last point: 450 passes the task
    } cases[] = {{"passed task", 2, 450}, {"failed task", 2, 449}, {"free flight landed", 9, 450}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written again for each case, because a passed task deletes the snapshot and the next
        // case would then stop early.
        folder.write("Results/_.dat", "snapshot");
        TipoVuelo = c.kind;
        NumBases = 1;
        Bases.redim(0);
        Bases[0].position = {0, 100, 0};
        set_track(c.height);
        // Starting from 0 makes the glider added next number 1, the own one.
        NumGliders = 0;
        add_glider(1, "");
        Resultados_Dia();
        EXPECT_EQ(folder.read("PilotBooks/_.txt"), kBookHeader);
        EXPECT_EQ(folder.read("PilotBooks/Anna.txt"), kBookHeader);
    }
}

// A peak of 449 is a gain of 349 m, one short of the limit. The flight is still entered in the
// book, but the header above it stays the same.
TEST_F(DayResults, AFailedTrainingTaskKeepsLevelAndSnapshot) {
    TipoVuelo = 2;
    NumBases = 1;
    Bases.redim(0);
    Bases[0].position = {0, 100, 0};
    set_track(449);
    add_glider(1, "Anna");
    Resultados_Dia();
    EXPECT_EQ(NivelPiloto, 0);
    EXPECT_TRUE(folder.exists("Results/Anna.dat"));
    const std::string book = folder.read("PilotBooks/Anna.txt");
    EXPECT_EQ(book.substr(0, std::string(kBookHeader).size()), kBookHeader);
    EXPECT_NE(book.find("\"Failed training\"\r\n"), std::string::npos);
}

// A pilot shot down loses one point: Bo goes from 0 to -1 and Cy from 3 to 2, while Anna keeps her
// 3. With no laps set, the header still gives the length of one lap.
TEST_F(DayResults, DogfightRecordsKillsAndShotDownPilots) {
    TipoVuelo = 20;
    DiaCompeticion = 1;
    NumVueltas = 0;
    NumPuntosRuta = 4;
    Ruta.redim(5);
    Ruta[2] = {0, 0, 0};
    Ruta[3] = {3000, 0, 4000};   // lap: there and back, 10 km
    set_track(500);
    add_glider(1, "Anna").Puntos = 3;
    Glider& down = add_glider(1, "Bo");
    down.Estrellado = -1;
    Glider& ace = add_glider(1, "Cy");
    ace.Estrellado = -1;
    ace.Puntos = 3;
    Resultados_Dia();
    EXPECT_EQ(record(3).Puntos, -1);
    EXPECT_EQ(record(4).Puntos, 2);
    EXPECT_EQ(record(2).Puntos, 3);
    EXPECT_FLOAT_EQ(record(1).Distancia[0], 10000);
    EXPECT_EQ(folder.read("Results/Soaring Club North.txt"), "Day 1\r\n        Enemies 3\r\n\r\n");
    EXPECT_NE(folder.read("PilotBooks/Anna.txt").find("\"WW1 Dogfighting\""), std::string::npos);
}

// The lap is 2 x sqrt(1800² + 2400²) = 6000 m, so two laps make 12000 m. Bo's points are his speed
// in m/s. Anna has flown one lap of the two and gets 0, as does Cy, who crashed.
TEST_F(DayResults, LapRaceGivesSpeedPointsButNoneToTheUnfinishedOwnGlider) {
    TipoVuelo = 3;
    DiaCompeticion = 1;
    NumVueltas = 2;
    NumPuntosRuta = 4;
    Ruta.redim(5);
    Ruta[3] = {1800, 0, 2400};   // lap 6000 m
    set_track(500);
    Glider& own = add_glider(1, "Anna");
    own.Vueltas = 1;
    own.HoraSalida = at(12, 0);
    own.HoraUltimoVuelo = at(12, 5);
    finisher(1, "Bo", at(12, 0), at(12, 10));   // 12 km in 600 s: 20 m/s
    add_glider(1, "Cy").Estrellado = -1;
    Resultados_Dia();
    EXPECT_EQ(record(2).Puntos, 0);
    EXPECT_EQ(record(3).Puntos, 20);
    EXPECT_EQ(record(4).Puntos, 0);
    EXPECT_FLOAT_EQ(record(1).Distancia[0], 12000);
    EXPECT_EQ(folder.read("Results/Soaring Club North.txt"),
              "Day 1\r\n" + padded("Bo  won with 20") + "\r\n        Player order 3\r\n\r\n");
}

// Record numbers by hand: (day - 1) x gliders + 1 + glider.
TEST(ResultRecordNumber, ComputedIn32Bits) {
    struct Case { int32_t day, gliders, glider, want; };
    // The largest case is (400 - 1) x 100 + 1 + 100 = 40001, past the 32767 that 16 bits can hold.
    const Case cases[] = {{3, 6, 1, 14}, {1, 4, 1, 2}, {1, 4, 4, 5}, {330, 100, 1, 32902}, {400, 100, 100, 40001}};
    for (const Case& c : cases) EXPECT_EQ(result_record_number(c.day, c.gliders, c.glider), c.want);
}

TEST_F(DayResults, RecordsBeyondSixteenBitsAreWritten) {
    DiaCompeticion = 330;
    for (int i = 0; i < 100; ++i) add_glider(1, "P" + std::to_string(i)).Puntos = static_cast<int16_t>(i);
    // Called directly, without the scoring, so the points set above reach the file as they are.
    // Pilot P0 is glider 1 in record 32902, and P99 with 99 points is glider 100 in record 33001.
    ASSERT_TRUE(Escribe_Resultado());
    EXPECT_EQ(record(32902).Piloto.text, "P0" + std::string(18, ' '));
    EXPECT_EQ(record(33001).Puntos, 99);
}

TEST_F(DayResults, NamesUsedInFileNamesStayInTheirFolders) {
    set_contest_day();
    NombreClub = "../../Evil Club";
    NombrePiloto = "../Anna";
    // Snapshot and book are prepared under the converted names, where each slash has become "_"
    // and the dots stay. Without the snapshot nothing would be written and the test would prove
    // nothing.
    folder.write("Results/.._Anna.dat", "snapshot");
    folder.write("PilotBooks/.._Anna.txt", kBookHeader);
    Resultados_Dia();
    EXPECT_TRUE(folder.exists("Results/.._.._Evil Club.dat"));
    EXPECT_TRUE(folder.exists("Results/.._.._Evil Club.txt"));
    // From Results, the unconverted club name would lead two levels up, into the folder above the
    // program's root.
    EXPECT_FALSE(std::filesystem::exists(folder.root().parent_path() / "Evil Club.dat"));
    // The book names the club up to its first blank, as it stands.
    EXPECT_NE(folder.read("PilotBooks/.._Anna.txt").find(",\"../../Evil\","), std::string::npos);
}

}  // namespace
}  // namespace vant
