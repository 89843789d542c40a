#include "game/hud/General.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/Singletons.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/replay/InputTape.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/AttemptReplay.hpp"
#include "game/core/BuildIndex.hpp"
#include "game/core/GameAudio.hpp"
#include "game/core/GameSession.hpp"
#include "game/core/Practice.hpp"
#include "game/core/SaturatingAdd.hpp"
#include "game/core/Show.hpp"
#include "game/core/StoreKeys.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AnalyticsEvents.hpp"
#include "game/vehicle/CameraController.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel {
namespace {

CarController* controllerOf(SceneObject* car) { return car ? car->get<CarController>() : nullptr; }
bool showing(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
}  // namespace

General* General::Instance(Runtime& runtime) { return findOnly(GameSession::of(runtime).general, runtime); }

void General::lookUpCarAndCamera() {
    activeCarController = runtime().findWithTag("Car1");
    activeCameraController = runtime().findWithTag("MainCamera");
}

void General::onCreate() {
    GameSession& session = GameSession::of(runtime());
    session.general = this;
    session.hubUp(*this);
    lookUpCarAndCamera();
}

void General::onFirstFrame() {
    Runtime& rt = runtime();
    rt.clock().setTimeScale(1.f);
    LevelState::of(rt).startAttempt();
    if (!Practice::active(runtime()) && !AttemptReplay::watching(runtime())) analytics::sendLevelStart(rt);
    setGlobalAudioPause(runtime(), false);
    if (SceneObject* brake = brakeButtonPosition.get()) brakeButtonPositionOriginal = brake->localPosition();
    if (!Practice::active(runtime()) && !rt.settings().hasKey(keys::Controller))
        rt.settings().setInt(keys::Controller, keys::kButtonsMode);
    // A level starts with the main screen's sound choice: "Off" keeps the mix paused.
    if (rt.settings().getString(keys::SOUND) == "Off") setGlobalAudioPause(runtime(), true);
    lookUpCarAndCamera();
    prepareForTheWin();
}

void General::onDestroy() { GameSession::of(runtime()).hubGone(*this); }

bool General::endScreenShown() const {
    return showing(successImage) || showing(crashedImage) || showing(beforeGameOverPanel) || showing(gameoverPanel);
}

bool General::panelOverDriving() const {
    return endScreenShown() || showing(completePanel) || showing(pausePanel) || showing(tutorialPanel);
}

bool General::lossUnderWay() const {
    const Image* meter = starsFG.get();
    return beforeGameOver(runtime()) || (meter && !(meter->fillAmount() > 0.f)) || showing(crashedImage) ||
           showing(beforeGameOverPanel) || showing(gameoverPanel);
}

bool General::drivingControlsHidden() const { return mainControls && !mainControls->activeInHierarchy(); }

// More than display: onFrame reads this fill back, not healthValue, to decide that the meter is
// empty.
void General::showHealth(float health) {
    if (Image* meter = starsFG.get()) meter->setFillAmount(health);
}

void General::showDrivingControls(bool shown) { show(mainControls, shown); }

void General::showCarParked(bool shown) { show(carParkedImage, shown); }

// The bays' bars share the bay detectors' place at the top: the one shown
// takes it from any other bay's.
void General::showBayProgress(int bay, bool shown) {
    const Ref<SceneObject>* bars[] = {&parkingOneSprite, &parkingTwoSprite, &parkingThreeSprite};
    const int n = bay >= 1 && bay <= 3 ? bay : 3;
    if (shown)
        for (int other = 1; other <= 3; ++other)
            if (other != n) show(*bars[other - 1], false);
    show(*bars[n - 1], shown);
}

void General::fillBayProgress(int bay, float amount) {
    const Ref<Image>& bar = bay == 1 ? parkingOneBar : bay == 2 ? parkingTwoBar : parkingThreeBar;
    if (Image* image = bar.get()) image->setFillAmount(amount);
}

void General::onFrame() {
    SettingsStore& store = runtime().settings();
    // A practice car keeps the mode its lot was built with; nothing is stored.
    const int mode = Practice::active(runtime()) ? 0 : store.getInt(keys::Controller);
    applyControlMode(mode);

    if (Image* meter = starsFG.get(); meter && !(meter->fillAmount() > 0.f)) {
        beforeGameOver(runtime()) = true;
        if (CarController* car = controllerOf(activeCarController.get())) car->setEnabled(false);
    }

    decideEndSequence();

    if (AdsManager* ads = AdsManager::Instance(runtime()); ads && ads->rewardedAdComplete) {
        InputTape::of(runtime()).mark(static_cast<int>(HudMark::VideoReward));
        continueRefill();
        ads->rewardedAdComplete = false;
    }
}

// At most one end sequence starts a frame, and only while the latch is free.
void General::decideEndSequence() {
    if (levelComplete(runtime())) {
        // A multi-car driver's report is taken up in this frame whatever follows;
        // with the meter empty in the same frame, the win comes first.
        beforeGameOver(runtime()) = false;
        levelComplete(runtime()) = false;
        finishLevel();
    } else if (winHeld_ && !_once) {
        beforeGameOver(runtime()) = false;
        finishLevel();
    } else if (beforeGameOver(runtime()) && !_once) {
        startRoutine(BeforeGameOverScreen());
        _once = true;
    }
}

void General::finishLevel() {
    if (levelWon_) return;
    if (_once) {
        winHeld_ = true;
        return;
    }
    winHeld_ = false;
    levelWon_ = true;
    _once = true;
    startRoutine(Practice::active(runtime()) ? PracticeCompleteScreen() : LevelCompleteScreen());
}

// ------------------------------------------------------------------ buttons

void General::ControllerChangeButtons() { applyControlMode(keys::kButtonsMode); }
void General::ControllerChangeTilt() { applyControlMode(keys::kTiltMode); }
void General::ControllerChangeSteering() { applyControlMode(keys::kWheelMode); }

// What each control mode shows: the switch to each other mode (buttons offer
// tilt, tilt offers buttons, the wheel its own switch), the arrows or the
// wheel, and where the brake goes (tilt moves it to the left button's place;
// the wheel leaves the pedals where the buttons mode has them).
void General::applyControlMode(int mode) {
    struct Look {
        int mode;
        CarController::ControllerType type;
        bool tiltSwitch, buttonsSwitch, wheelSwitch, wheel, arrows, brakeOnTheLeft;
    };
    static constexpr Look kLooks[] = {
        {keys::kButtonsMode, CarController::ControllerType::buttons, true, false, false, false, true, false},
        {keys::kTiltMode, CarController::ControllerType::tilt, false, true, false, false, false, true},
        {keys::kWheelMode, CarController::ControllerType::steering, false, false, true, true, false, false},
    };
    const Look* look = nullptr;
    for (const Look& l : kLooks)
        if (l.mode == mode) look = &l;
    if (!look) return;
    runtime().settings().setInt(keys::Controller, mode);
    if (CarController* car = controllerOf(activeCarController.get())) car->thisController = look->type;
    show(tiltControlsButton, look->tiltSwitch);
    show(buttonControlsButton, look->buttonsSwitch);
    show(wheelControlsButton, look->wheelSwitch);
    show(steeringWheel, look->wheel);
    show(leftButton, look->arrows);
    show(rightButton, look->arrows);
    SceneObject* brake = brakeButtonPosition.get();
    if (!brake) return;
    if (!look->brakeOnTheLeft) {
        brake->setLocalPosition(brakeButtonPositionOriginal);
    } else if (leftButtonPosition) {
        brake->setLocalPosition(leftButtonPosition->localPosition());
    }
}

void General::ReverseButton() {
    CarController::reverse(runtime()) = !CarController::reverse(runtime());
    SceneObject* cameraObject = activeCameraController.get();
    CameraController* camera = cameraObject ? cameraObject->get<CameraController>() : nullptr;
    if (camera && camera->target)
        camera->target->setLocalEulerDegrees({0.f, CarController::reverse(runtime()) ? 180.f : 0.f, 0.f});
}

void General::PauseGameButton() { openPause(true); }

// A lost level has its own screens and a won one its panel: a pause over them
// would stop or, at Resume, restart the time they run on.
void General::openPause(bool mayShowAd) {
    if (lossUnderWay() || levelWon_ || showing(completePanel) || showing(successImage)) return;
    if (mayShowAd && runtime().app().internetReachability() != Reachability::NotReachable && !AttemptReplay::watching(runtime()))
        if (AdsManager* ads = AdsManager::Instance(runtime())) ads->GamePause();
    runtime().clock().setTimeScale(0.f);
    show(mainControls, false);
    show(pausePanel, true);
}

bool General::PauseForInterruption() {
    // Tutorial, banners and end panels are not play: nothing runs away under them.
    if (!isShown(mainControls) || isShown(pausePanel) || isShown(tutorialPanel) || isShown(successImage) ||
        isShown(crashedImage))
        return false;
    runtime().clock().setTimeScale(0.f);
    show(mainControls, false);
    show(pausePanel, true);
    return true;
}

void General::ResumeGameButton() {
    show(pausePanel, false);
    // Under a loss screen the pause panel only closes: time and driving stay as those screens have them.
    if (lossUnderWay()) return;
    runtime().clock().setTimeScale(1.f);
    show(mainControls, true);
}

void General::onFocusChanged(bool hasFocus) {
    // Only a level being driven pauses; a panel already over it stays as it is.
    if (hasFocus || !showing(mainControls) || panelOverDriving()) return;
    openPause(false);  // no ad shows to a player who is away
}

void General::loadThroughLoadingScreen(int buildIndex) {
    LevelState::of(runtime()).levelToLoad = buildIndex;
    runtime().loadScene(scenes::kLoading);
}

void General::MainMenuButton() { loadThroughLoadingScreen(scenes::kMenu); }

void General::RestartButton() {
    startRoutine(RestartRoutine());
    loadThroughLoadingScreen(scenes::kGameplay);
}

void General::NextLevelButton() {
    if (Practice::active(runtime())) return;  // a practice lot leads nowhere: its panel has no such button
    SettingsStore& store = runtime().settings();
    if (store.getInt(keys::unlockKey(10)) < 1) {
        store.setInt(keys::LevelNumber, saturatingAdd(store.getInt(keys::LevelNumber), 1));
    } else {
        store.setInt(keys::LevelNumber, runtime().app().randomRange(1, 10));
    }
    loadThroughLoadingScreen(scenes::kGameplay);
}

void General::ContinueNoButton() { startRoutine(AfterBeforeGameOverScreen()); }

void General::ContinueYesButton() { continueRefill(); }

void General::ChangeCamera() { CameraController::TopCamera(runtime()) = !CameraController::TopCamera(runtime()); }

void General::CloseTutorial() {
    show(mainControls, true);
    show(tutorialPanel, false);
    runtime().settings().setInt(keys::Tutorial, 1);
}

}  // namespace quendrel
