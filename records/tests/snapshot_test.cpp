/*
 * Checks how a flight session is saved to disk and resumed, and how the separate track of a
 * competition day is written, read and deleted. The state under test lives in globals, so the
 * fixture resets them and fills in one small session before a test body runs. Most round trips
 * save with Guarda_Sesion, clear or change the globals, read back with Lee_Sesion_Guardada and
 * compare with copies. A byte string assembled by hand pins the layout itself and is also the raw
 * material for cut and damaged input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "records/records.h"
#include "runtime/binary_record.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class Snapshot : public ::testing::Test {
protected:
    // GoogleTest runs this before each test body. The reset has to come before set_session, which
    // fills the same globals.
    void SetUp() override {
        reset_records_globals();
        std::filesystem::create_directories(folder.root() / "Results");
        std::filesystem::create_directories(folder.root() / "Aircrafts" / "Panels");
        set_session();
    }

    // Two gliders, one airfield with queues of unequal lengths, one task point, three fixes.
    static void set_session() {
        NombrePiloto = "Anna";
        NombreClub = "Club";
        DiaCompeticion = 3;
        FechaVuelo = 46368.5;
        TipoVuelo = 10;
        NombreEscenario = "Alps";
        NumGliders = 2;
        Gliders.redim(2);
        Gliders[1].Slot = 1;
        Gliders[1].Tipo = 1;
        Gliders[1].Planeador = "LS8";
        Gliders[1].Piloto = "Anna";
        Gliders[1].Posicion = {100, 900, 200};
        Gliders[2].Slot = 2;
        Gliders[2].Tipo = 1;
        Gliders[2].Planeador = "LS8";
        Gliders[2].Piloto = "Bo Kowalski";
        Gliders[2].Matricula = "D-1234";
        Gliders[2].Danos = 0x05;
        Gliders[2].Posicion = {-5, 1200, 7};
        NumBases = 1;
        Bases.redim(0);
        Bases[0].name = "Home";
        Bases[0].position = {2000, 100, 3000};
        Bases[0].launch_queue = {1, {2, 0, 0}};
        Bases[0].tow_line = {1, {5}};
        NumRemolcadores.redim(0);
        NumRemolcadores[0] = 2;
        NumPuntosRuta = 1;
        // One task point takes route entries 0 to 2 and passes 1 to 2. The snapshot stores both
        // ranges, so a change to NumPuntosRuta must keep these bounds in step.
        Ruta.redim(2);
        Ruta[0] = {1, 2, 3};
        Ruta[1] = {4, 5, 6};
        Ruta[2] = {7, 8, 9};
        PasoRuta.redim(2);
        PasoRuta[1] = 2;
        PasoRuta[2] = 0;
        // Three is the shortest track that gets a snapshot; with two fixes Guarda_Sesion writes
        // none.
        NumTraza = 3;
        Traza.redim(3);
        for (int32_t t = 1; t <= 3; ++t) Traza[t] = Tipo_Traza{100.0f * t, 500.0f + t, -50.0f * t, 46368.5 + t / 1440.0, 1};
    }

    // The snapshot's first items written byte by byte, the records after them through the
    // record writer, in the order of the format.
    static std::string hand_built_snapshot() {
        // The lengths are passed explicitly because the literals hold zero bytes, at which a plain
        // string constructor would stop; here it would give an empty string.
        std::string bytes("\x00\x00\x00\x00\x10\xa4\xe6\x40", 8);   // 46368.5 as a 64-bit float
        bytes += std::string("\x0a\x00", 2);                          // flight kind 10
        bytes += std::string("\x02\x00", 2);                          // 2 gliders
        bytes += std::string("\x01\x00", 2);                          // 1 airfield
        bytes += std::string("\x02\x00", 2);                          // its 2 tow planes
        // The literal is split after \x00 because a hex escape takes in every hex digit that
        // follows, and A is one: \x00A would be a single character of value 10. The length is 2
        // bytes of character count plus 4 x 2 of text.
        bytes += std::string("\x04\x00" "A\x00" "l\x00" "p\x00" "s\x00", 10);   // "Alps", a code per character
        bytes += std::string("\x03\x00\x00\x00", 4);                  // 3 fixes
        bytes += std::string("\x01\x00", 2);                          // 1 task point
        BinaryWriter records;
        records.put(Gliders[1]);
        records.put(Gliders[2]);
        records.put(Bases[0]);
        for (int32_t i = 0; i <= 2; ++i) records.put(Ruta[i]);
        records.put(PasoRuta[1]);
        records.put(PasoRuta[2]);
        for (int32_t t = 1; t <= 3; ++t) records.put(Traza[t]);
        return bytes + records.bytes();
    }

    testing::TempProgramFolder folder;
};

// Glider strings cost one byte a character on top of the fixed 764: LS8, Bo Kowalski and D-1234
// add 3 + 11 + 6. An airfield without queues still spends 2 bytes on each of the two; a filled
// queue adds 8 bytes and 2 for each entry.
TEST_F(Snapshot, RecordSizesFollowTheFormat) {
    EXPECT_EQ(record_size(Glider{}), 764u);
    EXPECT_EQ(record_size(Gliders[2]), 764u + 3 + 11 + 6);
    EXPECT_EQ(record_size(BaseDef{}), 2u + 214 + 2 + 2);
    // Name 4; launch queue: 2 + 4 + 4 + 3 x 2; tow line: 2 + 4 + 4 + 2.
    EXPECT_EQ(record_size(Bases[0]), 2u + 4 + 214 + 16 + 12);
    EXPECT_EQ(record_size(Tipo_Traza{}), 22u);
    EXPECT_EQ(record_size(Tipo_Cliente{}), 28u + 8);
}

TEST_F(Snapshot, WrittenSnapshotMatchesTheHandBuiltFile) {
    ASSERT_TRUE(Guarda_Sesion(false));
    EXPECT_EQ(folder.read("Results/Anna.dat"), hand_built_snapshot());
    EXPECT_TRUE(folder.exists("Aircrafts/Panels/LS8.sit"));
    EXPECT_FALSE(folder.exists("Results/Club.3"));   // no extras
}

TEST_F(Snapshot, SnapshotReadsBackEqual) {
    ASSERT_TRUE(Guarda_Sesion(false));
    // Copies are taken before the reset, so the comparison is with what was saved.
    const auto gliders = Gliders;
    const auto bases = Bases;
    const auto route = Ruta;
    const auto track = Traza;
    reset_records_globals();
    // The reader finds the file by the pilot's name, so this global has to be put back before
    // reading.
    NombrePiloto = "Anna";
    ASSERT_TRUE(Lee_Sesion_Guardada());
    EXPECT_EQ(FechaVuelo, 46368.5);
    EXPECT_EQ(TipoVuelo, 10);
    EXPECT_EQ(NombreEscenario, "Alps");
    ASSERT_EQ(NumGliders, 2);
    EXPECT_EQ(Gliders[1], gliders[1]);
    EXPECT_EQ(Gliders[2], gliders[2]);
    ASSERT_EQ(NumBases, 1);
    EXPECT_EQ(Bases[0], bases[0]);
    EXPECT_EQ(NumRemolcadores[0], 2);
    ASSERT_EQ(NumPuntosRuta, 1);
    for (int32_t i = 0; i <= 2; ++i) EXPECT_EQ(Ruta[i], route[i]);
    EXPECT_EQ(PasoRuta[1], 2);
    ASSERT_EQ(NumTraza, 3);
    EXPECT_EQ(CapacidadTraza, 3);
    for (int32_t t = 1; t <= 3; ++t) EXPECT_EQ(Traza[t], track[t]);
}

TEST_F(Snapshot, ExtrasWriteTheDayTrackAndThePeers) {
    ModoRed = 1;
    NumClientes = 1;
    Clientes.redim(1);
    Clientes[1].pilot = "Bo";
    ASSERT_TRUE(Guarda_Sesion(true));
    EXPECT_TRUE(folder.exists("Results/Club.3"));
    EXPECT_TRUE(folder.exists("Results/IPs.dat"));
    EXPECT_TRUE(folder.exists("Vant.ips"));
}

TEST_F(Snapshot, TwoFixesDeleteTheOldSnapshotAndWriteNone) {
    folder.write("Results/Anna.dat", "old");
    // Below three fixes the save still returns true and still writes the .sit file, but the
    // earlier snapshot is removed, so no stale session is left to resume.
    NumTraza = 2;
    ASSERT_TRUE(Guarda_Sesion(true));
    EXPECT_FALSE(folder.exists("Results/Anna.dat"));
    EXPECT_FALSE(folder.exists("Results/Club.3"));
    EXPECT_TRUE(folder.exists("Aircrafts/Panels/LS8.sit"));
}

TEST_F(Snapshot, ASingleGliderTouchesNothing) {
    folder.write("Results/Anna.dat", "old");
    NumGliders = 1;
    // The result is left unchecked; what counts is that with one glider the old snapshot stays,
    // unlike the case of too few fixes.
    Guarda_Sesion(true);
    EXPECT_EQ(folder.read("Results/Anna.dat"), "old");
    EXPECT_FALSE(folder.exists("Aircrafts/Panels/LS8.sit"));
}

TEST_F(Snapshot, AMissingOrShortSnapshotLeavesNoGliders) {
    const std::string whole = hand_built_snapshot();
    // The items before the first glider take 32 bytes, so length 0 is an empty file and 37 already
    // cuts into glider 1; further steps cut through later records.
    for (size_t length = 0; length < whole.size(); length += 37) {
        // Needed in each round: the failed read before it left NumGliders at 0, and the check
        // below would then pass without the reader doing anything.
        set_session();
        folder.write("Results/Anna.dat", whole.substr(0, length));
        EXPECT_FALSE(Lee_Sesion_Guardada()) << length;
        EXPECT_EQ(NumGliders, 0) << length;
        EXPECT_EQ(NombreEscenario, "Alps") << length;   // nothing else was taken from the file
    }
    std::filesystem::remove(folder.root() / "Results" / "Anna.dat");
    set_session();
    EXPECT_FALSE(Lee_Sesion_Guardada());
    EXPECT_EQ(NumGliders, 0);
}

TEST_F(Snapshot, CountsBeyondTheFileAreRefused) {
    std::string bytes = hand_built_snapshot();
    // Byte 11 is the high half of the glider count, after 8 bytes of date, 2 of flight kind and
    // the low half 0x02: 0x0f02 = 3842. That is under the session's limit of 4000, so the refusal
    // has to come from comparing the count with the file's size.
    bytes[11] = '\x0f';   // 3842 gliders of at least 764 bytes each
    folder.write("Results/Anna.dat", bytes);
    EXPECT_FALSE(Lee_Sesion_Guardada());
    EXPECT_EQ(NumGliders, 0);
}

// A session flies 4000 players at most; a snapshot of more (an older program's) is not resumed.
TEST_F(Snapshot, SnapshotsOfMorePlayersThanASessionFliesAreRefused) {
    struct Case { int16_t gliders; bool resumed; };
    for (const Case c : {Case{4000, true}, Case{4001, false}}) {
        set_session();
        NumGliders = c.gliders;
        Gliders.redim_preserve(c.gliders);
        for (int32_t i = 3; i <= c.gliders; ++i) Gliders[i] = Gliders[2];
        // Saving 4001 gliders succeeds; the limit is applied by the reader.
        ASSERT_TRUE(Guarda_Sesion(false));
        reset_records_globals();
        NombrePiloto = "Anna";
        EXPECT_EQ(Lee_Sesion_Guardada(), c.resumed) << c.gliders;
        EXPECT_EQ(NumGliders, c.resumed ? c.gliders : 0) << c.gliders;
    }
}

TEST_F(Snapshot, DamagedGlidersStillFlyingGetTheirTrails) {
    NumGliders = 3;
    Gliders.redim_preserve(3);
    Gliders[3] = Gliders[2];
    Gliders[3].Terminado = -1;   // finished: no trail
    ASSERT_TRUE(Guarda_Sesion(false));
    std::vector<int16_t> first, second;
    flight_core_services.anade_estela = [&](int16_t& i, int16_t&, float&, float&, float&) { first.push_back(i); };
    flight_core_services.anade_estela2 = [&](int16_t& i, float&, float&, float&) { second.push_back(i); };
    ASSERT_TRUE(Lee_Sesion_Guardada());
    // Glider 1 is undamaged and glider 3 has finished, which leaves one call to each service, for
    // glider 2.
    EXPECT_EQ(first, std::vector<int16_t>{2});
    EXPECT_EQ(second, std::vector<int16_t>{2});
}

TEST_F(Snapshot, WithoutTaskPointsTheRouteKeepsItsContents) {
    NumPuntosRuta = 0;
    ASSERT_TRUE(Guarda_Sesion(false));
    // Changed after the save, so a reader that refilled or cleared the route would lose these
    // values.
    Ruta[1] = {40, 50, 60};
    ASSERT_TRUE(Lee_Sesion_Guardada());
    EXPECT_EQ(NumPuntosRuta, 0);
    EXPECT_EQ(Ruta[1], (Tipo_Punto{40, 50, 60}));
}

TEST_F(Snapshot, DayTrackRoundTripsAndMovesTheCamera) {
    ASSERT_TRUE(Escribe_Traza_Dia());
    // 2 + 2 x 4 for the passes, 4 + 3 x 22 for the track.
    EXPECT_EQ(folder.read("Results/Club.3").size(), 2u + 8 + 4 + 66);
    const auto track = Traza;
    NumTraza = 0;
    Traza.clear();
    ASSERT_TRUE(Lee_Traza_Dia(3));
    ASSERT_EQ(NumTraza, 3);
    EXPECT_EQ(Traza[3], track[3]);
    EXPECT_EQ(PasoRuta[1], 2);
    // The camera goes to the last fix: x = 100 x 3 and z = -50 x 3.
    EXPECT_FLOAT_EQ(PosicionCamara.x, 300);
    EXPECT_FLOAT_EQ(PosicionCamara.z, -150);

    EXPECT_FALSE(Lee_Traza_Dia(4));   // no file for that day: nothing changes
    EXPECT_EQ(NumTraza, 3);

    NumPuntosRuta = 2;   // another task: the stored track is dropped
    ASSERT_TRUE(Lee_Traza_Dia(3));
    EXPECT_EQ(NumTraza, 0);
}

// The day tracks of a range of days: those of the club's days in it, in any letter case, and
// nothing else; days below 0 are none, so a range from far below 0 deletes what one from 0 does.
TEST_F(Snapshot, DeletingDayTracksTakesTheClubsDaysOfTheRangeAlone) {
    struct Case {
        const char* what;
        int32_t first, last;
        std::vector<std::string> gone;
    };
    // Near misses stand among the real day files: a sign, a leading zero, a second extension,
    // another club, no number. No two names differ in letter case alone, so they stay separate
    // files on a case-insensitive file system too.
    const std::vector<std::string> files = {"Club.0", "Club.2", "CLUB.3", "club.4", "Club.7", "Club.-1", "Club.03",
                                            "Club.3.bak", "Other.3", "Club.dat", "Club.", "Club.99999"};
    const std::vector<Case> cases = {
        {"days 2 to 4", 2, 4, {"Club.2", "CLUB.3", "club.4"}},
        {"from far below 0", -32767, 3, {"Club.0", "Club.2", "CLUB.3"}},
        {"from -1", -1, 0, {"Club.0"}},
        {"an empty range", 5, 4, {}},
        {"all below 0", -32768, -1, {}},
        {"past the last day a file can name", 7, 2000000000, {"Club.7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& f : files) folder.write("Results/" + f, "x");
        delete_day_tracks(c.first, c.last);
        for (const std::string& f : files) {
            const bool gone = std::find(c.gone.begin(), c.gone.end(), f) != c.gone.end();
            EXPECT_EQ(folder.exists("Results/" + f), !gone) << f;
        }
    }
}

TEST_F(Snapshot, NamesFromTheFlightOrderStayInTheResultsFolder) {
    // Slashes in the names become underscores, so ../Anna gives the single file name .._Anna
    // inside Results instead of a path one folder up.
    NombrePiloto = "../Anna";
    NombreClub = "../../Club";
    ASSERT_TRUE(Guarda_Sesion(true));
    EXPECT_FALSE(folder.exists("Anna.dat"));
    EXPECT_TRUE(folder.exists("Results/.._Anna.dat"));
    EXPECT_TRUE(folder.exists("Results/.._.._Club.3"));
}

}  // namespace
}  // namespace vant
