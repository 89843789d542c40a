// Memory of the drawn game over a long offscreen run: level 1 through the
// whole program at 1280x720, 1,200 frames. Reports the resident set after 200
// frames and after 1,200 (flat when nothing piles up) and the peak. Its own
// program, since the peak belongs to the process.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Program.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"

namespace {

using namespace quendrel;

// A field of /proc/self/status in megabytes (VmRSS, VmHWM).
double statusMegabytes(const std::string& field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1) / 1024.0;
    return 0.0;
}

void BM_ResidentAfter1200Frames(benchmark::State& state) {
    Log::setEcho(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    const auto dir = std::filesystem::temp_directory_path() / ("quendrel_bench_mem_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        SettingsStore seed(dir / SettingsStore::kFileName);
        seed.setInt("Tutorial", 1);
    }
    app::AppOptions options;
    options.level = 1;
    options.headless = true;
    options.dataDir = dir.string();
    options.screenshot = (dir / "unused.png").string();
    double at200 = 0, at1200 = 0;
    for (auto _ : state) {
        app::Program program(options);
        std::string error;
        if (!program.start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        program.frame();
        PlatformServices::of(program.runtime()).overlays().press(OverlayKind::SignInPrompt, "cancel");
        for (int frame = 1; frame < 1200; ++frame) {
            program.frame();
            if (frame == 200) at200 = statusMegabytes("VmRSS");
        }
        at1200 = statusMegabytes("VmRSS");
    }
    state.counters["rss_mb_at_200"] = at200;
    state.counters["rss_mb_at_1200"] = at1200;
    state.counters["peak_rss_mb"] = statusMegabytes("VmHWM");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ResidentAfter1200Frames)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
