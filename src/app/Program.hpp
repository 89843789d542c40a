#pragma once
// The program's frame loop: SDL events to the input, one runtime frame, the
// renderer through the runtime's draw hook, the swap. Tests drive it frame by
// frame through the same calls main() uses.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/AppOptions.hpp"
#include "app/GameSetup.hpp"
#include "engine/core/FrameClock.hpp"

union SDL_Event;

namespace quendrel {
class SdlInputAdapter;
namespace render {
class Renderer;
}
}  // namespace quendrel

namespace quendrel::app {

class Window;
class QuitSignals;

class Program {
public:
    static constexpr double kFixedFrame = FrameClock::kProgramFrame;

    explicit Program(AppOptions options);
    ~Program();

    // Opens the window (unless headless without a screenshot), the renderer and
    // the game, and loads the first scene. Returns false with a reason.
    bool start(std::string& error);
    // One pass of the loop; false once the game asked to quit or the window closed.
    // catchUpSteps extra game frames of 1/60 s run first, undrawn (a slow
    // browser keeping the autopilot's demo in step with real time).
    bool frame(int catchUpSteps = 0);
    // Every game frame from now on is 1/60 s, whatever the real time (the headless modes, the demo).
    void useFixedFrameTime() { fixedTime_ = true; }
    // Runs before every game frame, caught-up ones too (the demo's answers to the services' prompts).
    void setBeforeEachFrame(std::function<void()> hook) { beforeEachFrame_ = std::move(hook); }
    // Runs until quit or --frames, then writes --screenshot. Returns the exit code.
    int run();

    Runtime& runtime() { return *runtime_; }
    render::Renderer* renderer() { return renderer_.get(); }
    bool hasWindow() const { return window_ != nullptr; }
    // The pixels of the frame drawn last (top row first), and its size.
    const std::vector<std::uint8_t>& lastCapture() const { return capture_; }
    int width() const { return size_.x; }
    int height() const { return size_.y; }
    // Keeps the pixels of every frame, so lastCapture() is fresh (tests).
    void setCaptureEveryFrame(bool on) { captureEveryFrame_ = on; }
    // Frames run without drawing while off (tests that play on to a moment).
    void setDrawing(bool on) { drawing_ = on; }

private:
    void pumpEvents();
    // Fingers on the services' screens go to their buttons, not to the game.
    bool routeToOverlays(const SDL_Event& event);
    void paceFrame(double frameStart);
    // After a headless --replay: what was played and whether it came out as recorded.
    int reportReplay(std::ostream& out) const;

    AppOptions options_;
    std::unique_ptr<QuitSignals> quitSignals_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<SdlInputAdapter> input_;
    std::vector<std::uint8_t> capture_;
    glm::ivec2 size_{1280, 720};
    bool fixedTime_ = false;
    bool captureEveryFrame_ = false;
    bool drawnHigh_ = true;  // the graphics level the renderer was last set to
    bool drawing_ = true;  // off while catch-up frames run, or while a caller plays without pictures
    std::function<void()> beforeEachFrame_;
    bool closed_ = false;
    std::set<std::int64_t> overlayFingers_;
    bool sdlStarted_ = false;
    int framesRun_ = 0;
    double lastTime_ = -1.0;
};

// The headless demo: plays the game with no window for a while and prints what
// happens (scene, objects, the car in play, texts on screen).
int runDemo(const AppOptions& options, std::ostream& out);

// The web build's main(): reads the page's arguments, opens the browser's
// storage, then runs the program one animation frame at a time. Returns at
// once; the page keeps running.
int runInBrowser(int argc, const char* const* argv);

// main(): parses the command line and runs the program in the mode it asks for.
int runMain(int argc, const char* const* argv);

}  // namespace quendrel::app
