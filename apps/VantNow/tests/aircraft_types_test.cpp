// Each aircraft type of the generated world flown as the own aircraft: the session starts, flies a
// few passes and ends through the exit question without a message.
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using namespace vant_run;

struct TypeCase {
    const char* name;
    bool x_model;   // the tow plane again as an x-file model
    bool powered;
};
// "TugX" is not in the club's roster; the competition's roster flies it, so a pilot can pick it.
constexpr TypeCase kTypes[] = {{"Trainer", false, false},
                               {"Club15", false, false},
                               {"Racer15", false, false},
                               {"Tug", false, true},
                               {"TugX", true, true}};

// The menu puts the type the pilot chose on the own pilot's line of the roster (the quick flight
// flies pilot 1 of the club's roster).
void fly_type(const fs::path& home, const std::string& type) {
    set_line(home / "Pilots" / "VantiaClub.txt", 1,
             "1,\"" + type + "\",\"D-V01\",\"EXPERT\",\"Anna\",\"\",\"Vantia\",0,2631910,\"V1\"");
    set_line(home / "Vant.ini", 2, "640");   // a small window keeps the software renderer quick
    set_line(home / "Vant.ini", 3, "480");
}

TEST_F(VantNowRun, EachAircraftTypeStartsAsTheOwnAircraftWithoutAMessage) {
    std::set<double> masses;
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(c.name);
        fresh_home();
        fly_type(home_, c.name);
        // Every 20th pass draws: each type is drawn a few times, not 66.
        const std::string script =
            std::string("step 20\nseed 1\ndraw 20\nstate 2\nstate 60\nkey 60 ") + kEsc + "\nkey 66 " + kY + "\n";
        const ProgramRun run = run_program(home_, script);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.stderr_text, "");
        EXPECT_FALSE(fs::exists(home_ / "VantNow.log")) << read_file(home_ / "VantNow.log");
        ASSERT_EQ(run.states.size(), 2u);
        for (const State& state : run.states) {
            EXPECT_GT(state["models"], 0);
            EXPECT_EQ(state["crashed"], 0);
        }
        // The own aircraft is the chosen type.
        const State& first = run.states[0];
        EXPECT_EQ(first["x_model"], c.x_model ? 1 : 0);
        // The x-file cockpit is drawn at the own model's scale, which the type preparation hands on.
        EXPECT_EQ(first["x_scale"] > 0, c.x_model);
        EXPECT_EQ(first["engine"] > 0, c.powered);
        if (!c.x_model) masses.insert(first["type_mass"]);
    }
    EXPECT_EQ(masses.size(), 4u);   // four text-model types, four masses
}

// The quick flight's air start of each type, flown in "Automatic" for 10 s: it starts at a speed
// the type flies level at, and a glider keeps its height within a glide's loss. The tow plane, powered,
// starts at 0.8 of the starter world's 220 km/h speed limit; the gliders at their minimum-sink
// speed, from which the automatic pilot lets them gather speed towards their cruise.
TEST_F(VantNowRun, EachAircraftTypesAirStartHoldsItsHeight) {
    // 10 s at 20 ms a pass; the track holds fewer than three points then, so Y ends at once.
    constexpr int kTenSeconds = 502;
    const std::string script = "step 20\nseed 1\ndraw 50\nstate 2\nstate " + std::to_string(kTenSeconds) + "\nkey " +
                               std::to_string(kTenSeconds) + " " + kEsc + "\nkey " + std::to_string(kTenSeconds + 6) +
                               " " + kY + "\n";
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(c.name);
        fresh_home();
        fly_type(home_, c.name);
        const ProgramRun run = run_program(home_, script);
        EXPECT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_EQ(run.states.size(), 2u);
        const State &start = run.states[0], &later = run.states[1];
        EXPECT_EQ(start["on_ground"], 0);
        if (c.powered)
            EXPECT_NEAR(start["speed_kmh"], 176, 2);
        else
            EXPECT_LT(start["speed_kmh"], 130);
        EXPECT_EQ(later["crashed"], 0);
        // The automatic pilot of a tow plane with nothing on its rope heads down for its field
        // (some 16 m/s); one started beyond its speed limit dives at the variometer's -30 m/s.
        const double loss_m = c.powered ? 250 : 80, sink_ms = c.powered ? 25 : 8;
        EXPECT_NEAR(later["y"], start["y"], loss_m) << "from " << start["y"] << " m at " << start["speed_kmh"] << " km/h";
        EXPECT_GT(later["vario"], -sink_ms);
        // A glider's automatic pilot gathers speed towards its cruise.
        EXPECT_GT(later["speed_kmh"], 0.5 * start["speed_kmh"]);
        EXPECT_LT(later["speed_kmh"], 1.8 * start["speed_kmh"]);
    }
}

// The contest's roster flown as its last pilot, who flies "TugX", the airfield's only tow plane,
// with the stick of joystick 1 left alone. The flight starts in the air, so the tow plane is put
// on the line for the first glider: it stands there on its wheels, engine off, and nothing
// crashes it in the first seconds.
TEST_F(VantNowRun, TheOwnXFileTowPlaneStandsOnTheLineWithoutCrashing) {
    const fs::path order = home_ / "Flight.txt", ini = home_ / "Vant.ini";
    set_line(order, 2, "#FALSE#");
    set_line(order, 4, "10");
    set_line(order, 5, "12");
    set_line(order, 7, "\"VantiaCup.txt\"");
    set_line(ini, 2, "640");
    set_line(ini, 3, "480");
    set_line(ini, 16, "1,1,1,1");
    set_line(ini, 17, "1,2,3,7");
    // 6 s at 20 ms a pass.
    std::string script = "step 20\nseed 1\ndraw 50\njoystick\n";
    for (int at = 2; at <= 302; at += 50) script += "state " + std::to_string(at) + "\n";
    script += std::string("key 310 ") + kEsc + "\nkey 316 " + kY + "\n";
    const ProgramRun run = run_program(home_, script);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), 7u);
    EXPECT_EQ(run.states[0]["x_model"], 1);
    EXPECT_EQ(run.states[0]["engine_state"], 0);
    for (const State& s : run.states) {
        SCOPED_TRACE(s["yield"]);
        EXPECT_EQ(s["crashed"], 0);
        EXPECT_EQ(s["on_ground"], 1);
        EXPECT_EQ(s["speed_kmh"], 0);
        EXPECT_LT(s["agl"], 1.5);
    }
}

// A flat, untextured grey: the lit body of the x-file tow plane.
bool body_grey(const Pixel& p) {
    return p.r > 90 && p.r < 210 && std::abs(p.r - p.g) < 10 && std::abs(p.g - p.b) < 10;
}

// The x-file tow plane from its seat in its air start, flying level: the pilot looks ahead over
// the nose, so below the horizon in the middle of the view lies the ground, not the tail boom and
// fin, which lie behind him.
TEST_F(VantNowRun, FromTheXFileTowPlanesSeatThePilotLooksAhead) {
    fly_type(home_, "TugX");
    const std::string script = std::string("step 20\nseed 1\nstate 12\ncapture 12\nkey 20 ") + kEsc + "\nkey 26 " + kY + "\n";
    const ProgramRun run = run_program(home_, script);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), 1u);
    EXPECT_EQ(run.states[0]["x_model"], 1);
    EXPECT_EQ(run.states[0]["view"], 0) << "the seat's view";
    EXPECT_EQ(run.states[0]["on_ground"], 0);
    const std::vector<fs::path> shots = screenshots(home_);
    ASSERT_EQ(shots.size(), 1u);
    keep_screenshot(shots[0], "x_file_seat_view.bmp");
    const Bitmap shot = read_bitmap(shots[0]);
    ASSERT_EQ(shot.width, 640);
    const int x0 = shot.width * 2 / 5, x1 = shot.width * 3 / 5, y0 = shot.height * 3 / 5, y1 = shot.height * 9 / 10;
    // Ahead lies the grass, crossed here by a grey road; behind, the boom's grey fills the box.
    EXPECT_GT(share(shot, x0, y0, x1, y1, grass), 0.6) << "no ground ahead below the horizon";
    EXPECT_LT(share(shot, x0, y0, x1, y1, body_grey), 0.3) << "the aircraft's own body fills the view ahead";
}

bool magenta(const Pixel& p) { return p.r > 150 && p.b > 150 && p.g < 90; }

// A closed box, every face drawn from both sides, as one mesh of the x-file text form.
std::string box_mesh(float x0, float y0, float z0, float x1, float y1, float z1) {
    std::string s = "Mesh Board {\n 8;\n";
    for (int i = 0; i < 8; ++i)
        s += " " + std::to_string(i & 1 ? x1 : x0) + ";" + std::to_string(i & 2 ? y1 : y0) + ";" +
             std::to_string(i & 4 ? z1 : z0) + (i < 7 ? ";,\n" : ";;\n");
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    s += " 24;\n";
    int n = 0;
    for (const auto& q : quads)
        for (const int* t : {q, q + 1}) {
            const int a = q[0], b = t == q ? q[1] : q[2], c = t == q ? q[2] : q[3];
            for (const bool back : {false, true})
                s += " 3;" + std::to_string(a) + "," + std::to_string(back ? c : b) + "," + std::to_string(back ? b : c) +
                     (++n < 24 ? ";,\n" : ";;\n");
        }
    s += " MeshMaterialList { 1; 24; ";
    for (int i = 0; i < 24; ++i) s += i < 23 ? "0," : "0;;";
    // Magenta, and glowing magenta whatever the light.
    return s + " Material BoardColour { 1.0;0.0;1.0;1.0;; 5.0; 0.0;0.0;0.0;; 1.0;0.0;1.0;; } }\n}\n";
}

// The smallest x-file panel: panel.cfg with no instruments, and a board that is a magenta box
// round the whole cockpit, so that whichever way the seat looks the board fills the view beyond
// the own aircraft's parts inside it.
void add_x_file_panel(const fs::path& home) {
    const fs::path folder = home / "xFiles" / "Panels" / "Board";
    fs::create_directories(folder);
    write_file(folder / "panel.cfg", "0,0,0,1,0\r\n");
    write_file(folder / "panel.x", "xof 0302txt 0032\n" + box_mesh(-1.5f, -0.6f, -3.0f, 1.5f, 2.5f, 5.0f));
    // The type's definition names no panel; its plane.cfg names the x-file panel folder, which
    // makes the own type's panel kind 1.
    write_file(home / "Aircrafts" / "Def" / "TugX.def", "\"TugX.x\",\"none\",\"none\",\"none\",\"none\"\r\n");
    const fs::path cfg = home / "xFiles" / "aircraft" / "TugX" / "plane.cfg";
    std::string text = read_file(cfg);
    const size_t end = text.find("@\r\n");
    ASSERT_NE(end, std::string::npos);
    text.insert(end, "Board [panel_name]\r\n");
    write_file(cfg, text);
}

// The x-file tow plane flown from the seat, once with the stock definition (no panel) and once
// with the x-file panel: the board's colour fills the sky of the second run only.
TEST_F(VantNowRun, AnXFilePanelIsDrawnInTheCockpitView) {
    const std::string script = std::string("step 20\nseed 1\nstate 2\ncapture 12\nkey 20 ") + kEsc + "\nkey 26 " + kY + "\n";
    std::vector<Bitmap> frames;
    std::vector<State> states;
    for (const bool with_panel : {false, true}) {
        SCOPED_TRACE(with_panel ? "x-file panel" : "no panel");
        fresh_home();
        fly_type(home_, "TugX");
        if (with_panel) add_x_file_panel(home_);
        const ProgramRun run = run_program(home_, script);
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        EXPECT_FALSE(fs::exists(home_ / "VantNow.log")) << read_file(home_ / "VantNow.log");
        ASSERT_EQ(run.states.size(), 1u);
        states.push_back(run.states[0]);
        const std::vector<fs::path> shots = screenshots(home_);
        ASSERT_EQ(shots.size(), 1u);
        keep_screenshot(shots[0], with_panel ? "x_file_panel.bmp" : "x_file_panel_none.bmp");
        frames.push_back(read_bitmap(shots[0]));
        ASSERT_EQ(frames.back().width, 640);
    }
    EXPECT_EQ(states[0]["panel_type"], 0);
    EXPECT_EQ(states[1]["panel_type"], 1);
    EXPECT_EQ(states[1]["view"], 0) << "the seat's view";
    // The upper corners, where the sky is without the board.
    for (const int x0 : {20, 460}) {
        EXPECT_LT(share(frames[0], x0, 60, x0 + 160, 200, magenta), 0.01) << x0;
        EXPECT_GT(share(frames[1], x0, 60, x0 + 160, 200, magenta), 0.9) << x0;
    }
}

}  // namespace
