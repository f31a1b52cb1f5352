// The simulator's own passes, timed in the real program on the generated starter world at
// 1024 x 768: a club free flight over "Vantia Field" with ten computer gliders and the tow plane,
// seen from the cockpit and from outside, and a straight glide at 200 km/h for two minutes across
// the scenery while the terrain window rebuilds itself in stages; and the club free flight with a
// roster of ten pilots against one of 4000, the most a session flies. Each benchmark runs the
// program once under a script (fixed 20 ms step, seeded) and reports the passes' wall times:
// median, 99th percentile and longest, the shares of the frame and of the rest of the session
// pass, the session's own median (the pass without its frame), the longest pass that ran a staged
// rebuild and its ratio to the median, the device draws of a frame (median and most), and the
// session's peak memory.
//
// Run it under a display, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/apps/VantNow/vantnow_bench --benchmark_repetitions=3
// VANTNOW_BENCH_PASSES=<n> shortens the airfield runs.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_files.h"

namespace {

using namespace vant_run;

constexpr int64_t kBudgetUs = 20000;   // one pass of the loop's 20 ms step
constexpr size_t kWarmUpPasses = 50;   // the first second still loads textures on demand

// One generated world for the whole run, copied afresh for each session.
class StarterWorld {
public:
    StarterWorld() : root_(fs::temp_directory_path() / ("vantnow_bench_" + std::to_string(::getpid()))) {
        const std::string command = "'" VANT_STARTER_BINARY "' '" + (root_ / "world").string() + "' >/dev/null";
        ok_ = std::system(command.c_str()) == 0;
    }
    ~StarterWorld() { fs::remove_all(root_); }
    bool ok() const { return ok_; }

    fs::path fresh_home() const {
        const fs::path home = root_ / "home";
        fs::remove_all(home);
        fs::copy(root_ / "world", home, fs::copy_options::recursive);
        fs::copy_file(home / "QuickFlight.txt", home / "Flight.txt");
        set_line(home / "Flight.txt", 2, "#FALSE#");   // the club's roster, not a quick flight
        set_line(home / "Flight.txt", 6, "\"Demo\"");
        return home;
    }

private:
    fs::path root_;
    bool ok_ = false;
};

const StarterWorld& world() {
    static const StarterWorld w;
    return w;
}

struct Pass {
    size_t yield = 0;
    int64_t pass_us = 0, frame_us = 0, terrain_us = 0, draws = 0;
};

struct Session {
    int status = -1;
    std::vector<Pass> passes;
    long long peak_kb = 0;
    double cpu_s = 0;   // the program's processor time, all its threads (start-up included)
    std::string states;
};

double children_cpu_s() {
    rusage u{};
    ::getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

Session run_session(const fs::path& home, const std::string& script) {
    write_file(home / "script.txt", script + "timing\n");
    const std::string command = "VANT_HOME='" + home.string() + "' VANT_SCRIPT='" + (home / "script.txt").string() +
                                "' SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null '" VANTNOW_BINARY "' 2>/dev/null";
    Session s;
    const double cpu_before = children_cpu_s();
    FILE* out = ::popen(command.c_str(), "r");
    if (out == nullptr) return s;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
        std::istringstream words(buffer);
        std::string what;
        words >> what;
        if (what == "timing") {
            Pass p;
            words >> p.yield >> p.pass_us >> p.frame_us >> p.terrain_us >> p.draws;
            s.passes.push_back(p);
        } else if (what == "peak_memory_kb") {
            words >> s.peak_kb;
        } else if (what == "state") {
            s.states += buffer;
        }
    }
    const int raw = ::pclose(out);
    s.cpu_s = children_cpu_s() - cpu_before;
    s.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return s;
}

double ms(int64_t us) { return static_cast<double>(us) / 1000; }

// Percentile q of the pass times, nearest rank.
int64_t percentile(std::vector<int64_t> sorted, double q) {
    if (sorted.empty()) return 0;
    std::sort(sorted.begin(), sorted.end());
    const size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

void report(benchmark::State& state, const Session& s, const char* what) {
    if (s.status != 0 || s.passes.size() <= kWarmUpPasses) {
        state.SkipWithError(("the session ended with status " + std::to_string(s.status) + " after " +
                             std::to_string(s.passes.size()) + " passes").c_str());
        return;
    }
    const std::vector<Pass> passes(s.passes.begin() + kWarmUpPasses, s.passes.end());
    std::vector<int64_t> times, draws, session_times;
    int64_t total = 0, frames = 0, longest_rebuild = 0, rebuild_passes = 0, over_budget = 0;
    for (const Pass& p : passes) {
        times.push_back(p.pass_us);
        session_times.push_back(p.pass_us - p.frame_us);
        draws.push_back(p.draws);
        total += p.pass_us;
        frames += p.frame_us;
        over_budget += p.pass_us > kBudgetUs ? 1 : 0;
        if (p.terrain_us > 0) {
            ++rebuild_passes;
            longest_rebuild = std::max(longest_rebuild, p.pass_us);
        }
    }
    const int64_t median = percentile(times, 0.5);
    state.SetIterationTime(static_cast<double>(median) / 1e6);
    state.counters["passes"] = static_cast<double>(passes.size());
    state.counters["median_ms"] = ms(median);
    state.counters["p99_ms"] = ms(percentile(times, 0.99));
    state.counters["max_ms"] = ms(*std::max_element(times.begin(), times.end()));
    state.counters["frame_share"] = static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(total, 1));
    state.counters["session_share"] = 1 - state.counters["frame_share"];
    state.counters["session_median_ms"] = ms(percentile(session_times, 0.5));
    state.counters["over_20ms"] = static_cast<double>(over_budget);
    state.counters["rebuild_passes"] = static_cast<double>(rebuild_passes);
    state.counters["rebuild_max_ms"] = ms(longest_rebuild);
    state.counters["draws_per_frame"] = static_cast<double>(percentile(draws, 0.5));
    state.counters["max_draws"] = static_cast<double>(*std::max_element(draws.begin(), draws.end()));
    state.counters["rebuild_per_median"] = static_cast<double>(longest_rebuild) / static_cast<double>(std::max<int64_t>(median, 1));
    // On a machine shared with other work the wall times stretch; the processor time less so.
    state.counters["cpu_s"] = s.cpu_s;
    state.counters["peak_MiB"] = static_cast<double>(s.peak_kb) / 1024;

    // The largest passes, for a person who wants to know which stretch of the flight they were.
    std::vector<Pass> largest = passes;
    std::sort(largest.begin(), largest.end(), [](const Pass& a, const Pass& b) { return a.pass_us > b.pass_us; });
    largest.resize(std::min<size_t>(largest.size(), 5));
    std::fprintf(stderr, "%s: largest passes (yield: pass / frame / terrain rebuild, ms):", what);
    for (const Pass& p : largest)
        std::fprintf(stderr, "  %zu: %.1f / %.1f / %.1f", p.yield, ms(p.pass_us), ms(p.frame_us), ms(p.terrain_us));
    std::fprintf(stderr, "\n");
    if (!s.states.empty()) std::fprintf(stderr, "%s", s.states.c_str());
}

size_t airfield_passes() {
    const char* n = std::getenv("VANTNOW_BENCH_PASSES");
    return n != nullptr && std::atoi(n) > 0 ? static_cast<size_t>(std::atoi(n)) : 1000;
}

// The club's roster of ten holds the own glider, eight more and the tow plane; two more pilots
// make ten computer gliders beside the tug.
void ten_computer_gliders(const fs::path& home) {
    std::ofstream roster(home / "Pilots" / "VantiaClub.txt", std::ios::binary | std::ios::app);
    roster << "11,\"Club15\",\"D-V11\",\"EXPERT\",\"Karl\",\"\",\"Vantia\",0,4210752,\"V11\"\r\n"
           << "12,\"Racer15\",\"D-V12\",\"EXPERIENCE\",\"Lena\",\"\",\"Vantia\",0,8421631,\"V12\"\r\n";
}

std::string end_at(size_t yield) {
    return "key " + std::to_string(yield) + " 0x1B\nkey " + std::to_string(yield + 6) + " 0x59\n";
}

void airfield(benchmark::State& state, bool outside) {
    if (!world().ok()) {
        state.SkipWithError("the starter world could not be generated");
        return;
    }
    for (auto _ : state) {
        const fs::path home = world().fresh_home();
        ten_computer_gliders(home);
        const size_t passes = airfield_passes();
        std::string script = "step 20\nseed 7\nstate 20\n";
        if (outside) script += "key 10 0x72\n";   // F3: the outside view
        script += "state " + std::to_string(passes) + "\n" + end_at(passes);
        report(state, run_session(home, script), outside ? "outside" : "cockpit");
    }
}

void BM_AirfieldCockpitView(benchmark::State& state) { airfield(state, false); }
void BM_AirfieldOutsideView(benchmark::State& state) { airfield(state, true); }

// Training task 1 starts in the air. The stick is joystick 1 (roll X, pitch Y, rudder Z, trim
// lever on the slider); Shift+A hands the pitch to the speed assist, which holds the trimmed
// speed, and the lever is eased forward to about 200 km/h: a held stick alone lets the speed swing
// until the glider breaks. The contest glider of the roster takes the speed; the trainer does not.
void BM_StraightAt200KmhOverTheScenery(benchmark::State& state) {
    if (!world().ok()) {
        state.SkipWithError("the starter world could not be generated");
        return;
    }
    for (auto _ : state) {
        const fs::path home = world().fresh_home();
        set_line(home / "Flight.txt", 4, "1");
        set_line(home / "Flight.txt", 5, "6");   // Racer15
        const fs::path ini = home / "Vant.ini";
        set_line(ini, 16, "1,1,1,1");
        set_line(ini, 17, "1,2,3,7");
        set_line(ini, 31, "1,1,0,0,0,0");
        constexpr size_t kPasses = 6000 + kWarmUpPasses;
        std::ostringstream script;
        script << "step 20\nseed 7\njoystick\naxis 0 7 6500\nkey 5 0x10\nkey 5 0x41\n";
        for (int lever = 6000, at = 50; lever >= 2000; lever -= 500, at += 50) script << "axis " << at << " 7 " << lever << "\n";
        for (size_t at = 500; at <= kPasses; at += 500) script << "state " << at << "\n";
        script << end_at(kPasses);
        report(state, run_session(home, script.str()), "straight at 200 km/h");
    }
}

// The club's ten lines over and over, each pilot with a registration of its own: one tow plane
// in ten. Every glider costs the start-up its textures and every pass its flight and checks.
void BM_ClubFlightWithPilots(benchmark::State& state) {
    if (!world().ok()) {
        state.SkipWithError("the starter world could not be generated");
        return;
    }
    const char* types[] = {"Trainer", "Club15", "Club15", "Club15", "Club15", "Racer15", "Racer15", "Trainer", "Trainer", "Tug"};
    for (auto _ : state) {
        const fs::path home = world().fresh_home();
        std::string roster;
        for (int64_t k = 1; k <= state.range(0); ++k)
            roster += std::to_string(k) + ",\"" + types[(k - 1) % 10] + "\",\"D-" + std::to_string(10000 + k) +
                      "\",\"EXPERT\",\"P" + std::to_string(k) + "\",\"\",\"Vantia\",0,2631910,\"" + std::to_string(k) + "\"\r\n";
        write_file(home / "Pilots" / "VantiaClub.txt", roster);
        const size_t passes = airfield_passes();
        report(state, run_session(home, "step 20\nseed 7\nstate " + std::to_string(passes) + "\n" + end_at(passes)),
               "club flight");
    }
}

BENCHMARK(BM_AirfieldCockpitView)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AirfieldOutsideView)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StraightAt200KmhOverTheScenery)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClubFlightWithPilots)->Arg(10)->Arg(4000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
