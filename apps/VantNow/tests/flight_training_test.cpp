// Training flights of the real program on the starter world: task 1 glided and landed in a field,
// and the same flight twice with one seed.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/image.h"
#include "program_run.h"

namespace {

using namespace vant_run;

// Seconds of the day of the launch and of the end of the last flight in a pilot book: its line's
// fifth and sixth values, dates written as #yyyy-mm-dd hh:mm:ss#.
std::pair<double, double> booked_times(const std::string& book) {
    const size_t last = book.rfind("\r\n", book.size() - 3);
    const std::string line = book.substr(last == std::string::npos ? 0 : last + 2);
    std::vector<double> times;
    for (size_t at = 0; (at = line.find('#', at)) != std::string::npos; ++at) {
        const size_t end = line.find('#', at + 1);
        if (end == std::string::npos) break;
        const std::string date = line.substr(at + 1, end - at - 1);
        const size_t colon = date.find(':');
        if (colon != std::string::npos && colon >= 2)
            times.push_back(std::stoi(date.substr(colon - 2, 2)) * 3600.0 + std::stoi(date.substr(colon + 1, 2)) * 60.0 +
                            std::stoi(date.substr(colon + 4, 2)));
        at = end;
    }
    if (times.size() < 3) return {-1, -1};
    return {times[1], times[2]};
}

// Seconds of the day of the GPGGA fix of one "\NMEA.txt" (its hhmmss field); -1 without one.
double gpgga_seconds(const std::string& file) {
    const size_t at = file.find("$GPGGA,");
    if (at == std::string::npos || file.size() < at + 13) return -1;
    const std::string t = file.substr(at + 7, 6);
    return std::stoi(t.substr(0, 2)) * 3600.0 + std::stoi(t.substr(2, 2)) * 60.0 + std::stoi(t.substr(4, 2));
}

// Fixed step, seed and stick: two runs of one script write the same bytes. The flight glides and
// then dives with the airbrakes fully out until it hits the ground: the failed task keeps its
// resume snapshot, so the whole session state written at the unload is compared too, beside the
// day track, the peer files and the pilot book's line.
TEST_F(VantNowRun, TheSameFlightTwiceWritesTheSameFiles) {
    const std::string script = std::string("step 60\nseed 10\ndraw 50\njoystick\naxis 0 7 0\naxis 140 7 10000\n") +
                               "state 990\nkey 1000 " + kEsc + "\nkey 1006 " + kY + "\n";
    std::map<std::string, std::string> first;
    for (int run_number = 1; run_number <= 2; ++run_number) {
        SCOPED_TRACE(run_number);
        fresh_home();
        prepare_training_flight(home_);
        const ProgramRun run = run_program(home_, script);
        ASSERT_EQ(run.status, 0) << run.stderr_text;
        ASSERT_EQ(run.states.size(), 1u);
        EXPECT_EQ(run.states[0]["crashed"], 1);
        const auto files = session_files(home_);
        ASSERT_TRUE(files.contains("Results/Demo.dat")) << "no snapshot";
        ASSERT_TRUE(files.contains("Results/VantiaClub.1")) << "no day track";
        EXPECT_TRUE(files.at("PilotBooks/Demo.txt").ends_with("\"Failed training\"\r\n"));
        if (run_number == 1) {
            first = files;
            continue;
        }
        ASSERT_EQ(files.size(), first.size());
        for (const auto& [name, bytes] : files) EXPECT_TRUE(first[name] == bytes) << name << " differs";
    }
}

// Training task 2, the take-off, from its ground start: the pupil's tow comes first, so the
// tow plane is hooked on at once and the glider is in the air within two minutes; the message
// line has said so before ten seconds are up.
TEST_F(VantNowRun, TrainingTakeOffIsToldOfItsTowAndFliesWithinTwoMinutes) {
    prepare_training_flight(home_);
    set_line(home_ / "Flight.txt", 4, "2");
    // A 60 ms step: 10 s is yield 166, 2 minutes yield 2000.
    std::string script = "step 60\nseed 3\ndraw 1000\nstate 1\nstate 160\n";
    for (int at = 200; at <= 2000; at += 100) script += "state " + std::to_string(at) + "\n";
    script += "key 2010 " + std::string(kEsc) + "\nkey 2016 " + kY + "\n";
    const ProgramRun run = run_program(home_, script);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_GE(run.states.size(), 20u);
    ASSERT_FALSE(run.messages.empty()) << "nothing on the message line";
    EXPECT_LE(run.message_states[0], 1u) << "first said after 10 s: " << run.messages[0];
    EXPECT_NE(run.messages[0].find("tow plane"), std::string::npos) << run.messages[0];
    EXPECT_NE(std::find(run.messages.begin(), run.messages.end(), "The tow plane is hooked on: take-off"),
              run.messages.end())
        << ::testing::PrintToString(run.messages);
    const double start = run.states[0]["session_seconds"];
    double airborne_after = -1;
    for (const State& s : run.states)
        if (s["on_ground"] == 0 && s["tow"] > 0 && airborne_after < 0) airborne_after = s["session_seconds"] - start;
    EXPECT_GE(airborne_after, 0) << "never off the ground behind the tow plane";
    EXPECT_LE(airborne_after, 120);
    // Ended on tow: booked from the hook-up to the end.
    const std::string book = read_file(home_ / "PilotBooks" / "Demo.txt");
    const auto [launch, end] = booked_times(book);
    EXPECT_NEAR(launch, start, 15) << book;
    EXPECT_NEAR(end, run.states.back()["session_seconds"], 2) << book;
}

// Training task 4 from the ground on tow, released at three minutes and ended in the air: the
// HUD's clock reads two digits each, the book dates the flight from the hook-up to its end, and
// the exit question reads on what stands behind it, in an outside view (asked and answered No)
// and in the cockpit (answered Yes). Only the frames captured are drawn.
TEST_F(VantNowRun, TrainingTaskFourReleasedAndEndedIsBookedWithItsTimes) {
    prepare_training_flight(home_);
    set_line(home_ / "Flight.txt", 4, "4");
    // A 60 ms step: the session starts at 11:14:00 and the state line of yield 3052 shows it
    // 3050 steps, 183 s, later.
    const std::string script = std::string("step 60\nseed 3\ndraw 1000000\nstate 1\nstate 3010\nstate 3052\n") +
                               "key 3017 0x20\nkey 3054 " + kF3 + "\nkey 3058 " + kEsc + "\ncapture 3061\n" +
                               "key 3063 0x4E\nkey 3066 " + kF3 + "\nstate 3070\nkey 3072 " + kEsc + "\ncapture 3075\n" +
                               "key 3077 " + kY + "\n";
    const ProgramRun run = run_program(home_, script);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_EQ(run.states.size(), 4u);
    ASSERT_EQ(run.clocks.size(), 4u);
    EXPECT_EQ(run.states[0]["session_seconds"], 11 * 3600 + 14 * 60);
    EXPECT_GT(run.states[1]["tow"], 0) << "on tow before the release";
    EXPECT_EQ(run.states[2]["tow"], 0) << "released";
    EXPECT_EQ(run.states[2]["on_ground"], 0);
    EXPECT_NEAR(run.states[2]["session_seconds"], 11 * 3600 + 17 * 60 + 3, 0.1);
    EXPECT_EQ(run.clocks[2], "11:17:03");

    const std::string book = read_file(home_ / "PilotBooks" / "Demo.txt");
    ASSERT_TRUE(book.ends_with("\"Failed training\"\r\n")) << book;
    const auto [launch, end] = booked_times(book);
    EXPECT_NEAR(launch, run.states[0]["session_seconds"], 15) << book;
    EXPECT_NEAR(end, run.states[3]["session_seconds"], 2) << book;

    const std::vector<fs::path> shots = screenshots(home_);
    ASSERT_EQ(shots.size(), 2u);
    keep_screenshot(shots[0], "question_outside.bmp");
    keep_screenshot(shots[1], "question_cockpit.bmp");
    for (const fs::path& shot : shots) {
        SCOPED_TRACE(shot.filename().string());
        const Bitmap picture = read_bitmap(shot);
        ASSERT_EQ(picture.width, 640);
        // The question in its blue about 0.4 of the height down, and the HUD's lines at the lower left.
        EXPECT_GE(contrast_around(picture, {0, 0, 255}, 160, 150, 480, 240), 4.5) << "the exit question";
        EXPECT_GE(contrast_around(picture, {204, 204, 255}, 20, 400, 320, 470), 4.5) << "the HUD lines";
    }
}

// Training task 1 from its air start: a straight glide at a sane speed and sink, then half
// airbrakes down a steady approach to a landing in a field and a roll-out to a stop. Meanwhile the
// cockpit and an outside view are captured and "\NMEA.txt" is read at every state line.
TEST_F(VantNowRun, TrainingTaskOneGlidesStraightAndLandsInAField) {
    prepare_training_flight(home_);
    const size_t book_lines = line_count(home_ / "PilotBooks" / "Demo.txt");
    constexpr int kDive = 140, kEnd = 2900;
    std::ostringstream script;
    script << "step 60\nseed 10\ndraw 100\njoystick\naxis 0 7 0\n"
           << "capture 40\nkey 45 " << kF3 << "\ncapture 60\nkey 65 " << kF3 << "\n"
           << "axis " << kDive << " 7 6000\n"
           << "key " << kEnd << " " << kEsc << "\nkey " << kEnd + 6 << " " << kY << "\n";
    for (int at = 5; at < kEnd; at += 15) script << "state " << at << "\n";
    const ProgramRun run = run_program(home_, script.str());
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    ASSERT_GT(run.states.size(), 20u);

    // The glide: straight on, at a glider's speed and sink.
    const State& start = run.states[2];
    double heading = 0;
    bool have_heading = false;
    for (const State& s : run.states) {
        EXPECT_EQ(s["crashed"], 0) << "at yield " << s["yield"];
        if (s["yield"] < 30 || s["yield"] > kDive) continue;
        EXPECT_GT(s["speed_kmh"], 70) << "at yield " << s["yield"];
        EXPECT_LT(s["speed_kmh"], 130) << "at yield " << s["yield"];
        EXPECT_GT(s["vario"], -2) << "at yield " << s["yield"];
        EXPECT_LT(s["vario"], 0.5) << "at yield " << s["yield"];
        if (s["yield"] == start["yield"]) continue;
        const double h = std::atan2(s["x"] - start["x"], s["z"] - start["z"]);
        if (!have_heading) heading = h, have_heading = true;
        EXPECT_NEAR(h, heading, 0.05) << "at yield " << s["yield"];
    }
    EXPECT_TRUE(have_heading);
    // Down in the field and rolled out to a stop, still whole.
    const State& last = run.states.back();
    EXPECT_EQ(last["on_ground"], 1);
    EXPECT_EQ(last["speed_kmh"], 0);
    EXPECT_LT(last["agl"], 2);

    // What the session end writes for a passed task: the book's line saying so, the book's header
    // rewritten with the task's number as the pilot's level, and the day track. The snapshot written
    // at the unload is taken away again, as a passed task is not offered for resuming.
    const std::string book = read_file(home_ / "PilotBooks" / "Demo.txt");
    EXPECT_EQ(line_count(home_ / "PilotBooks" / "Demo.txt"), book_lines + 1);
    EXPECT_TRUE(book.ends_with("\"Training\"\r\n")) << book;
    EXPECT_TRUE(book.starts_with("\"Demo\"\r\n1\r\n")) << book;
    // Booked from the air start to the touchdown, the last bounce's.
    const auto up = std::find_if(run.states.rbegin(), run.states.rend(), [](const State& s) { return s["on_ground"] == 0; });
    ASSERT_NE(up, run.states.rend());
    const auto [launch, end] = booked_times(book);
    EXPECT_NEAR(launch, run.states.front()["session_seconds"], 1) << book;
    EXPECT_NEAR(end, (*up)["session_seconds"], 2) << book;
    EXPECT_FALSE(fs::exists(home_ / "Results" / "Demo.dat"));
    // The day track: the route's point count and passes, then a fix every 4 s from the air start to
    // where the glider stands.
    const std::string track = read_file(home_ / "Results" / "VantiaClub.1");
    ASSERT_GE(track.size(), 2u);
    int16_t route_points = 0;
    std::memcpy(&route_points, track.data(), 2);
    ASSERT_GE(route_points, 0);
    const size_t fixes_at = 2 + 4 * static_cast<size_t>(route_points + 1);
    ASSERT_GE(track.size(), fixes_at + 4);
    int32_t fixes = 0;
    std::memcpy(&fixes, track.data() + fixes_at, 4);
    ASSERT_EQ(track.size(), fixes_at + 4 + 22 * static_cast<size_t>(fixes));
    EXPECT_NEAR(fixes, kEnd * 0.06 / 4, 2);
    auto fix_at = [&](int32_t k, size_t member) {
        float v = 0;
        std::memcpy(&v, track.data() + fixes_at + 4 + 22 * static_cast<size_t>(k - 1) + 4 * member, 4);
        return double{v};
    };
    // The first fix is taken 4 s into the flight, some 100 m on from the air start.
    EXPECT_NEAR(fix_at(1, 0), run.states.front()["x"], 150);
    EXPECT_NEAR(fix_at(1, 2), run.states.front()["z"], 150);
    EXPECT_NEAR(fix_at(fixes, 0), last["x"], 1);
    EXPECT_NEAR(fix_at(fixes, 1), last["y"], 1);
    EXPECT_NEAR(fix_at(fixes, 2), last["z"], 1);

    // Every NMEA sentence carries its checksum, and its fix lies on the flown track: the altitude
    // of a state line within a second and a half of the fix's time (which is cut to the second),
    // and the northing of the nearest one. The file is rewritten every two seconds and read while
    // the program flies on, so only its own time tells which moment it holds. A terrain commit
    // keeps the glider's height over the new ground, and so may lift or lower it at once: one of
    // the state lines beside the fix stands on the fix's side of such a step.
    double lat0 = 0, z0 = 0;
    bool have_first = false;
    for (size_t i = 0; i < run.states.size(); ++i) {
        if (run.nmea[i].empty()) continue;
        std::istringstream lines(run.nmea[i]);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_TRUE(valid_sentence(unquoted(line))) << line;
        }
        double lat = 0, alt = 0;
        ASSERT_TRUE(gpgga(run.nmea[i], lat, alt)) << run.nmea[i];
        const double fix_seconds = gpgga_seconds(run.nmea[i]);
        const State* s = nullptr;
        double altitude_miss = 1e9;
        for (const State& candidate : run.states) {
            const double apart = std::abs(candidate["session_seconds"] - fix_seconds);
            if (apart > 1.5) continue;
            altitude_miss = std::min(altitude_miss, std::abs(alt - candidate["y"]));
            if (s == nullptr || apart < std::abs((*s)["session_seconds"] - fix_seconds)) s = &candidate;
        }
        ASSERT_NE(s, nullptr) << "no state line near the fix of " << run.nmea[i];
        EXPECT_LT(altitude_miss, 8) << "at yield " << (*s)["yield"] << ": altitude " << alt;
        if (!have_first) {
            lat0 = lat, z0 = (*s)["z"];
            have_first = true;
            continue;
        }
        const double north_m = (*s)["z"] - z0;
        if (std::abs(north_m) > 200) {
            EXPECT_GT((lat - lat0) * north_m, 0) << "at yield " << (*s)["yield"];
        }
    }
    EXPECT_TRUE(have_first) << "no NMEA file was written";

    // The pictures, kept in the build folder.
    const std::vector<fs::path> shots = screenshots(home_);
    ASSERT_EQ(shots.size(), 2u);
    keep_screenshot(shots[0], "flight1_cockpit.bmp");
    keep_screenshot(shots[1], "flight1_outside.bmp");
    const Bitmap cockpit = read_bitmap(shots[0]), outside = read_bitmap(shots[1]);
    ASSERT_EQ(cockpit.width, 640);
    ASSERT_EQ(outside.width, 640);
    const int w = 640, h = 480;
    // Sky above the horizon in both views, and the clouds along it in the outside view.
    for (const Bitmap* view : {&cockpit, &outside}) EXPECT_GT(share(*view, 0, 0, w, h / 3, sky_blue), 0.3);
    EXPECT_GT(share(outside, 0, 0, w, h / 2, whitish), 0.01);
    // Textured ground below the horizon.
    EXPECT_GT(share(outside, 0, h * 3 / 4, w, h, grass), 0.8);
    EXPECT_GT(green_spread(outside, 0, h * 3 / 4, w, h), 4);
    // From the seat the upper row of dials stands below the coaming: the airspeed indicator's dark
    // face with its light scale at the left.
    const auto dark = [](const Pixel& p) { return std::max({p.r, p.g, p.b}) < 50; };
    const auto light = [](const Pixel& p) { return std::min({p.r, p.g, p.b}) > 170; };
    EXPECT_GT(share(cockpit, 148, 345, 208, 405, dark), 0.3);
    EXPECT_GT(share(cockpit, 148, 345, 208, 405, light), 0.01);
    // The own glider in the middle of the outside view, told by the red stripes of its skin: the
    // haze along the horizon beside it has none.
    const auto red = [](const Pixel& p) { return p.r > p.g + 60 && p.r > p.b + 60; };
    EXPECT_GT(share(outside, w / 2 - 40, h / 2 - 40, w / 2 + 40, h / 2 + 40, red), 0.01);
    EXPECT_LT(share(outside, 40, h / 2 - 40, 120, h / 2 + 40, red), 0.001);
    // The cockpit: its grey panel below the middle and the HUD's light text in the lower left.
    EXPECT_GT(share(cockpit, w / 2 - 100, h / 2 + 110, w / 2 + 100, h / 2 + 190,
                    [](const Pixel& p) { return std::abs(p.r - p.b) < 30 && std::abs(p.g - p.b) < 30; }), 0.8);
    EXPECT_GT(share(cockpit, 20, h - 80, 260, h - 20, [](const Pixel& p) { return p.b > 200 && p.r > 150; }), 0.01);
}

// Training task 1 flown with "\Results" a file where its folder should be: the snapshot and the day
// track cannot be written there, and that is said with the system's reason on standard error and in
// the log (the box of a run without a person); the flight is still booked in the pilot book, which
// can be written, and the run ends with the status by which the menu knows it.
TEST_F(VantNowRun, ATrainingFlightWhoseResultCannotBeWrittenSaysSoAndIsStillBooked) {
    prepare_training_flight(home_);
    fs::remove_all(home_ / "Results");
    write_file(home_ / "Results", "a file where the folder should be\r\n");
    const size_t book_lines = line_count(home_ / "PilotBooks" / "Demo.txt");
    // Some 18 s of flight: four fixes of the track, a flight worth a snapshot.
    const std::string script = std::string("step 60\nseed 3\ndraw 1000\nstate 290\nkey 300 ") + kEsc + "\nkey 306 " + kY + "\n";
    const ProgramRun run = run_program(home_, script);
    EXPECT_EQ(run.status, 2) << run.stderr_text;
    ASSERT_EQ(run.states.size(), 1u) << run.stderr_text;
    const std::string log = read_file(home_ / "VantNow.log");
    for (const char* said : {"The flight's result could not all be kept.", "The flight's resume snapshot ",
                             "Demo.dat could not be written: Not a directory.", "The day's track ",
                             "VantiaClub.1 could not be written: Not a directory."}) {
        EXPECT_NE(run.stderr_text.find(said), std::string::npos) << said << " on standard error:\n" << run.stderr_text;
        EXPECT_NE(log.find(said), std::string::npos) << said << " in the log:\n" << log;
    }
    EXPECT_EQ(line_count(home_ / "PilotBooks" / "Demo.txt"), book_lines + 1) << "the flight is booked";
    EXPECT_EQ(read_file(home_ / "Results"), "a file where the folder should be\r\n");
}

// The same flight of "Zo\xEB" (Windows-1252 in the flight order, her book's file named in UTF-8 as
// the desktop names it): the file her snapshot could not be, on standard error and in the log,
// reads as the desktop reads them, in UTF-8, and is the file's real name.
TEST_F(VantNowRun, AFileOfZoeThatCannotBeWrittenIsSaidInUtf8) {
    prepare_training_flight(home_);
    const std::string book = fly_as_zoe(home_, "Zo\xC3\xAB.txt");
    fs::remove_all(home_ / "Results");
    write_file(home_ / "Results", "a file where the folder should be\r\n");
    const std::string script = std::string("step 60\nseed 3\ndraw 1000\nstate 290\nkey 300 ") + kEsc + "\nkey 306 " + kY + "\n";
    const ProgramRun run = run_program(home_, script);
    EXPECT_EQ(run.status, 2) << run.stderr_text;
    const std::string log = read_file(home_ / "VantNow.log");
    const std::string said = "The flight's resume snapshot " + (home_ / "Results" / "Zo\xC3\xAB.dat").string() +
                             " could not be written: Not a directory.";
    EXPECT_NE(run.stderr_text.find(said), std::string::npos) << said << "\non standard error:\n" << run.stderr_text;
    EXPECT_NE(log.find(said), std::string::npos) << said << "\nin the log:\n" << log;
    EXPECT_EQ(run.stderr_text.find("Zo\xEB"), std::string::npos) << "a Windows-1252 byte on standard error";
    EXPECT_EQ(log.find("Zo\xEB"), std::string::npos) << "a Windows-1252 byte in the log";
    EXPECT_NE(read_file(home_ / "PilotBooks" / "Zo\xC3\xAB.txt"), book) << "her flight is booked";
}

}  // namespace
