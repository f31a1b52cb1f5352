// Whether the last flight may be resumed, the snapshot read for it, and the quick flight's pick.
#include "front/tests/menu_window_fixture.h"
#include "platform/random/random.h"
#include "runtime/atomic_file.h"
#include "runtime/dates.h"
#include "runtime/paths.h"

namespace vant::test {

namespace {

// The defaults describe a flight that can be resumed: a free flight in the air with 5 fixes, by
// the pilot "Demo". A case names only what differs, in the order of the fields, so a new field
// belongs at the end.
struct Flight {
    int16_t kind = 9;
    const char* branch = "Clubs";
    bool on_ground = false;
    int32_t fixes = 5;
    const char* pilot = "Demo";
    const char* scenery = "Vantia.trn";
};

// The simulator's snapshot of a two-glider flight (own entry 2) and the order it flew.
void leave_interrupted_flight(const Flight& f) {
    // Works in three steps whose order matters: fill the globals and write the snapshot, set the
    // order's own values and write Flight.txt, then clear the globals. What a test finds in them
    // afterwards must have been read back from the two files.
    FechaVuelo = date_serial(2026, 6, 1) + time_serial(12, 0, 0);
    TipoVuelo = f.kind;
    NombreEscenario = f.scenery;
    NumGliders = 2;
    Gliders.redim(2);
    Gliders[1] = Glider{};
    // The first record is the pilot's own glider and its Slot names entry 2; a full read takes
    // MiPiloto from it.
    Gliders[1].Slot = 2;
    // True is stored as -1 and false as 0.
    Gliders[1].EnTierra = f.on_ground ? -1 : 0;
    Gliders[2] = Glider{};
    Gliders[2].Slot = 1;
    NumBases = 1;
    NumRemolcadores.redim(0);
    NumRemolcadores[0] = 2;
    Bases.redim(0);
    NumPuntosRuta = 0;
    NumTraza = f.fixes;
    // The table has at least one entry, also for the flight with no fixes.
    Traza.redim(std::max(f.fixes, 1));
    for (int32_t i = 1; i <= f.fixes; ++i) Traza[i] = {float(i), 500, 0, 0, 1};
    ASSERT_TRUE(replace_file(program_path("\\Results\\Demo.dat"), snapshot_bytes()));
    const std::string pilot = NombrePiloto;
    // The order is written under the case's pilot and the menu's own name is put back afterwards,
    // so "Other" makes an order that belongs to somebody else.
    NombrePiloto = f.pilot;
    MiPiloto = 2;
    DiaCompeticion = 2;
    NombreClub = "VantiaClub";
    RamaCarrera = f.branch;
    ASSERT_TRUE(replace_file(program_path("\\Flight.txt"), flight_order_text(false)));
    // The menu at its main screen, nothing of that flight in memory.
    NombrePiloto = pilot;
    NombreClub.clear();
    RamaCarrera.clear();
    NombreEscenario.clear();
    NumGliders = 0;
    NumTraza = 0;
    MiPiloto = 0;
}

}  // namespace

// The pilot must be "Demo", since the helper writes its snapshot to Results\Demo.dat, and the
// Results folder has to exist before that.
class Resume : public MenuWindowFixture {
protected:
    void SetUp() override {
        MenuWindowFixture::SetUp();
        NombrePiloto = "Demo";
        std::filesystem::create_directory(folder.root() / "Results");
        ASSERT_TRUE(Inicia_Menu());
    }
};

TEST_F(Resume, OnlyLongFlightsNotYetLandedOfThisPilotAreResumable) {
    struct Case { const char* name; Flight flight; bool want; };
    const Case cases[] = {
        {"school task 1", {1}, false},       {"school task 5", {5}, false},
        {"training task 8", {8}, false},     {"distance task 6", {6}, true},
        {"triangle task 7", {7}, true},      {"free flight", {9}, true},
        {"landed after flying", {9, "Clubs", true, 5}, false},
        {"on the ground before take-off", {9, "Clubs", true, 0}, true},
        {"another pilot's order", {9, "Clubs", false, 5, "Other"}, false},
        {"another branch", {9, "Lobby"}, false},
        {"a competition that is over", {10, "Competitions"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leave_interrupted_flight(c.flight);
        TipoVuelo = c.flight.kind;
        FinCompeticion = true;   // no task file: the competition has ended
        EXPECT_EQ(TVuelveAVolar(), c.want);
        // Only a resumable flight is read back into the globals, so the values below are checked
        // for those cases alone.
        if (!c.want) continue;
        EXPECT_EQ(NombreClub, "VantiaClub");
        EXPECT_EQ(MiPiloto, 2);
        EXPECT_EQ(NumGliders, 2);
        EXPECT_EQ(NumTraza, c.flight.fixes);
    }
    // No snapshot: nothing to resume.
    leave_interrupted_flight({9});
    std::filesystem::remove(folder.root() / "Results" / "Demo.dat");
    TipoVuelo = 9;
    EXPECT_FALSE(TVuelveAVolar());
}

TEST_F(Resume, TheSnapshotOfAnotherSceneryIsNotRead) {
    leave_interrupted_flight({9});
    double date = 0;
    NombreEscenario = "Other.trn";
    // The scenery is compared before anything is taken over: the fix count stays 0 after the
    // refusal.
    EXPECT_FALSE(Lee_Vuelo_Guardado(date, true));
    EXPECT_EQ(NumTraza, 0);
    NombreEscenario = "Vantia.trn";
    MiPiloto = 7;   // beyond the snapshot's two gliders
    // With false only the general data is read, and an entry number beyond the two gliders falls
    // back to 1. With true the tables follow, and MiPiloto comes from the own glider's record.
    ASSERT_TRUE(Lee_Vuelo_Guardado(date, false));
    EXPECT_EQ(date, date_serial(2026, 6, 1) + time_serial(12, 0, 0));
    EXPECT_EQ(MiPiloto, 1);
    EXPECT_EQ(NumTraza, 0) << "the tables wait for the full read";
    EXPECT_EQ(NumRemolcadores[0], 2);
    ASSERT_TRUE(Lee_Vuelo_Guardado(date, true));
    EXPECT_EQ(NumTraza, 5);
    EXPECT_EQ(MiPiloto, 2) << "the own glider's record names its entry";
    // A damaged snapshot is no flight to resume.
    ASSERT_TRUE(replace_file(program_path("\\Results\\Demo.dat"), std::string(20, '\x7f')));
    EXPECT_FALSE(Lee_Vuelo_Guardado(date, true));
}

TEST_F(Resume, TheQuickFlightDrawsAGliderWithoutAnEngineOrNone) {
    NumGliders = 3;
    Gliders.redim(3);
    GliderTypes.redim(2);
    GliderTypes[1].Potencia = 60;   // a motor glider
    GliderTypes[2].Potencia = 0;
    const int16_t types[] = {1, 2, 1};
    // Only entry 2 has the type without an engine, so it is the one valid pick until that type
    // gets an engine too; then the answer is 0.
    for (int i = 1; i <= 3; ++i) Gliders[i].Tipo = types[i - 1];
    // 3 x 0.1 rounds to 0, taken as 1: an engine, drawn again; 3 x 0.5 = 1.5 rounds to 2.
    ScriptedRandom draws{0.1f, 0.5f};
    RandomSource* kept = random_source;
    random_source = &draws;
    EXPECT_EQ(quick_flight_pick(), 2);
    GliderTypes[2].Potencia = 25;
    EXPECT_EQ(quick_flight_pick(), 0) << "every entry has an engine";
    // The scripted source is a local object, so the global must let go of it before the test
    // returns. The checks above are EXPECTs, which let this line run even when one fails.
    random_source = kept;
}

}  // namespace vant::test
