// The 3D replay step on small hand-made tracks, the toolbar's flags and buttons, and the re-fly's
// refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "map/map.h"
#include "map/planning.h"
#include "map/weather.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/dates.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

struct Fix {
    float x, y, z, seconds;
};

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_map_globals();
        clock_source = &clock;
        messages.install();
        Gliders.redim(1);
        NumGliders = 1;
        CaptionM3DView = "2D View";
    }
    void TearDown() override {
        set_message_box_hook(nullptr);
        clock_source = nullptr;
        reset_map_globals();
        reset_records_globals();
    }
    void track(std::initializer_list<Fix> fixes) {
        Traza.redim(static_cast<int32_t>(fixes.size()));
        NumTraza = 0;
        for (const Fix& f : fixes) {
            Tipo_Traza& t = Traza[++NumTraza];
            t.x = f.x, t.y = f.y, t.z = f.z;
            t.time = time_serial(12, 0, 0) + f.seconds / 86400.0;
        }
    }
    // One step at replay clock s (stopped clock).
    void step_at(float s) {
        RelojReplay = s;
        Pos3D();
    }
    static Vector3 front() { return Gliders[1].EjeFrontal; }
    static Vector3 wing() { return Gliders[1].EjeLateral; }
    FixedClock clock;
    RecordedMessages messages;
};

void expect_near(const Vector3& v, float x, float y, float z, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-4) << what;
    EXPECT_NEAR(v.y, y, 1e-4) << what;
    EXPECT_NEAR(v.z, z, 1e-4) << what;
}

// North 1000 m in 100 s, then east 1000 m in 100 s: a right-angle turn to the right at fix 2.
constexpr std::initializer_list<Fix> kCorner = {{0, 1000, 0, 0}, {0, 1000, 1000, 100}, {1000, 1000, 1000, 200}};

TEST_F(ReplayTest, ClockOnAFixPlacesTheGliderOnItAndAimsAtTheNext) {
    track(kCorner);
    step_at(100);
    EXPECT_EQ(IndiceTraza, 3);
    expect_near(Gliders[1].Posicion, 0, 1000, 1000, "on fix 2");
    EXPECT_EQ(PosicionCamara.z, 1000);
    // f = 1 on the east leg: 1000 m still to fly, no turn-in yet.
    expect_near(front(), 1, 0, 0, "heading east");
    // The model matrix rows are minus the front, the up axis and minus the wing.
    EXPECT_FLOAT_EQ(Gliders[1].MatrizMundo.m[0], -front().x);
    EXPECT_FLOAT_EQ(Gliders[1].MatrizMundo.m[10], -wing().z);
    EXPECT_FLOAT_EQ(Gliders[1].MatrizMundo.m[15], 1);
}

TEST_F(ReplayTest, StandingGliderTakesTheDefaultPoseAndReadsNoClimb) {
    track({{500, 800, 500, 0}, {500, 800, 500, 10}, {500, 800, 1500, 110}});
    step_at(5);
    EXPECT_EQ(IndiceTraza, 2);
    expect_near(front(), 0, 0, 1, "default front");
    expect_near(wing(), 1, 0, 0, "default wing");
    EXPECT_EQ(Label4Caption.substr(0, 20), "   0 km/h    0.0 m/s");
}

TEST_F(ReplayTest, TurnInWithinTheLast150MetresAimsBeyondTheFixAndBanks) {
    track(kCorner);
    step_at(95);   // 50 m before fix 2
    EXPECT_EQ(IndiceTraza, 2);
    expect_near(Gliders[1].Posicion, 0, 1000, 950, "5 s before fix 2");
    // Aim (150 - 50) x 1000 / 300 m beyond fix 2 along the east leg: (333.3, 0, 50) from here.
    const float k = 100.0f * 1000 / 300, n = std::sqrt(k * k + 50 * 50);
    expect_near(front(), k / n, 0, 50 / n, "aim point");
    // Turn value -1 on the second fix: the level wing (front.z, 0, -front.x) turned by -0.5 rad
    // about the front axis drops towards the turn.
    EXPECT_LT(wing().y, -0.4f);
}

TEST_F(ReplayTest, BelowOneMetrePerSecondTheWingsStayLevel) {
    // The same corner flown in 2000 s a leg: 0.5 m/s.
    track({{0, 1000, 0, 0}, {0, 1000, 1000, 2000}, {1000, 1000, 1000, 4000}});
    step_at(1900);
    EXPECT_EQ(IndiceTraza, 2);
    EXPECT_EQ(wing().y, 0);
    const Vector3 f = front();
    expect_near(wing(), f.z / std::hypot(f.x, f.z), 0, -f.x / std::hypot(f.x, f.z), "level wing");
}

TEST_F(ReplayTest, LastLegBlendsThePreviousTurnAndTheEndHidesPlayAndStop) {
    track(kCorner);
    step_at(150);   // halfway along the last leg
    EXPECT_EQ(IndiceTraza, 3);
    expect_near(front(), 1, 0, 0, "east");
    // T = -1 x 0.5 (previous turn) + 0 (no next leg): wing (0, 0, -1) turned by -0.25 about east.
    expect_near(wing(), 0, std::sin(-0.25f), -std::cos(-0.25f), "banked wing");
    Picture1Visible[7] = Picture1Visible[8] = true;
    const Vector3 before = Gliders[1].Posicion;
    step_at(250);   // past the last fix
    EXPECT_FALSE(Picture1Visible[7]);
    EXPECT_FALSE(Picture1Visible[8]);
    expect_near(Gliders[1].Posicion, before.x, before.y, before.z, "stays");
    MeteoEnBucle = true;
    step_at(250);
    EXPECT_EQ(RelojReplay, 0);
}

TEST_F(ReplayTest, StraightTrackKeepsItsHeadingWithLevelWings) {
    track({{0, 1000, 0, 0}, {1000, 1000, 0, 100}, {2000, 1000, 0, 200}});
    step_at(50);
    expect_near(front(), 1, 0, 0, "east");
    expect_near(wing(), 0, 0, -1, "level");
}

TEST_F(ReplayTest, ClockRunsTenTimesRealTimeOnlyWhilePlaying) {
    track(kCorner);
    clock.ms = 5000;
    NowMs = 5000;
    MeteoEnMarcha = true;
    clock.ms = 6000;
    Pos3D();
    EXPECT_FLOAT_EQ(RelojReplay, 10);
    MeteoEnMarcha = false;
    clock.ms = 9000;
    Pos3D();
    EXPECT_FLOAT_EQ(RelojReplay, 10);
    EXPECT_TRUE(Picture1Visible[7]);
    EXPECT_EQ(NowMs, 9000u);
}

TEST_F(ReplayTest, ReachedTurnpointLabelAndTrackOfOneFix) {
    track(kCorner);
    NumPuntosRuta = 1;
    PasoRuta.redim(2);
    const struct { int32_t reached1, reached2; const char* label; } rows[] = {
        {0, 0, "WP-0"},   // nothing passed
        {2, 0, "WP-1"},   // point 1 passed before fix 3
        {2, 2, "WP-2"},   // the landing too
        {3, 0, "WP-0"},   // reached at the fix ahead: not yet passed
    };
    for (const auto& r : rows) {
        PasoRuta[1] = r.reached1, PasoRuta[2] = r.reached2;
        step_at(150);
        EXPECT_EQ(Label5Caption, r.label) << r.reached1 << "," << r.reached2;
    }
    track({{0, 1000, 0, 0}});
    Picture1Visible[7] = true;
    step_at(0);
    EXPECT_FALSE(Picture1Visible[7]);
    EXPECT_EQ(Label4Caption.substr(0, 4), "  36");   // the last step's, untouched by the end-of-track branch
}

TEST_F(ReplayTest, ToolbarStatesIn3D) {
    track(kCorner);
    using B = std::array<bool, 10>;
    const struct { int16_t click; bool playing, looping; B shown; } steps[] = {
        {7, true, false, {0, 0, 0, 0, 0, 1, 1, 0, 1, 0}},   // play
        {4, true, true, {0, 0, 0, 0, 0, 1, 1, 0, 1, 1}},    // black loop adds 8 and 9
        {9, true, false, {0, 0, 0, 0, 0, 1, 1, 0, 1, 0}},   // grey loop: looping off, still playing
        {8, false, false, {0, 0, 0, 0, 0, 1, 1, 1, 0, 0}},  // stop
        {5, false, false, {0, 0, 0, 0, 0, 1, 1, 0, 0, 0}},  // rewind
        {2, false, false, {0, 0, 0, 0, 0, 1, 1, 0, 0, 0}},  // a grey button does nothing
    };
    MeteoElegido = 3;
    for (const auto& s : steps) {
        Picture1_Click(s.click);
        EXPECT_EQ(MeteoElegido, 0);
        EXPECT_EQ(MeteoEnMarcha, s.playing) << s.click;
        EXPECT_EQ(MeteoEnBucle, s.looping) << s.click;
        EXPECT_EQ(Picture1Visible, s.shown) << s.click;
    }
    // Fast forward jumps 300 s only while more than 300 s of track lie ahead.
    RelojReplay = 0;
    track({{0, 1000, 0, 0}, {0, 1000, 1000, 400}, {0, 1000, 2000, 500}});
    Picture1_Click(6);
    EXPECT_EQ(RelojReplay, 300);
    Picture1_Click(6);
    EXPECT_EQ(RelojReplay, 300);
    EXPECT_TRUE(Picture1Visible[7]);
    Picture1_Click(5);
    EXPECT_EQ(RelojReplay, 0);
}

TEST_F(ReplayTest, WeatherViewFastForwardPlaysOneDay) {
    CaptionM3DView = "3D View";
    DiaMeteo = 2;
    Picture1_Click(6);
    EXPECT_EQ(DiaFinMeteo, 3);
    EXPECT_TRUE(MeteoEnMarcha);
    const std::array<bool, 10> shown = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0};
    EXPECT_EQ(Picture1Visible, shown);
    // Play after the weather time stood still starts it again from day 1.
    TiempoMeteo = 4.5f;
    MeteoParado = true;
    Picture1_Click(7);
    EXPECT_EQ(TiempoMeteo, 0);
}

TEST_F(ReplayTest, RefusalsOfTheReFly) {
    vant::testing::TempProgramFolder folder;
    track({{0, 1000, 0, 0}, {0, 1000, 100, 10}, {0, 1000, 200, 20}, {0, 1000, 300, 30}, {0, 1000, 400, 40}});
    NombreEscenario = "Valley.trn";
    ListaPilotos = "Club.txt";
    const struct { const char* scenery; const char* pilots; int32_t reached; const char* message; } rows[] = {
        {"Other.trn", "", 4, "wrong scenery, move to Other.trn"},
        {"", "Other.txt", 4, "wrong pilot list"},
        {"Valley.trn", "Club.txt", 2, "Replay the flight further before resuming it"},
        {"", "", 0, "Replay the flight further before resuming it"},
        // The 3D view's one glider is not taken for a roster: without a pilot list none is left.
        {"", "", 4, "No list of pilots found"},
    };
    for (const auto& r : rows) {
        messages.texts.clear();
        EscenarioIGC = r.scenery, PilotosIGC = r.pilots;
        IndiceTraza = r.reached;
        Gliders.redim(1);
        NumGliders = 1;
        EXPECT_FALSE(MResume_Click()) << r.message;
        ASSERT_FALSE(messages.texts.empty()) << r.message;
        EXPECT_EQ(messages.texts.back(), r.message);
        EXPECT_EQ(NumTraza, 5) << "the track is cut only when the re-fly goes ahead";
    }
}

}  // namespace
}  // namespace vant
