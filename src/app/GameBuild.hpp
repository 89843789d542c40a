#pragma once
// Builds the game (its runtime and first scene) on a worker thread while the
// calling thread starts the window and the renderer. Loading the GL driver and
// compiling shaders take most of a start, and the game needs neither.
//
// Until take() returns, the caller leaves the game alone: nothing else may
// make, run or look up a runtime, nor run the between-frames queue. The game
// is handed over, and destroyed, on the calling thread. Where there are no
// threads (the browser), the game is built in place.
#include <exception>
#include <memory>
#include <thread>

#include "app/AppOptions.hpp"
#include "app/GameSetup.hpp"

namespace quendrel::app {

class GameBuild {
public:
    GameBuild(AppOptions options, SoundOutput sound);
    ~GameBuild();  // waits for the worker; a game not taken goes with it
    GameBuild(const GameBuild&) = delete;
    GameBuild& operator=(const GameBuild&) = delete;

    // Waits for the build to end; rethrows what it threw.
    std::unique_ptr<Runtime> take();

private:
    void build() noexcept;

    AppOptions options_;
    SoundOutput sound_;
    std::unique_ptr<Runtime> runtime_;
    std::exception_ptr failure_;
    std::thread worker_;
};

}  // namespace quendrel::app
