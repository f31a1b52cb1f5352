// Runs the real simulator program, on a program folder made by the starter-world generator, under
// a script of timed keys and stick positions; and reads back what it left: the state lines it
// printed, its screenshots and its files.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "program_files.h"
#include "testing/own_instance.h"

namespace vant_run {

// One "state" line of the scripted run: its words as name and value; a missing name reads -1e9.
struct State {
    std::map<std::string, double> values;
    double operator[](const std::string& name) const;
};

struct ProgramRun {
    int status = -1;
    std::string stderr_text;
    std::vector<State> states;
    std::vector<double> state_seconds;   // when each state line arrived, on the test's steady clock
    std::vector<std::string> nmea;   // "\NMEA.txt" as it stood at each state line
    std::vector<std::string> clocks;   // the HUD's clock at each state line
    std::vector<std::string> captions;   // each caption line the window showed, in order
    std::vector<std::string> messages;   // each line put on the message line in flight, in order
    std::vector<double> pass_us;         // each "timing" line's time of a pass, in microseconds
    std::vector<size_t> message_states;  // for each of those, how many state lines had come before it
};

struct RunOptions {
    // Past this the run is killed and the test fails with what the run said: a program that
    // waits for somebody (a message box, a key) must not hold the test up to the test command's
    // own limit.
    int limit_seconds = 300;
    // Sent to the run once it has printed `end_signal_at_state` state lines; 0 none.
    int end_signal = 0;
    size_t end_signal_at_state = 1;
    // False: the program runs on the real clock and keyboard, without a script.
    bool scripted = true;
    // A command the program is started under, the program's path its last argument (as
    // `timeout` runs one); the process id the options see is then that command's.
    std::vector<std::string> under;
    // Runs beside the program, given its process id, and must return by itself; the run's end is
    // awaited once it has.
    std::function<void(int pid)> alongside;
    // Called with each state line as it arrives, while the program flies on.
    std::function<void(const State&)> on_state;
    // Called with each caption line as it arrives.
    std::function<void(const std::string&)> on_caption;
    // Called with each message line as it arrives.
    std::function<void(const std::string&)> on_message;
};

// The program inherits the test's display (the test command runs under xvfb).
ProgramRun run_program(const fs::path& home, const std::string& script_text, const RunOptions& options = {});

// A real host and a real client on loopback: the host flies from `host_home`; once its first state
// line has come, the client flies from `client_home` under its script, and the host is then ended
// as a closed window would be.
struct HostAndClient {
    ProgramRun host, client;
};
HostAndClient run_host_and_client(const fs::path& host_home, const std::string& host_script,
                                  const fs::path& client_home, const std::string& client_script,
                                  int host_limit_seconds, int client_limit_seconds);
// The same with the client run under `client_options`; `meanwhile` runs beside the client, given
// both process ids, and must return by itself: the client is then ended as a closed window ends it.
HostAndClient run_host_and_client(const fs::path& host_home, const std::string& host_script,
                                  const fs::path& client_home, const std::string& client_script,
                                  int host_limit_seconds, RunOptions client_options,
                                  const std::function<void(int host_pid, int client_pid)>& meanwhile);

// The flight order of one end of a network session of the world's club, flown in a small window:
// mode 1 hosts, mode 2 joins the host at `host_address` flying roster entry `entry`; `start` is
// the order's date and time.
void prepare_network_flight(const fs::path& home, int mode, const std::string& host_address, int entry,
                            const std::string& start);
// The same, the session's pilot list being "Long.txt" of `pilots` lines (roster_of).
void prepare_long_list_flight(const fs::path& home, int mode, const std::string& host_address, int entry, int pilots);
// "state <n>" lines of a script, from `from` to `to` every `every` yields.
std::string state_lines(size_t from, size_t to, size_t every);
// A copy of `world` beside `home`, named for what flies from it.
fs::path home_beside(const fs::path& home, const fs::path& world, const std::string& name);
// Waits up to `seconds` for `done`.
bool wait_for(const std::function<bool()>& done, int seconds);
// Still running, and not merely waiting to be reaped.
bool process_running(int pid);

// One generated starter world beside the test binary, shared by the tests' processes and copied
// afresh into `home_` for each test; its flight order is the world's quick flight.
class VantNowRun : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
    // A fresh copy of the world in `home_`, for a test that runs the program more than once.
    void fresh_home();

    static fs::path world_;
    fs::path home_;
    // The shared block and ports the programs of this test meet under (not the pilot's).
    vant::testing::OwnInstance own_;
};

struct Pixel { int r, g, b; };

// A 24-bit bottom-up bitmap as the screenshot routine writes it.
struct Bitmap {
    int width = 0, height = 0;
    std::string bytes;
    Pixel at(int x, int y) const;
    Pixel mean(int x0, int y0, int x1, int y1) const;
};
Bitmap read_bitmap(const fs::path& path);

// The screenshots of a run in the order they were taken.
std::vector<fs::path> screenshots(const fs::path& home);
// Kept beside the test binary for a person to look at.
void keep_screenshot(const fs::path& shot, const std::string& name);

// How well a text drawn in `ink` reads in a shot, within a box: its letters are the pixels of its
// own colour, and what stands behind them the pixels two and three pixels off the letters (the
// pixel in between is their soft edge). Of those, the contrast nine in ten reach; 0 without letters.
double contrast_around(const Bitmap& shot, Pixel ink, int x0, int y0, int x1, int y1);
bool sky_blue(const Pixel& p);
bool whitish(const Pixel& p);
bool grass(const Pixel& p);

// Share of the pixels of a box that pass a test.
template <typename Test>
double share(const Bitmap& bmp, int x0, int y0, int x1, int y1, Test test) {
    long hits = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) hits += test(bmp.at(x, y)) ? 1 : 0;
    return n == 0 ? 0 : static_cast<double>(hits) / static_cast<double>(n);
}
// Spread of the green channel: a flat colour has none, a textured ground a good deal.
double green_spread(const Bitmap& bmp, int x0, int y0, int x1, int y1);

// The program's text files hold each sentence as a quoted text field.
std::string unquoted(std::string line);
// "$BODY*HH" with HH the exclusive or of the body's bytes.
bool valid_sentence(const std::string& line);
// Latitude in minutes and altitude of the GPGGA sentence of one "\NMEA.txt".
bool gpgga(const std::string& file, double& lat_minutes, double& altitude_m);

// The prepared flight order flown by "Zo\xEB" (Windows-1252 in the order): her pilot book, Demo's
// with her name in its first line, is written under `book_name`; given back as written.
std::string fly_as_zoe(const fs::path& home, const std::string& book_name);

// A training flight for the pilot "Demo" (whose book the world holds): task 1, an air start; the
// stick is joystick 1 (roll X, pitch Y, rudder Z, airbrakes on the slider) and the GPGGA and
// GPRMC sentences go to "\NMEA.txt". A small window keeps the software renderer quick.
void prepare_training_flight(const fs::path& home);

struct Point {
    int x, z;
};

// The flight order the menu writes for a club or competition day of the pilot "Demo" flying
// roster entry `own`: the task as the menu reads it from the task file (start and take-off at
// Vantia Field, the turnpoints, the final point a kilometre short of the field along the runway
// against the wind, the field), the wind of the task file, cloud base and cells as the launch
// sets them. A small window keeps the software renderer quick.
void write_task_order(const fs::path& home, int kind, int own, const std::string& roster, const std::string& club,
                      const std::string& branch, const std::vector<Point>& turnpoints, const std::string& wind);

// A club free flight of "Demo" as the menu's Go writes it, with the ground start chosen in the
// settings (field 10) and, for a winch launch, the own airfield's winch (field 9). No stick is
// assigned, so the glider starts in automatic flight: the computer pilot flies the tow or the
// cable until the release.
void prepare_ground_start(const fs::path& home, bool winch);

// A copy of `world` in `home` whose quick flight puts the own glider in the air in the club with
// no other glider: a roster of roster entry `entry` alone. A small window keeps the software
// renderer quick.
void prepare_alone_in_the_air(const fs::path& world, const fs::path& home, int entry);
// The same on roster entry `entry` of the club's list, with the club's computer gliders in the air
// and on the ground.
void prepare_in_the_club(const fs::path& world, const fs::path& home, int entry);
// Key directives holding `key` down from `at_s` for `for_s` seconds of a clock of `step_ms` a
// yield, and at least for one pass: below 20 ms a pass spans several steps of the clock, and a
// key that is up again before the pass reads the keyboard does nothing.
std::string hold_key(int step_ms, double at_s, double for_s, const char* key);
// Each yield moves the scripted clock on by a step, and the flight's clock starts after the
// start-up's two: the pass after yield y flies to (y - 2) steps of the clock and reads the keys of
// yield y; a state line at yield y is printed before that pass. Key directives holding `key` down
// at every yield whose flight time lies in [from_ms, until_ms): times that are whole passes of
// every clock put the keys at one flight time on all of them.
std::string hold_key_in_flight(int step_ms, int from_ms, int until_ms, const char* key);
// The yield whose state line shows the flight at `flown_ms`, to the nearest step of the clock.
int yield_after_flight(int step_ms, int flown_ms);
// Degrees of heading from a to b, -180..180.
double turn_between(double a, double b);

// How the own glider flew: for how long from state line `first` to the last, and its speeds over
// the last minute of that.
struct LastMinute {
    double flown_s = 0, least_kmh = 1e9, most_kmh = -1e9, mean_kmh = 0;
};
LastMinute last_minute(const std::vector<State>& states, size_t first);

// The processors this test may run on: programs that draw in real time, more of them than that
// side by side, fall behind their clocks and run past their limits.
size_t processors_of_this_test();

// Each flight in a thread of its own, at most `at_once` of them at a time: the program runs are
// independent and the test waits for the slowest only.
template <typename Fly>
std::vector<ProgramRun> side_by_side(size_t flights, Fly fly, size_t at_once = SIZE_MAX) {
    std::vector<ProgramRun> runs(flights);
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (size_t n = 0; n < std::min(flights, std::max<size_t>(at_once, 1)); ++n)
        threads.emplace_back([&] {
            for (size_t k = next++; k < flights; k = next++) runs[k] = fly(k);
        });
    for (std::thread& t : threads) t.join();
    return runs;
}

// A flight prepared in `home` run under `script`, ended as a closed window ends it once it has
// printed `states` state lines; then `home` is removed.
ProgramRun run_to_last_state(const fs::path& home, const std::string& script, size_t states, int limit_seconds = 900);

// A flight prepared in `home` run under `script`, with a state line a second of its clock of
// `step_ms` for `seconds` seconds, ended as a closed window ends it once the last has come; then
// `home` is removed, and the last minute read from state line `first` on.
struct FlownAlone : LastMinute {
    ProgramRun run;
};
FlownAlone fly_for(const fs::path& home, std::string script, int step_ms, int seconds, size_t first);

// Distance from (px, py, pz) to the track a run's state lines from `first` on draw (x, y, z)
// between the test's moments `from_s` and `to_s`, each step between two lines taken as straight.
double distance_to_track(const ProgramRun& run, size_t first, double from_s, double to_s, double px, double py, double pz);
// For each of a host's state lines between the test's moments `from_s` and `to_s` that shows a
// client's glider (`which` is "client" or "client2", the host's first or second), how far that is
// from the client's own track around the moment.
std::vector<double> shown_offsets(const ProgramRun& host, const std::string& which, const ProgramRun& client, double from_s,
                                  double to_s);
double median_of(std::vector<double> values);
// How many gliders of a resume snapshot's bytes carry `pilot`: the snapshot writes a text as its
// 16-bit length and its letters.
size_t gliders_of_pilot(const std::string& snapshot, const std::string& pilot);

// A roster of `lines` pilots: the club's ten lines over and over, each pilot ("P<line>") with a
// registration and number of its own: one tow plane in ten (lines 10, 20, ...), the others gliders
// of the world's types.
std::string roster_of(int lines);

// Every file the session wrote under "\Results\" and the pilot's book, by name.
std::map<std::string, std::string> session_files(const fs::path& home);

constexpr const char* kEsc = "0x1B";
constexpr const char* kY = "0x59";
constexpr const char* kF3 = "0x72";   // cockpit and outside view

}  // namespace vant_run
