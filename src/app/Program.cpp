#include "app/Program.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <iomanip>
#include <optional>
#include <iostream>
#include <string>

#include "app/GameBuild.hpp"
#include "app/PlayNarration.hpp"
#include "app/QuitSignals.hpp"
#include "app/Window.hpp"
#include "content/LevelLayout.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/SdlInputAdapter.hpp"
#include "engine/platform/BetweenFrames.hpp"
#include "engine/platform/services/Haptics.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/Overlays.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "engine/replay/InputTape.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/view/GraphicsLevel.hpp"
#include "engine/view/GraphicsQuality.hpp"
#include "render/Renderer.hpp"

namespace quendrel::app {
namespace {

#ifdef __EMSCRIPTEN__
constexpr std::launch kBesideUs = std::launch::deferred;  // no threads in the page
#else
// Without an explicit policy std::async may defer the task, and the font would then be baked only
// inside get().
constexpr std::launch kBesideUs = std::launch::async;
#endif

double now() { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

}  // namespace

Program::Program(AppOptions options) : options_(std::move(options)) {}

Program::~Program() {
    // The game goes before the window and its GL context, the renderer with the context.
    input_.reset();
    runtime_.reset();
    renderer_.reset();
    window_.reset();
    // Mirrors start(): the handlers went in after SDL_Init, so they come out before SDL_Quit.
    quitSignals_.reset();
    if (sdlStarted_) SDL_Quit();
}

bool Program::start(std::string& error) {
    const bool wantsPicture = !options_.screenshot.empty();
    const bool windowed = !options_.headless || wantsPicture;
    fixedTime_ = options_.headless || wantsPicture;
    if (windowed && wantsPicture && !displayAvailable()) {
        // A screenshot needs no display: SDL's offscreen driver renders all the same.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    SdlInputAdapter::setHints();
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = std::string("SDL could not start: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    quitSignals_ = std::make_unique<QuitSignals>();
    const SoundOutput sound = options_.headless || wantsPicture ? SoundOutput::Silent : SoundOutput::Device;
    if (!windowed) {
        size_ = {options_.width, options_.height};
        runtime_ = makeRuntime(options_, sound);
        GraphicsQuality::of(*runtime_).setHigh(GraphicsLevel::of(*runtime_).high(runtime_->settings()));
        loadFirstScene(*runtime_, options_);
        input_ = std::make_unique<SdlInputAdapter>(Input::of(*runtime_));
        return true;
    }

    // The game is built, and the font baked, while the GL driver loads and the
    // renderer compiles its shaders.
    GameBuild build(options_, sound);
    std::future<render::FontAtlas> font = std::async(kBesideUs, [] {
        render::FontAtlas atlas;
        atlas.load();
        return atlas;
    });
    WindowConfig config;
    config.width = options_.width;
    config.height = options_.height;
    config.hidden = options_.headless || wantsPicture;
    const bool high = startsWithHighGraphics(options_);
    if (!high) config.samples = 0;
    // Software drawing offscreen (tests, pictures) pays for every sample on
    // the processor: one a pixel there unless QUENDREL_MULTISAMPLE asks for more.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && std::string(driver) == "offscreen") {
        const char* asked = std::getenv("QUENDREL_MULTISAMPLE");
        config.samples = asked && high ? std::clamp(std::atoi(asked), 0, 8) : 0;
    }
    window_ = Window::open(config, error);
    if (!window_) return false;
    size_ = window_->drawableSize();
    build.setScreen(size_);
    renderer_ = std::make_unique<render::Renderer>();
    renderer_->setShadows(drawnHigh_ = high);
    if (!renderer_->init(error, font.get())) return false;
    SDL_InitSubSystem(SDL_INIT_SENSOR | SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
    runtime_ = build.take();
    GraphicsQuality::of(*runtime_).setHigh(high);
    input_ = std::make_unique<SdlInputAdapter>(Input::of(*runtime_));
    input_->openSensors();
    Haptics::of(*runtime_).openDevice();
    runtime_->setDrawHook([this] {
        if (!drawing_) return;
        // A change of the graphics setting shows from the next frame on (the edges wait for a start).
        const bool high = GraphicsLevel::of(*runtime_).high(runtime_->settings());
        if (high != drawnHigh_) {
            renderer_->setShadows(drawnHigh_ = high);
            GraphicsQuality::of(*runtime_).setHigh(high);  // the effects follow the same choice
        }
        renderer_->draw(*runtime_, size_.x, size_.y);
        if (captureEveryFrame_) capture_ = renderer_->readPixels(size_.x, size_.y);
    });
    return true;
}

void Program::pumpEvents() {
    if (QuitSignals::requested()) closed_ = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                    runtime_->setFocus(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    runtime_->setFocus(false);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                runtime_->setFocus(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                runtime_->setFocus(true);
                break;
            case SDL_KEYDOWN:
                if (window_ && !e.key.repeat &&
                    (e.key.keysym.sym == SDLK_F11 ||
                     (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                    // The continue below belongs to the while loop: the key press that toggles
                    // fullscreen skips the routing at the end and never reaches the input.
                    window_->toggleFullscreen();
                    continue;
                }
                break;
            default:
                break;
        }
        if (!routeToOverlays(e)) input_->handle(e);
    }
}

bool Program::routeToOverlays(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        // An ad or prompt over the screen keeps a pad's focus keys from the
        // buttons under it; B still reaches the game, which closes it first.
        const auto b = e.cbutton.button;
        const bool walksOrPresses = b == SDL_CONTROLLER_BUTTON_A || b == SDL_CONTROLLER_BUTTON_DPAD_UP ||
                                    b == SDL_CONTROLLER_BUTTON_DPAD_DOWN || b == SDL_CONTROLLER_BUTTON_DPAD_LEFT ||
                                    b == SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        auto* services = runtime_->system<PlatformServices>();
        return walksOrPresses && services && services->overlays().anyModal();
    }
    if (e.type != SDL_FINGERDOWN && e.type != SDL_FINGERUP && e.type != SDL_FINGERMOTION) return false;
    auto* services = runtime_->system<PlatformServices>();
    if (!services) return false;
    const std::int64_t finger = e.tfinger.fingerId;
    const glm::vec2 screen{static_cast<float>(size_.x), static_cast<float>(size_.y)};
    const glm::vec2 pixel{e.tfinger.x * screen.x, (1.f - e.tfinger.y) * screen.y};
    Overlays& overlays = services->overlays();
    if (e.type == SDL_FINGERDOWN) {
        bool onButton = false;
        for (const Overlay* o : overlays.all())
            for (const OverlayButton& b : o->buttons) onButton = onButton || b.rect.pixels(screen, overlays.safeArea()).contains(pixel);
        if (!onButton && !overlays.anyModal()) return false;
        overlayFingers_.insert(finger);
        return true;
    }
    if (!overlayFingers_.count(finger)) return false;
    if (e.type == SDL_FINGERUP) {
        overlayFingers_.erase(finger);
        overlays.tap(pixel, screen);
    }
    return true;
}

void Program::paceFrame(double frameStart) {
#ifdef __EMSCRIPTEN__
    (void)frameStart;  // the browser's animation frame paces the loop
#else
    // Without vsync the loop waits out the rest of a 60 Hz frame itself.
    if (!window_ || window_->vsync() || fixedTime_) return;
    // A frame that took 10 ms leaves about 6.67 ms, cut down to a delay of 6 ms. A remainder of 1
    // ms or less is not waited for, and a late frame gives a negative one.
    const double left = kFixedFrame - (now() - frameStart);
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
#endif
}

bool Program::frame(int catchUpSteps) {
    const double start = now();
    pumpEvents();
    if (closed_) return false;
    if (window_) size_ = window_->drawableSize();
    runtime_->setScreenSize({static_cast<float>(size_.x), static_cast<float>(size_.y)});
    // Catch-up frames are not drawn; the shown frame is, unless drawing is off.
    const bool drawShown = drawing_;
    drawing_ = false;
    // A quit asked for during one step drops the remaining steps; the shown frame below still runs
    // before frame() returns false.
    for (int i = 0; i < catchUpSteps && !runtime_->quitRequested(); ++i) {
        if (beforeEachFrame_) beforeEachFrame_();
        runtime_->runFrame(kFixedFrame);
        ++framesRun_;
        BetweenFrames::runPending();
    }
    drawing_ = drawShown;
    if (beforeEachFrame_) beforeEachFrame_();

    double dt = kFixedFrame;
    if (!fixedTime_) {
        // lastTime_ starts at -1, meaning no earlier frame to measure from, so the first one gets
        // the fixed step.
        dt = lastTime_ < 0 ? kFixedFrame : start - lastTime_;
        if (dt > 0.25) dt = 0.25;  // a stall (window dragged, debugger) is not a jump
    }
    lastTime_ = start;
    // framesRun_ is raised only after the frame has run, hence the + 1: with 60 frames asked for,
    // the frame that starts at 59 is the last. Capturing is switched on before it runs because the
    // hook reads the pixels ahead of swap(), after which the back buffer's contents are undefined.
    const bool lastFrame = options_.frames > 0 && framesRun_ + 1 >= options_.frames;
    if (lastFrame && !options_.screenshot.empty()) captureEveryFrame_ = true;
    // A replay at double speed plays two of its frames in each shown frame.
    InputTape& tape = InputTape::of(*runtime_);
    const int runs = tape.playing() ? tape.speed() : 1;
    for (int i = 0; i < runs; ++i) runtime_->runFrame(dt);
    ++framesRun_;
    if (window_) window_->swap();
    // Between frames: the work a browser gives no thread (the settings file, the services' callbacks).
    BetweenFrames::runPending();
    paceFrame(start);
    return !runtime_->quitRequested();
}

int Program::run() {
    if (!options_.screenshot.empty() && options_.frames <= 0) options_.frames = 60;
    // Headless, a replay runs to its end; anything else stops after 600 frames.
    const bool replayToEnd = !options_.replay.empty() && !window_ && options_.frames <= 0;
    if (!window_ && options_.frames <= 0 && !replayToEnd) options_.frames = 600;
    // Headless, the game says what happens in it, as the demo does: a level file can be tried without a window.
    std::optional<PlayNarration> narration;
    LogErrors errors;
    if (!window_ && options_.replay.empty()) {
        narration.emplace(*runtime_);
        errors.fresh();  // what the start logged was said already
        // The story is told in full sentences, errors among them; a developer
        // who asked for debug lines keeps the log's own echo with them.
        if (!Log::debugLines()) Log::setEcho(false);
    }
    while (frame()) {
        if (narration) {
            for (const std::string& line : errors.fresh()) std::cout << narration->stamp() << "error: " << line << "\n";
            narration->frame(std::cout);
        }
        if (options_.frames > 0 && framesRun_ >= options_.frames) break;
        if (replayToEnd && !InputTape::of(*runtime_).playing()) break;
    }
    if (replayToEnd) return reportReplay(std::cout);
    if (narration) {
        Log::setEcho(true);
        std::cout << "Ran " << framesRun_ << " frames (" << std::fixed << std::setprecision(1)
                  << runtime_->clock().realTime() << " s of game).\n";
    }
    if (!options_.screenshot.empty()) {
        if (capture_.empty() && renderer_) capture_ = renderer_->readPixels(size_.x, size_.y);
        if (!render::writePng(options_.screenshot, size_.x, size_.y, capture_)) {
            std::cerr << "The screenshot could not be written to " << options_.screenshot << ".\n";
            return 1;
        }
        std::cout << "Wrote " << options_.screenshot << " (" << size_.x << "x" << size_.y << ", frame " << framesRun_
                  << ").\n";
    }
    return 0;
}

int Program::reportReplay(std::ostream& out) const {
    const InputTape& tape = InputTape::of(*runtime_);
    if (tape.totalFrames() == 0) {
        out << "No replay was played.\n";
        return 1;
    }
    out << "Replayed " << tape.playedFrames() << " of " << tape.totalFrames() << " frames of level "
        << tape.tape().start.level << ": ";
    if (const auto at = tape.divergedAt()) {
        // The index counts from 0 and the sentence from 1: a difference at index 0 is reported as
        // frame 1.
        out << "the world differs from the recording from frame " << *at + 1 << " on.\n";
        return 1;
    }
    out << "every frame's world is as recorded.\n";
    return 0;
}

int runMain(int argc, const char* const* argv) {
    // Debug lines (one comes every frame of a level) cost more than the frame's
    // own work in a browser's console: only debug builds, or QUENDREL_DEBUG_LOG=1, print them.
#ifdef NDEBUG
    const char* debugLog = std::getenv("QUENDREL_DEBUG_LOG");
    Log::setDebugLines(debugLog != nullptr && std::string(debugLog) != "0");
#endif
#ifdef __EMSCRIPTEN__
    return runInBrowser(argc, argv);
#endif
    AppOptions options;
    if (auto code = parseCommandLine(argc, argv, options)) return *code;
    if (!options.replay.empty()) {
        // A replay that cannot be played is said at once, not found out in a window.
        const RecordingOrError read = readRecordingFile(options.replay);
        if (const auto* why = std::get_if<std::string>(&read)) {
            std::cerr << *why << "\n";
            return 1;
        }
    }
    if (!options.levelFile.empty()) {
        // Refused before any window opens, with the sentence the game would show.
        std::string error;
        const auto layout = content::loadLevelLayout(options.levelFile, error);
        if (!layout) {
            std::cerr << error << "\n";
            return 2;
        }
        options.level = layout->level;
    }
    if (options.demo) return runDemo(options, std::cout);

    if (!options.replay.empty() && !options.headless && options.screenshot.empty() && !displayAvailable()) {
        std::cout << "No display found: playing the replay headless.\n";
        options.headless = true;
    }
    const bool needsWindow = !options.headless && options.screenshot.empty();
    if (needsWindow && !displayAvailable()) {
        std::cout << "No display found (DISPLAY and WAYLAND_DISPLAY are unset): running the headless demo instead.\n";
        return runDemo(options, std::cout);
    }
    Program program(options);
    std::string error;
    if (!program.start(error)) {
        if (needsWindow) {
            std::cout << "No window could be opened (" << error << "): running the headless demo instead.\n";
            return runDemo(options, std::cout);
        }
        std::cerr << error << "\n";
        return 1;
    }
    return program.run();
}

}  // namespace quendrel::app
