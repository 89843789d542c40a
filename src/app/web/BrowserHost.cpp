// The program in a browser page: the same Program as on the desktop, driven
// one animation frame at a time. Before the first frame the data folder /data
// is loaded from IndexedDB (IDBFS); every finished settings write, and the
// page going out of sight, copies it back. The page talks to the game through
// quendrel_status() and quendrel_back(); the game's fatal errors reach the
// page's Module.quendrelFatal(message).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "app/Autoplay.hpp"
#include "app/CanvasSize.hpp"
#include "app/Program.hpp"
#include "app/StatusReport.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/web/WebTilt.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/platform/AssetDirectory.hpp"
#include "engine/platform/BetweenFrames.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/platform/web/Browser.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/hud/General.hpp"

// clang-format off
// Mounts IndexedDB at `folder` and loads it; answers quendrel_storage_opened(1),
// or (0) when the browser refuses IndexedDB (private mode) or does not answer.
EM_JS(void, quendrel_js_open_storage, (const char* folderName), {
    var folder = UTF8ToString(folderName);
    var answered = false;
    function answer(ok) {
        if (answered) return;
        answered = true;
        _quendrel_storage_opened(ok ? 1 : 0);
    }
    try { FS.mkdir(folder); } catch (e) {}
    if (typeof indexedDB === 'undefined') { answer(false); return; }
    try {
        FS.mount(IDBFS, {}, folder);
    } catch (e) {
        console.warn('IndexedDB could not be mounted at ' + folder + ': ' + e);
        answer(false);
        return;
    }
    setTimeout(function () { if (!answered) console.warn('IndexedDB did not answer in time.'); answer(false); }, 8000);
    FS.syncfs(true, function (err) {
        if (err) console.warn('IndexedDB refused to load ' + folder + ': ' + err);
        answer(!err);
    });
});

// Copies the mounted folders to IndexedDB; one copy at a time, the last request always honoured.
EM_JS(void, quendrel_js_sync_out, (), {
    var q = Module.quendrelStorageSync || (Module.quendrelStorageSync = { busy: false, again: false, failed: false });
    function run() {
        q.busy = true;
        FS.syncfs(false, function (err) {
            q.busy = false;
            if (err && !q.failed) console.warn('Progress could not be copied to IndexedDB: ' + err);
            q.failed = !!err;
            if (q.again) { q.again = false; run(); }
        });
    }
    if (q.busy) q.again = true; else run();
});

// True while no copy to IndexedDB is running or waiting.
EM_JS(int, quendrel_js_sync_idle, (), {
    var q = Module.quendrelStorageSync;
    return !q || (!q.busy && !q.again) ? 1 : 0;
});

EM_JS(void, quendrel_js_fatal, (const char* message), {
    var text = UTF8ToString(message);
    console.error(text);
    if (typeof Module.quendrelFatal === 'function') Module.quendrelFatal(text);
});

// The player chose Quit: the page decides what that means; an installed app's window closes.
EM_JS(void, quendrel_js_quit, (), {
    if (typeof Module.quendrelQuit === 'function') Module.quendrelQuit();
    else try { window.close(); } catch (e) {}
});

// The size in CSS pixels of the box the page gives the canvas (#stage, inside the
// safe area, clear of a notch): the drawing buffer keeps its shape, so nothing is
// squeezed. The whole window where the page has no such box.
EM_JS(double, quendrel_js_view_width, (), {
    var stage = document.getElementById('stage');
    return (stage && stage.getBoundingClientRect().width) || window.innerWidth || 1;
});
EM_JS(double, quendrel_js_view_height, (), {
    var stage = document.getElementById('stage');
    return (stage && stage.getBoundingClientRect().height) || window.innerHeight || 1;
});

// How far the notch and rounded corners still cover the canvas at each edge, in
// CSS pixels: the browser's safe-area insets, less what the page already keeps
// the canvas clear of. The page sizes the canvas inside the safe area, so this is
// zero there; a page that lets the picture run under the notch gets the insets.
EM_JS(void, quendrel_js_covered_edges, (double* out), {
    var probe = Module.quendrelSafeAreaProbe;
    if (!probe) {
        probe = document.createElement('div');
        probe.setAttribute('aria-hidden', 'true');
        probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
            'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
        document.body.appendChild(probe);
        Module.quendrelSafeAreaProbe = probe;
    }
    var inset = getComputedStyle(probe);
    var box = (Module.canvas || document.getElementById('canvas')).getBoundingClientRect();
    var w = document.documentElement.clientWidth || window.innerWidth;
    var h = document.documentElement.clientHeight || window.innerHeight;
    function covered(edge, clear, across) { return Math.min(Math.max(0, (parseFloat(edge) || 0) - clear), across); }
    HEAPF64[(out >> 3) + 0] = covered(inset.paddingLeft, box.left, box.width);
    HEAPF64[(out >> 3) + 1] = covered(inset.paddingRight, w - box.right, box.width);
    HEAPF64[(out >> 3) + 2] = covered(inset.paddingTop, box.top, box.height);
    HEAPF64[(out >> 3) + 3] = covered(inset.paddingBottom, h - box.bottom, box.height);
});

// WebAudio starts suspended until the player touches the page (and is
// suspended while the page is hidden): resume it on the first gesture, and on
// demand.
EM_JS(void, quendrel_js_audio, (int running), {
    Module.quendrelAudioWanted = !!running;
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
        var ctx = AL.contexts[id];
        if (!ctx || !ctx.audioCtx) continue;
        try {
            // Before the first gesture the browser may keep it waiting; that is no error.
            if (running && ctx.audioCtx.state === 'suspended') ctx.audioCtx.resume().catch(function () {});
            if (!running && ctx.audioCtx.state === 'running') ctx.audioCtx.suspend().catch(function () {});
        } catch (e) {}
    }
});

// A phone call, an alarm or another app's sound takes WebAudio away from the page
// (Safari says 'interrupted'; others suspend it) while the page may stay in
// sight: when that was not the game's own doing it is a focus loss.
EM_JS(void, quendrel_js_watch_audio, (), {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
        var ctx = AL.contexts[id];
        if (!ctx || !ctx.audioCtx || ctx.audioCtx.quendrelWatched) continue;
        ctx.audioCtx.quendrelWatched = true;
        (function (audio) {
            audio.addEventListener('statechange', function () {
                var taken = audio.state === 'interrupted' || (audio.state === 'suspended' && Module.quendrelAudioWanted);
                if (taken && document.visibilityState !== 'hidden') _quendrel_focus_lost();
            });
        })(ctx.audioCtx);
    }
});

// Whether the browser has promised to keep this site's storage (it may clear it
// under pressure otherwise): answers quendrel_storage_kept(1 / 0, or -1 when the
// browser does not say). With `ask` it asks for the promise first, which some
// browsers put to the player.
EM_JS(void, quendrel_js_storage_kept, (int ask), {
    var storage = typeof navigator !== 'undefined' ? navigator.storage : null;
    if (!storage || typeof storage.persisted !== 'function') { _quendrel_storage_kept(-1); return; }
    var question = ask && typeof storage.persist === 'function' ? storage.persist() : storage.persisted();
    question.then(function (kept) { _quendrel_storage_kept(kept ? 1 : 0); },
                  function (e) { console.warn('The browser did not say whether it keeps the progress: ' + e); });
});

// The page keeps the browser's install offer (beforeinstallprompt) for the game's Install button.
EM_JS(int, quendrel_js_install_offered, (), { return window.quendrelInstallPrompt ? 1 : 0; });
EM_JS(void, quendrel_js_install, (), {
    var offer = window.quendrelInstallPrompt;
    if (!offer) return;
    window.quendrelInstallPrompt = null; // an offer is good for one prompt
    try { offer.prompt(); } catch (e) { console.warn('The browser did not show its install prompt: ' + e); }
});

EM_JS(void, quendrel_js_listen_page, (), {
    function resume() { if (document.visibilityState !== 'hidden') _quendrel_audio_gesture(); }
    ['pointerup', 'touchend', 'keydown', 'click'].forEach(function (type) {
        window.addEventListener(type, resume, { capture: true, passive: true });
    });
    window.addEventListener('pagehide', function () { _quendrel_page_hidden(); });
    // The page frozen in the background (a phone call, the app switcher) runs nothing more until it thaws.
    document.addEventListener('freeze', function () { _quendrel_page_hidden(); });
    // (The window's blur and focus, another app's window taking over, reach the game through SDL as focus events.)
});
// clang-format on

namespace quendrel::app {
namespace {

constexpr const char* kDataFolder = "/data";
// Where the build packs the level files (cmake/Web.cmake).
constexpr const char* kAssetFolder = "/assets";
// A demo never touches the player's progress: it keeps its own in a folder
// (and IndexedDB store) of its own.
constexpr const char* kDemoFolder = "/demo-data";
constexpr float kNoStorageNoticeSeconds = 8.f;
// Game frames one drawn demo frame may run: a quarter second of game at most,
// so software-drawn browsers (the tests') still see the demo through in minutes.
constexpr int kMostDemoSteps = 15;

struct BrowserHost {
    AppOptions options;
    std::unique_ptr<Program> program;
    std::unique_ptr<WebTilt> tilt;
    std::string storage = "pending";
    bool syncing = false;  // IndexedDB is mounted and loaded
    bool hidden = false;
    bool stopped = false;
    // Said once, as soon as no sign-in prompt or ad covers the screen.
    std::string pendingNotice;
    bool soundOn = true;  // the game's sound setting, as the mix last showed it
    // The demo plays in 1/60 s game frames, as the headless demo does, however
    // slowly the browser draws: the time it owes is caught up undrawn.
    double demoOwed = 0.0;
    double demoLast = -1.0;
    // Time spent inside the game's steps, for measuring a level's frame cost.
    double busyMs = 0.0;
    // Asked once, at the first won level this visit, to keep the progress for good.
    bool askedToKeep = false;
};

BrowserHost& host() {
    static BrowserHost h;
    return h;
}

// The layout keeps its edge-anchored buttons clear of what still covers the
// canvas, as --safe-area does on a desktop: set every frame from the page, so a
// phone turned to its other side moves the notch's margin with it.
void followSafeArea(double pixelsPerCssX, double pixelsPerCssY) {
    BrowserHost& h = host();
    if (!h.program) return;
    double covered[4] = {0, 0, 0, 0};
    quendrel_js_covered_edges(covered);
    const SafeArea safe{static_cast<float>(std::floor(covered[0] * pixelsPerCssX)),
                        static_cast<float>(std::floor(covered[1] * pixelsPerCssX)),
                        static_cast<float>(std::floor(covered[2] * pixelsPerCssY)),
                        static_cast<float>(std::floor(covered[3] * pixelsPerCssY))};
    Runtime& rt = h.program->runtime();
    const SafeArea& now = rt.safeArea();
    if (safe.left == now.left && safe.right == now.right && safe.top == now.top && safe.bottom == now.bottom) return;
    rt.setSafeArea(safe);
    PlatformServices::of(rt).overlays().setSafeArea(safe);
}

void fitCanvas() {
    const glm::dvec2 css{quendrel_js_view_width(), quendrel_js_view_height()};
    const glm::ivec2 pixels = canvasPixels(css, emscripten_get_device_pixel_ratio());
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    if (w != pixels.x || h != pixels.y) emscripten_set_canvas_element_size("#canvas", pixels.x, pixels.y);
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    if (cssW != css.x || cssH != css.y) emscripten_set_element_css_size("#canvas", css.x, css.y);
    followSafeArea(pixels.x / css.x, pixels.y / css.y);
}

// A level in play pauses when it is interrupted, so it waits for the player's Resume.
void pauseLevel() {
    BrowserHost& h = host();
    if (!h.program) return;
    if (General* hub = General::Instance(h.program->runtime())) hub->PauseForInterruption();
}

// The player is away though the page may still show (a phone call taking the
// sound): a level pauses and the settings reach IndexedDB.
void focusLost() {
    BrowserHost& h = host();
    if (!h.program) return;
    Runtime& rt = h.program->runtime();
    Input::of(rt).releaseAll();
    pauseLevel();
    rt.setFocus(false);
    rt.settings().flushAndWait();
    if (h.syncing) quendrel_js_sync_out();
}

// Focus lost (tab hidden, page left): as above, and the sound stops too.
void pageHidden() {
    if (!host().program) return;
    focusLost();
    quendrel_js_audio(0);
}

void pageShown() {
    BrowserHost& h = host();
    if (!h.program) return;
    h.program->runtime().setFocus(true);
    if (h.soundOn) quendrel_js_audio(1);
}

// With the game's sound off the WebAudio context sleeps too; it wakes when the player turns it on.
void followSoundSetting() {
    BrowserHost& h = host();
    const bool on = !AudioSystem::of(h.program->runtime()).paused();
    if (on == h.soundOn) return;
    h.soundOn = on;
    if (!h.hidden) quendrel_js_audio(on ? 1 : 0);
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    host().hidden = e->hidden;
    if (e->hidden) {
        pageHidden();
    } else {
        pageShown();
    }
    return EM_FALSE;
}

void step() {
    BrowserHost& h = host();
    if (!h.program || h.stopped) return;
    fitCanvas();
    int catchUp = 0;
    if (h.options.demo) {
        const double now = emscripten_get_now() / 1000.0;
        if (h.demoLast >= 0.0) h.demoOwed += now - h.demoLast;
        h.demoLast = now;
        const int steps = std::clamp(static_cast<int>(h.demoOwed / Program::kFixedFrame), 1, kMostDemoSteps);
        // Further behind than a frame can make up: the demo slows down instead.
        h.demoOwed = std::clamp(h.demoOwed - steps * Program::kFixedFrame, 0.0, Program::kFixedFrame);
        catchUp = steps - 1;
    }
    if (!h.pendingNotice.empty()) {
        Overlays& overlays = PlatformServices::of(h.program->runtime()).overlays();
        if (!overlays.anyModal()) overlays.notice(std::exchange(h.pendingNotice, {}), kNoStorageNoticeSeconds);
    }
    const double started = emscripten_get_now();
    const bool running = h.program->frame(catchUp);
    h.busyMs += emscripten_get_now() - started;
    followSoundSetting();
    if (!h.askedToKeep && h.syncing) {
        const General* hub = General::Instance(h.program->runtime());
        if (hub && hub->completePanel && hub->completePanel->activeInHierarchy()) {
            h.askedToKeep = true;
            quendrel_js_storage_kept(1);
        }
    }
    if (!running) {
        // The game asked to quit: a page cannot close itself, so it stops and tells the page.
        h.stopped = true;
        h.program->runtime().settings().flushAndWait();
        if (h.syncing) quendrel_js_sync_out();
        emscripten_cancel_main_loop();
        quendrel_js_quit();
    }
}

void startGame(bool storageLoaded) {
    BrowserHost& h = host();
    AppOptions options = h.options;
    options.headless = false;
    options.screenshot.clear();
    options.dataDir = options.demo ? kDemoFolder : kDataFolder;
    h.syncing = storageLoaded;
    h.storage = h.syncing ? "idb" : "memory";

    h.program = std::make_unique<Program>(options);
    std::string error;
    if (!h.program->start(error)) {
        h.program.reset();
        quendrel_js_fatal(("The game could not start in this browser: " + error).c_str());
        return;
    }
    Runtime& rt = h.program->runtime();
    if (options.demo) {
        startAutoplay(rt, options.level);
        h.program->useFixedFrameTime();
        h.program->setBeforeEachFrame([&rt] { answerServicePrompts(rt); });
    }
    if (h.syncing) {
        rt.settings().setWriteListener([](bool written) {
            if (written) quendrel_js_sync_out();
        });
        quendrel_js_storage_kept(0);
    } else {
        // Short: a notice is one line across the screen.
        h.pendingNotice = "Progress will not be kept in this browser.";
        rt.app().setStorageNote("Progress is not kept in this browser (it refused its storage).");
    }
    DesktopAndroid& android = LocalPlatformServices::of(rt).desktopAndroid();
    android.setSharer([](const std::string& subject, const std::string& text) { return browser::share(subject, text); });
    android.setOwnAddress(browser::pageAddress());
    android.setClipboardWriter([](const std::string& text) { return browser::copyToClipboard(text); });
    h.tilt = std::make_unique<WebTilt>(Input::of(rt));
    rt.app().setInstaller([] { return quendrel_js_install_offered() != 0; }, [] { quendrel_js_install(); });

    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    quendrel_js_listen_page();
    quendrel_js_watch_audio();
    emscripten_set_main_loop(step, 0, EM_FALSE);
}

}  // namespace

int runInBrowser(int argc, const char* const* argv) {
    AppOptions options;
    if (auto code = parseCommandLine(argc, argv, options)) {
        // --help, or a switch the game does not know: the page shows why nothing starts.
        std::string given;
        for (int i = 1; i < argc; ++i) given += std::string(i > 1 ? " " : "") + argv[i];
        quendrel_js_fatal(("The game was started with options it cannot use (" + given +
                           "); the browser console shows which.")
                              .c_str());
        return *code;
    }
    host().options = options;
    setAssetRoot(kAssetFolder);
    fitCanvas();
    // The game starts when the folder is loaded.
    quendrel_js_open_storage(options.demo ? kDemoFolder : kDataFolder);
    return 0;
}

}  // namespace quendrel::app

using quendrel::app::host;

extern "C" {

EMSCRIPTEN_KEEPALIVE void quendrel_storage_opened(int loaded) { quendrel::app::startGame(loaded != 0); }

EMSCRIPTEN_KEEPALIVE void quendrel_page_hidden() { quendrel::app::pageHidden(); }

EMSCRIPTEN_KEEPALIVE void quendrel_focus_lost() { quendrel::app::focusLost(); }


// The page interrupts play: full screen left, the phone turned upright.
EMSCRIPTEN_KEEPALIVE void quendrel_pause_level() { quendrel::app::pauseLevel(); }

EMSCRIPTEN_KEEPALIVE void quendrel_storage_kept(int kept) {
    auto& h = host();
    if (!h.program || !h.syncing) return;
    h.program->runtime().app().setStorageNote(
        kept > 0    ? "Progress is kept: this browser has promised not to clear it."
        : kept == 0 ? (h.askedToKeep ? "This browser may clear progress when space runs low: it did not promise to keep it."
                                     : "This browser may clear progress when space runs low; a won level asks it to keep it.")
                    : "");
}

// A touch, click or key: the player is here (the sound may start, and the game has focus again).
EMSCRIPTEN_KEEPALIVE void quendrel_audio_gesture() {
    if (!host().hidden) quendrel::app::pageShown();
}

// The game's state as JSON, for the page and its tests.
EMSCRIPTEN_KEEPALIVE const char* quendrel_status() {
    static std::string text;
    auto& h = host();
    if (h.program) {
        // Saved once the writer's task has run and its copy to IndexedDB finished.
        const bool idle = quendrel::BetweenFrames::pendingCount() == 0 && quendrel_js_sync_idle();
        text = quendrel::app::statusJson(h.program->runtime(), h.storage, idle);
    } else {
        text = R"({"scene":null,"frame":0,"level":0,"carInPlay":null,"panel":null,"totalCoins":0,"unlocked":[],"saved":false,"storage":")" +
               h.storage + "\"}";
    }
    return text.c_str();
}

// Milliseconds spent in the game's steps since the page opened (measurements).
EMSCRIPTEN_KEEPALIVE double quendrel_busy_ms() { return host().busyMs; }

// The page's back gesture (popstate) and any back button of its own: the game's back key.
EMSCRIPTEN_KEEPALIVE void quendrel_back() {
    auto& h = host();
    if (!h.program) return;
    quendrel::Input& input = quendrel::Input::of(h.program->runtime());
    input.keyDown(quendrel::Key::Back);
    input.keyUp(quendrel::Key::Back);
}

}  // extern "C"
