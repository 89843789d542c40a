#pragma once
// Builds the game (its runtime and first scene) on a worker thread while the
// calling thread opens the window and starts the renderer. Loading the GL
// driver and compiling shaders take most of a start, and the game needs
// neither: only the screen's size, which the window gives.
//
// The worker makes the runtime at once, then waits for the size before it
// loads the first scene. Until take() returns, the caller leaves the game
// alone: nothing else may make, run or look up a runtime, nor run the
// between-frames queue. The game is handed over, and destroyed, on the calling
// thread. Where there are no threads (the browser), take() builds it in place.
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <glm/vec2.hpp>

#include "app/AppOptions.hpp"
#include "app/GameSetup.hpp"

namespace quendrel::app {

class GameBuild {
public:
    GameBuild(AppOptions options, SoundOutput sound);
    // Waits for the worker; a game not taken goes with it, its scene unloaded
    // if the size never came.
    ~GameBuild();
    GameBuild(const GameBuild&) = delete;
    GameBuild& operator=(const GameBuild&) = delete;

    // The drawable size in pixels: the game's screen from its first scene on.
    void setScreen(glm::ivec2 size);
    // Waits for the build to end; rethrows what it threw. Needs setScreen first.
    std::unique_ptr<Runtime> take();

private:
    void makeGame();
    void loadScene();
    void work() noexcept;
    std::optional<glm::ivec2> waitForScreen();

    AppOptions options_;
    SoundOutput sound_;
    std::unique_ptr<Runtime> runtime_;
    std::exception_ptr failure_;
    std::mutex mutex_;
    std::condition_variable screenSet_;
    std::optional<glm::ivec2> screen_;
    bool abandoned_ = false;
    std::thread worker_;
};

}  // namespace quendrel::app
