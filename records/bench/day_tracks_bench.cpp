// A client deletes the stale day tracks of its club when its host's session data names a day:
// this measures a normal day change against a day number far out (every day from 0 to 32,767),
// with a results folder of 0, 200 and 1,000 other files.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "records/records.h"
#include "runtime/paths.h"

namespace {

using namespace vant;
namespace fs = std::filesystem;

class ResultsFolder {
public:
    explicit ResultsFolder(int files) {
        std::string pattern = (fs::temp_directory_path() / "day_tracks_XXXXXX").string();
        root_ = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
        fs::create_directories(root_ / "Results");
        for (int k = 0; k < files; ++k) std::ofstream(root_ / "Results" / ("Pilot" + std::to_string(k) + ".dat")) << "x";
        set_program_folder(root_.string());
        NombreClub = "VantiaClub";
    }
    ~ResultsFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    void write_track(int day) const { std::ofstream(root_ / "Results" / ("VantiaClub." + std::to_string(day))) << "x"; }

private:
    fs::path root_;
};

// range(0): other files in the folder; range(1): 0 the day after the client's (its track
// deleted), 1 every day from 0 to 32,767 (the client's own track among them).
void BM_DeleteDayTracks(benchmark::State& state) {
    const ResultsFolder folder(static_cast<int>(state.range(0)));
    const bool far_out = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        folder.write_track(3);
        state.ResumeTiming();
        if (far_out) delete_day_tracks(-32767, 32767);
        else delete_day_tracks(3, 3);
    }
}
BENCHMARK(BM_DeleteDayTracks)->ArgsProduct({{0, 200, 1000}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
