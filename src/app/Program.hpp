#pragma once
// The program's frame loop: SDL events to the input, one runtime frame, the
// renderer through the runtime's draw hook, the swap. Tests drive it frame by
// frame through the same calls main() uses.
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/AppOptions.hpp"
#include "app/GameSetup.hpp"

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
    static constexpr double kFixedFrame = 1.0 / 60.0;

    explicit Program(AppOptions options);
    ~Program();

    // Opens the window (unless headless without a screenshot), the renderer and
    // the game, and loads the first scene. Returns false with a reason.
    bool start(std::string& error);
    // One pass of the loop; false once the game asked to quit or the window closed.
    bool frame();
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
    bool drawing_ = true;
    bool closed_ = false;
    std::set<std::int64_t> overlayFingers_;
    bool sdlStarted_ = false;
    int framesRun_ = 0;
    double lastTime_ = -1.0;
};

// The headless demo: plays the game with no window for a while and prints what
// happens (scene, objects, the car in play, texts on screen).
int runDemo(const AppOptions& options, std::ostream& out);

// main(): parses the command line and runs the program in the mode it asks for.
int runMain(int argc, const char* const* argv);

}  // namespace quendrel::app
