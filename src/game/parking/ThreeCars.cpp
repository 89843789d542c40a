#include "game/parking/ThreeCars.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/platform/Log.hpp"
#include "game/core/HudView.hpp"
#include "game/core/LevelState.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel {
namespace {
constexpr const char* kBayTags[] = {"col1", "col2", "col3"};

void showBar(HudView* hud, int n, bool shown) {
    if (hud) hud->showBayProgress(n, shown);
}

void setBarFill(HudView* hud, int n, float amount) {
    if (hud) hud->fillBayProgress(n, amount);
}

void showMainControls(HudView* hud, bool shown) {
    if (hud) hud->showDrivingControls(shown);
}

// The speed of the car the player drives. The first car's controller (what
// CarController::Instance keeps returning) is frozen after the first park and
// would read as standing still for the second and third cars, which would then
// register at any speed and never leave a bay.
const CarController* carInPlay(Runtime& game) {
    if (const SceneObject* car = LevelState::carInPlay(game))
        if (const CarController* controller = car->get<CarController>()) return controller;
    return CarController::Instance(game);
}

// Bay number of a bay tag, 0 for any other tag.
int bayOf(const std::string& tag) {
    for (int n = 1; n <= 3; ++n)
        if (tag == kBayTags[n - 1]) return n;
    return 0;
}
}  // namespace

ThreeCars::Bay ThreeCars::bay(int n) {
    switch (n) {
        case 1:
            return {parkingOneTimer, one, 1};
        case 2:
            return {parkingTwoTimer, two, 2};
        default:
            return {parkingThreeTimer, three, 3};
    }
}

void ThreeCars::onFirstFrame() {
    Counter = 0;
    _ParkedOne = false;
    _ParkedTwo = false;
    _ParkedThree = false;
}

void ThreeCars::onFrame() {
    Log::debug("Counter: " + std::to_string(Counter));
    if (Counter >= 1 && Counter <= 3) {
        fill(bay(Counter));
    } else if (Counter == 11 || Counter == 22 || Counter == 33) {
        drain(bay(Counter / 11));
    }
}

void ThreeCars::fill(const Bay& b) {
    HudView* hud = LevelState::hud(runtime());
    showBar(hud, b.number, true);
    b.timer += runtime().clock().deltaTime();
    // Set before the cap: the frame that completes the bar shows it full.
    setBarFill(hud, b.number, b.timer * 0.5f);
    if (b.timer >= kFillSeconds) {
        b.timer = kFillSeconds;
        showBar(hud, b.number, false);
        if (!b.started) {
            startFreezeRoutine(b.number);
            showMainControls(hud, false);
            b.started = true;
        }
    }
}

void ThreeCars::drain(const Bay& b) {
    HudView* hud = LevelState::hud(runtime());
    b.timer -= runtime().clock().deltaTime();
    setBarFill(hud, b.number, b.timer * 0.5f);
    if (b.timer <= 0.f) {
        b.timer = 0.f;
        showBar(hud, b.number, false);
    }
}

void ThreeCars::startFreezeRoutine(int n) {
    if (n == 1) {
        startRoutine(FirstRoutine());
    } else if (n == 2) {
        startRoutine(SecondRoutine());
    } else {
        startRoutine(ThirdRoutine());
    }
}

// Bay n is car n - 1's: another car in it, coming or going, changes nothing.
void ThreeCars::onTriggerStay(Collider& other) {
    const int n = bayOf(other.object().tag());
    const CarController* car = carInPlay(runtime());
    if (n == 0 || !inPlay(n - 1) || !car || !(car->currentSpeed <= kSlowSpeed)) return;
    bool* registered[] = {&_ParkedOne, &_ParkedTwo, &_ParkedThree};
    if (*registered[n - 1]) return;
    *registered[n - 1] = true;
    Counter = n;
}

void ThreeCars::onTriggerExit(Collider& other) {
    const int n = bayOf(other.object().tag());
    const CarController* car = carInPlay(runtime());
    if (n == 0 || !inPlay(n - 1) || !car || !(car->currentSpeed > kSlowSpeed)) return;
    bool* registered[] = {&_ParkedOne, &_ParkedTwo, &_ParkedThree};
    if (!*registered[n - 1]) return;
    *registered[n - 1] = false;
    Counter = n * 11;
}

// ------------------------------------------------------------- the car's turn

Routine ThreeCars::FirstRoutine() {
    co_await WaitForGameSeconds{kStepSeconds};
    freezeCar(0);
    startRoutine(CarParkedRoutineOneOn());
}

Routine ThreeCars::SecondRoutine() {
    co_await WaitForGameSeconds{kStepSeconds};
    freezeCar(1);
    startRoutine(CarParkedRoutineTwoOn());
}

Routine ThreeCars::ThirdRoutine() {
    co_await WaitForGameSeconds{kStepSeconds};
    freezeCar(2);
    startRoutine(FinalGUIDelay());
}

Routine ThreeCars::CarParkedRoutineOneOn() {
    co_await WaitOneFrame{};
    showCarParkedBannerOnce(once);
    startRoutine(CarParkedRoutineOneOf());
}

Routine ThreeCars::CarParkedRoutineOneOf() {
    co_await WaitForGameSeconds{kStepSeconds};
    showCarParkedBanner(false);
    startRoutine(FirstCarDelay());
}

Routine ThreeCars::CarParkedRoutineTwoOn() {
    co_await WaitOneFrame{};
    showCarParkedBannerOnce(twice);
    startRoutine(CarParkedRoutineTwoOf());
}

Routine ThreeCars::CarParkedRoutineTwoOf() {
    co_await WaitForGameSeconds{kStepSeconds};
    showCarParkedBanner(false);
    startRoutine(SecondCarDelay());
}

Routine ThreeCars::FirstCarDelay() {
    co_await WaitForGameSeconds{kStepSeconds};
    showMainControls(LevelState::hud(runtime()), true);
    handOverTo(1);
}

Routine ThreeCars::SecondCarDelay() {
    co_await WaitForGameSeconds{kStepSeconds};
    showMainControls(LevelState::hud(runtime()), true);
    handOverTo(2);
}

Routine ThreeCars::FinalGUIDelay() {
    co_await WaitForGameSeconds{kStepSeconds};
    finishWith(2);
}

}  // namespace quendrel
