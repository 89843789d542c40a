#pragma once
// The gameplay hub: the HUD's references, the level flow of every frame (control
// mode, empty meter, which end sequence starts), the HUD button handlers, the
// end sequences and the continue after an empty meter.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/HudView.hpp"
#include "game/core/LevelState.hpp"

namespace quendrel {

class General : public Cloneable<General>, public HudView {
public:
    // The hub of this runtime's scene, or none.
    static General* Instance(Runtime& runtime);

    // The game's level flags; they outlive the scene and are reset at each level start.
    static bool& beforeGameOver(Runtime& runtime) { return LevelState::of(runtime).beforeGameOver; }
    static bool& levelComplete(Runtime& runtime) { return LevelState::of(runtime).levelComplete; }

    Ref<Text> scoreText;
    // The car in play; the cars, bays and assists of this game ask for it through LevelState.
    Ref<SceneObject> activeCarController;
    Ref<SceneObject> activeCameraController;
    Ref<SceneObject> mainControls;
    Ref<SceneObject> pausePanel;
    Ref<SceneObject> beforeGameOverPanel;
    Ref<SceneObject> gameoverPanel;
    Ref<SceneObject> completePanel;
    Ref<SceneObject> tutorialPanel;
    Ref<SceneObject> leftButton, rightButton;
    Ref<SceneObject> tiltControlsButton;
    Ref<SceneObject> buttonControlsButton;
    // The steering-wheel mode: its mode switch and the wheel itself (both optional).
    Ref<SceneObject> wheelControlsButton;
    Ref<SceneObject> steeringWheel;
    Ref<SceneObject> crashedImage;
    Ref<SceneObject> successImage;
    Ref<SceneObject> carParkedImage;
    Ref<SceneObject> leftButtonPosition;
    Ref<SceneObject> brakeButtonPosition;
    bool _once = false;  // the end-sequence latch
    Ref<Image> starsFG;  // the three-star health meter
    Ref<SceneObject> parkingOneSprite, parkingTwoSprite, parkingThreeSprite;
    Ref<Image> parkingOneBar, parkingTwoBar, parkingThreeBar;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onDestroy() override;
    // A level loses the focus (a call, another app, a hidden tab): it pauses, as the pause button does.
    void onFocusChanged(bool hasFocus) override;

    // What the cars, bays, assists and autopilot ask of the HUD.
    Ref<SceneObject>& carInPlay() override { return activeCarController; }
    bool endScreenShown() const override;
    bool panelOverDriving() const override;
    bool drivingControlsHidden() const override;
    // The level is lost or being lost: the meter is empty, or the crash banner,
    // the continue offer or the game-over panel is up. Nothing pauses then.
    bool lossUnderWay() const override;
    void showHealth(float health) override;
    void showDrivingControls(bool shown) override;
    void showCarParked(bool shown) override;
    void showBayProgress(int bay, bool shown) override;
    void fillBayProgress(int bay, float amount) override;

    // HUD buttons.
    void ControllerChangeButtons();
    void ControllerChangeTilt();
    void ControllerChangeSteering();
    void ReverseButton();
    void PauseGameButton();
    // The level was interrupted (the page hidden, a call, the phone turned upright):
    // it pauses as the Pause button does, without the pause ad, when a car is being
    // driven. Returns whether it paused.
    bool PauseForInterruption();
    void ResumeGameButton();
    void MainMenuButton();
    void RestartButton();
    void NextLevelButton();
    void ContinueNoButton();
    void ContinueYesButton();
    void ChangeCamera();
    void CloseTutorial();
    void ViewVideoAd();
    void ShowAD(const std::string& zone);

    // The level-complete sequence. The level's own ways of ending go through
    // finishLevel, which starts it once.
    Routine LevelCompleteScreen();
    // Its practice counterpart: the same banner and panel, nothing stored.
    Routine PracticeCompleteScreen();

    // Every car of the level is parked (the bay detectors' hand-over after the
    // last car, or a multi-car driver's levelComplete flag). The level is won
    // once, however many times this is called; while the before-game-over
    // sequence or the continue offer holds the end-sequence latch, the win waits
    // for a continue to re-arm it.
    void finishLevel() override;

private:
    Routine BeforeGameOverScreen();
    Routine AfterBeforeGameOverScreen();
    Routine RestartRoutine();
    void UpdateStoredProgress();
    // Readies, at the level's start, what the win's frames would otherwise make
    // on the heap: the store's first-win keys and the lookups the win asks.
    void prepareForTheWin();
    void AdCallbackhanler(int result);
    void continueRefill();
    void decideEndSequence();
    // Shows the controls of a stored control mode and gives it to the car in
    // play; any other number changes nothing.
    void applyControlMode(int mode);
    void lookUpCarAndCamera();
    void loadThroughLoadingScreen(int buildIndex);
    void openPause(bool mayShowAd);

    Vec3 brakeButtonPositionOriginal{0.f};
    // One per level attempt (the hub is made anew with every gameplay scene):
    // the level-complete sequence has started, so the level is won for good.
    bool levelWon_ = false;
    // All cars are parked, but the before-game-over sequence had the latch first.
    bool winHeld_ = false;
};

}  // namespace quendrel
