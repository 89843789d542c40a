/*
 * Ties the runtime's input tape to the life of a gameplay scene. onCreate plays a queued recording
 * or begins a new one; onAfterFrame ends the recording once an end panel shows, and shows the
 * Replay buttons while there is something to replay. ReplayButton queues a copy and reloads the
 * scene, so the recording reaches the next scene through the tape and not through this component.
 * The watching flag is also kept per runtime, and onDestroy clears it.
 */
#include "game/hud/ReplayControls.hpp"

#include <cstdio>
#include <iterator>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/Overlays.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "engine/platform/services/TimeText.hpp"
#include "engine/replay/InputTape.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/AttemptReplay.hpp"
#include "game/core/BuildIndex.hpp"
#include "game/core/Practice.hpp"
#include "game/core/Show.hpp"
#include "game/core/StoreKeys.hpp"
#include "game/hud/General.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel {
namespace {

// What a mark presses, by mark number (HudMark).
using Handler = void (General::*)();
// Indexed by HudMark value, so the order must follow that enum. The assertion on the size catches
// a missing entry, but two swapped handlers would still compile.
constexpr Handler kPressed[] = {
    &General::PauseGameButton,    &General::ResumeGameButton, &General::ControllerChangeButtons,
    &General::ControllerChangeTilt, &General::ReverseButton,  &General::ChangeCamera,
    &General::CloseTutorial,      &General::ContinueYesButton, &General::ContinueNoButton,
    &General::ContinueYesButton,  // a video's reward gives the continue the button gives
};
static_assert(std::size(kPressed) == static_cast<std::size_t>(HudMark::Count));
static_assert(static_cast<int>(HudMark::Count) <= InputTape::kMarkCount);


// The mode the hub applies in the first frame: "Controller" when stored, else buttons.
int controllerAtStart(SettingsStore& store) {
    return store.hasKey(keys::Controller) ? store.getInt(keys::Controller) : keys::kButtonsMode;
}

std::string fileStamp() {
    std::string stamp = utcTimestamp();  // 2026-12-24T11:30:00.000Z
    std::string out;
    for (char c : stamp)
        if (c >= '0' && c <= '9') out.push_back(c);
    // Drops the milliseconds: the sample above leaves 20261224113000000, cut to 20261224113000.
    return out.substr(0, 14);
}

}  // namespace

// A mark outside 0 to Count - 1 is dropped before it can index the table.
void ReplayControls::pressMarked(Runtime& rt, int mark) {
    General* hub = General::Instance(rt);
    if (!hub || mark < 0 || mark >= static_cast<int>(HudMark::Count)) return;
    (hub->*kPressed[mark])();
}

void ReplayControls::onCreate() {
    Runtime& rt = runtime();
    InputTape& tape = InputTape::of(rt);
    std::optional<InputRecording> queued = tape.takeQueued();
    // Set on both paths, because onAfterFrame and replayable still choose by it after playback has
    // ended.
    AttemptReplay::watching(rt) = queued.has_value();
    show(replayBar, AttemptReplay::watching(rt));
    if (!queued) {
        // The starting state is kept with the frames: the same input under another control mode,
        // or begun in reverse, would drive the car differently.
        RecordingStart start;
        start.level = Practice::levelInPlay(rt);
        start.controller = controllerAtStart(rt.settings());
        start.timeScale = rt.clock().timeScale();
        start.flags = (CarController::reverse(rt) ? AttemptReplay::kReverseAtStart : 0) |
                      (Practice::active(rt) ? AttemptReplay::kPracticeDrive : 0);
        tape.record(start);
        return;
    }
    // The state the attempt began in, then its frames.
    CarController::reverse(rt) = (queued->start.flags & AttemptReplay::kReverseAtStart) != 0;
    // A practice drive keeps no control mode; its car has the one it was given.
    if (!Practice::active(rt)) rt.settings().setInt(keys::Controller, queued->start.controller);
    // Moves the recording away, so whatever is needed from queued->start must be read before this
    // line. The callback captures the runtime, not this component.
    tape.play(std::move(*queued), [&rt](int mark) { pressMarked(rt, mark); });
    if (General* hub = General::Instance(rt)) {
        show(hub->mainControls, false);
        show(hub->tutorialPanel, false);
    }
    showSpeed();
    if (Text* status = statusText.get()) status->text = "Replay";
}

void ReplayControls::onAfterFrame() {
    InputTape& tape = InputTape::of(runtime());
    General* hub = General::Instance(runtime());
    // Without a hub this stays false, and a running recording goes on until onDestroy discards it.
    const bool ended = hub && (isShown(hub->completePanel) || isShown(hub->gameoverPanel));
    if (tape.recording() && ended) tape.finishAfterThisFrame();
    if (AttemptReplay::watching(runtime()) && hub) {
        // The hub's buttons show the driving controls again (resume, continue).
        show(hub->mainControls, false);
        show(hub->tutorialPanel, false);
        if (Text* status = statusText.get(); status && !tape.playing()) {
            const bool matched = !tape.divergedAt();
            status->text = matched ? "Ended" : "Differs";
        }
    }
    const bool offered = replayable() != nullptr;
    show(completeReplayButton, offered);
    show(gameoverReplayButton, offered);
}

void ReplayControls::onDestroy() {
    InputTape& tape = InputTape::of(runtime());
    // An attempt left for the menu or a restart is not kept; a replay left half
    // way must not drive the next scene.
    if (tape.recording()) tape.discard();
    if (tape.playing()) tape.stop();
    // Has to happen before the next scene's onCreate, which sets the flag for its own attempt.
    AttemptReplay::watching(runtime()) = false;
}

// A replay scene offers the tape it plays, if that holds frames, so it can be watched or saved
// again. Otherwise it is the last attempt, and null while a new one is being recorded. The pointer
// leads to a recording the tape holds, so use or copy it before changing the tape.
const InputRecording* ReplayControls::replayable() const {
    InputTape& tape = InputTape::of(runtime());
    if (AttemptReplay::watching(runtime())) return tape.totalFrames() > 0 ? &tape.tape() : nullptr;
    return tape.recording() ? nullptr : tape.lastAttempt();
}

void ReplayControls::ReplayButton() {
    const InputRecording* recording = replayable();
    if (!recording) return;
    Runtime& rt = runtime();
    InputTape& tape = InputTape::of(rt);
    // Copied before stop(), as the pointer may lead to the very recording being played.
    InputRecording copy = *recording;
    tape.stop();
    // The reloaded scene must open the recorded level, even if the stored number has changed since
    // the attempt. A practice drive leaves the stored level alone.
    if (!Practice::active(rt)) rt.settings().setInt(keys::LevelNumber, copy.start.level);
    tape.queue(std::move(copy));
    // The same scene again, straight away: no loading screen, no ad.
    rt.loadScene(scenes::kGameplay);
}

void ReplayControls::ReplaySpeedButton() {
    InputTape& tape = InputTape::of(runtime());
    tape.setSpeed(tape.speed() == 1 ? 2 : 1);
    showSpeed();
}

void ReplayControls::showSpeed() {
    if (Text* t = speedText.get()) t->text = InputTape::of(runtime()).speed() == 2 ? "2×" : "1×";
}

void ReplayControls::SaveReplayButton() {
    Runtime& rt = runtime();
    const InputRecording* recording = replayable();
    Overlays& overlays = PlatformServices::of(rt).overlays();
    if (!recording) return;
    const std::filesystem::path folder = rt.options().dataDirectory;
    if (folder.empty()) {
        overlays.notice("This run keeps no files, so the replay cannot be saved.");
        return;
    }
    char name[64];
    // Level 3 gives a name like level03-20261224113000.qreplay. Even an int of 11 characters makes
    // only 39 in all, so the buffer does not cut the name short.
    std::snprintf(name, sizeof name, "level%02d-%s.qreplay", recording->start.level, fileStamp().c_str());
    const std::filesystem::path file = folder / "replays" / name;
    // A value here is the error: the log gets its details, the player only a short notice.
    if (const auto error = writeRecordingFile(file, *recording)) {
        Log::error(*error);
        overlays.notice("The replay could not be saved.");
        return;
    }
    Log::info("Replay saved to " + file.string() + ".");
    overlays.notice("Replay saved: " + file.filename().string());
}

}  // namespace quendrel
