// The drawn game as a player gets it: level 1 through the whole program at
// 1280x720 under SDL's offscreen driver (llvmpipe).
//   BM_DrawnFrame       one pass of the program's loop; time is the main
//                       thread's CPU (llvmpipe rasterises on its own threads)
//   BM_RendererDraw     the renderer alone, main-thread CPU, with the GL work
//                       finished inside the timing
//   BM_StartToFirstFrame  program start (window, renderer, game, first scene)
//                       to the first frame swapped, wall time, in a fork of
//                       this process: its libraries are already loaded
//   BM_ProgramLoad      what that leaves out: exec of the quendrel program to
//                       its exit with --help (loading and linking it and its
//                       libraries, static initialisers, the command line).
//                       The sum of the two is the start as a player sees it.
//   BM_RendererInit     Renderer::init in a current context, wall time
// QUENDREL_BENCH_GRAPHICS=low runs them all on the low graphics setting,
// QUENDREL_BENCH_SIZE=2400x1080 at another drawable size.
// Counters: draw_calls (those of the last frame), full_draw_calls (the same had
// the sun's map been drawn anew), allocations per frame (after warm-up),
// wall_ms; the renderer's also the visuals, those left out as out of view, and
// the vertices. A cold start is BM_StartToFirstFrame with
// MESA_SHADER_CACHE_DISABLE=true (Mesa), so every start compiles its shaders.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// to read medians.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ThreadClock.hpp"
#include "support/AllocationCounter.hpp"
#include "app/Program.hpp"
#include "app/Window.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "render/Renderer.hpp"


namespace {

using namespace quendrel;

using bench::threadSeconds;

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::filesystem::path dataDir() {
    auto dir = std::filesystem::temp_directory_path() / ("quendrel_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    SettingsStore seed(dir / SettingsStore::kFileName);
    seed.setInt("Tutorial", 1);  // no tutorial card over the lot
    return dir;
}

app::AppOptions levelOptions() {
    app::AppOptions options;
    options.level = 1;
    options.headless = true;
    options.dataDir = dataDir().string();
    options.screenshot = (std::filesystem::path(options.dataDir) / "unused.png").string();
    // QUENDREL_BENCH_GRAPHICS=low measures the light look.
    if (const char* graphics = std::getenv("QUENDREL_BENCH_GRAPHICS")) options.graphics = graphics;
    if (const char* size = std::getenv("QUENDREL_BENCH_SIZE")) {
        int width = 0, height = 0;
        if (std::sscanf(size, "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
            options.width = width;
            options.height = height;
        }
    }
    return options;
}

// Each start in a fresh process, so nothing the driver compiled for an earlier
// one is still in memory (its on-disk shader cache stays, as for a player).
void BM_StartToFirstFrame(benchmark::State& state) {
    Log::setEcho(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    const app::AppOptions options = levelOptions();
    for (auto _ : state) {
        int channel[2];
        if (pipe(channel) != 0) {
            state.SkipWithError("No pipe to the started program.");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            const double w0 = wallSeconds();
            double elapsed = -1.0;
            {
                app::Program program(options);
                std::string error;
                if (program.start(error)) {
                    program.frame();
                    glFinish();
                    elapsed = wallSeconds() - w0;
                }
                if (write(channel[1], &elapsed, sizeof elapsed) != sizeof elapsed) _exit(1);
            }
            _exit(0);
        }
        close(channel[1]);
        double elapsed = -1.0;
        const bool read_ok = read(channel[0], &elapsed, sizeof elapsed) == sizeof elapsed;
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!read_ok || elapsed < 0) {
            state.SkipWithError("The program did not start in the child process.");
            return;
        }
        state.SetIterationTime(elapsed);
    }
}
// First, while this process has no GL context of its own to fork with.
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

std::filesystem::path programNextToThis() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "quendrel";
}

void BM_ProgramLoad(benchmark::State& state) {
    const std::string program = programNextToThis().string();
    if (access(program.c_str(), X_OK) != 0) {
        state.SkipWithError(("No quendrel program next to this benchmark (" + program + ").").c_str());
        return;
    }
    for (auto _ : state) {
        const double w0 = wallSeconds();
        const pid_t child = fork();
        if (child == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execl(program.c_str(), program.c_str(), "--help", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        const double elapsed = wallSeconds() - w0;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("quendrel --help did not exit cleanly.");
            return;
        }
        state.SetIterationTime(elapsed);
    }
}
BENCHMARK(BM_ProgramLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

struct Game {
    std::unique_ptr<app::Program> program;
    bool ok = false;

    Game() {
        Log::setEcho(false);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        program = std::make_unique<app::Program>(levelOptions());
        std::string error;
        if (!program->start(error)) return;
        program->frame();
        PlatformServices::of(program->runtime()).overlays().press(OverlayKind::SignInPrompt, "cancel");
        for (int i = 0; i < 120; ++i) program->frame();  // warm-up: caches, buffers, shader variants
        ok = true;
    }
};

Game& game() {
    static Game g;
    return g;
}

void BM_DrawnFrame(benchmark::State& state) {
    Game& g = game();
    if (!g.ok) {
        state.SkipWithError("No offscreen GLES context could be made.");
        return;
    }
    long allocations = 0;
    double wall = 0;
    for (auto _ : state) {
        const std::uint64_t a0 = alloc_count::now();
        const double w0 = wallSeconds();
        const double t0 = threadSeconds();
        g.program->frame();
        state.SetIterationTime(threadSeconds() - t0);
        wall += wallSeconds() - w0;
        allocations += static_cast<long>(alloc_count::now() - a0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = g.program->renderer()->lastFrame().drawCalls;
    state.counters["full_draw_calls"] = g.program->renderer()->lastFrame().fullDrawCalls();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["wall_ms"] = wall / n * 1e3;
}
BENCHMARK(BM_DrawnFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_RendererDraw(benchmark::State& state) {
    Game& g = game();
    if (!g.ok) {
        state.SkipWithError("No offscreen GLES context could be made.");
        return;
    }
    render::Renderer& r = *g.program->renderer();
    long allocations = 0;
    for (auto _ : state) {
        const std::uint64_t a0 = alloc_count::now();
        const double t0 = threadSeconds();
        r.draw(g.program->runtime(), g.program->width(), g.program->height());
        glFinish();
        state.SetIterationTime(threadSeconds() - t0);
        allocations += static_cast<long>(alloc_count::now() - a0);
    }
    state.counters["draw_calls"] = r.lastFrame().drawCalls;
    state.counters["full_draw_calls"] = r.lastFrame().fullDrawCalls();
    state.counters["visuals"] = r.lastFrame().visuals;
    state.counters["culled_visuals"] = r.lastFrame().culledVisuals;
    state.counters["scene_vertices"] = static_cast<double>(r.lastFrame().sceneVertices);
    state.counters["meshes_uploaded"] = static_cast<double>(r.lastFrame().meshesUploaded);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RendererDraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_RendererInit(benchmark::State& state) {
    Log::setEcho(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_Init(SDL_INIT_EVENTS);
    std::string error;
    app::WindowConfig config;
    config.hidden = true;
    config.vsync = false;
    auto window = app::Window::open(config, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        const double w0 = wallSeconds();
        render::Renderer renderer;
        if (!renderer.init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        glFinish();
        state.SetIterationTime(wallSeconds() - w0);
    }
}
BENCHMARK(BM_RendererInit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
