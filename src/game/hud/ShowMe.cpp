/*
 * Hands the car in play to a temporary autopilot object and remembers which cars were helped.
 * ShowMeButton starts the drive, and onFrame ends it through stopDriving once the hub's active car
 * is no longer the one being driven. The list of shown cars outlives each drive, and the static
 * functions read it to lower the level's health value and coin gain.
 */
#include "game/hud/ShowMe.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameplayScript.hpp"
#include "game/core/Show.hpp"
#include "game/hud/General.hpp"
#include "game/parking/ParkingAutopilot.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel {
namespace {
// Where car `car` stands in the level's order, or -1.
int indexOf(Runtime& rt, const SceneObject* car) {
    const GameManager* cars = GameManager::Instance(rt);
    if (!cars || !car) return -1;
    for (int k = 0; k < static_cast<int>(cars->playerCar.size()); ++k)
        if (entry(cars->playerCar, k) == car) return k;
    return -1;
}
}  // namespace

ShowMe* ShowMe::inScene(Runtime& rt) { return rt.findComponent<ShowMe>(); }

// A gain of 50 over 4 cars with 1 shown gives 50 * 3 / 4 = 37.5, rounded to 38. With every car
// shown nothing is left; with no cars or none shown the gain stays whole.
int ShowMe::playersShare(int gain, int cars, int shown) {
    if (cars <= 0 || shown <= 0) return gain;
    const int earned = std::max(cars - std::min(shown, cars), 0);
    return static_cast<int>(std::lround(static_cast<double>(gain) * earned / cars));
}

void ShowMe::capLevelResult(Runtime& rt) {
    const ShowMe* helper = inScene(rt);
    if (!helper || helper->carsShown() == 0) return;
    // Only ever lowers the value: health already below kHit stays as it is. The meter is then
    // redrawn to match.
    CarController::healthValue(rt) = std::min(CarController::healthValue(rt), CarController::kHit);
    if (General* hub = General::Instance(rt))
        if (Image* meter = hub->starsFG.get()) meter->setFillAmount(CarController::healthValue(rt));
}

int ShowMe::playersShare(Runtime& rt, int gain) {
    const ShowMe* helper = inScene(rt);
    const GameManager* cars = GameManager::Instance(rt);
    if (!helper || !cars) return gain;
    return playersShare(gain, static_cast<int>(cars->playerCar.size()), helper->carsShown());
}

void ShowMe::ShowMeButton() {
    General* hub = General::Instance(runtime());
    if (!hub) return;
    SceneObject* car = hub->activeCarController.get();
    CarController* controller = car ? car->get<CarController>() : nullptr;
    // A car already in its bay (waiting for the hand-over) needs no showing.
    const int k = indexOf(runtime(), car);
    // Cars count as parked in level order: with a counter of 2, indices 0 and 1 are in their bays.
    // An unlisted car has index -1 and is not taken as parked.
    const bool parked = k >= 0 && GameplayScript::ParkedCounter(runtime()) > k;
    if (controller && controller->enabled() && !parked && !driving()) {
        // Each car is listed once, so asking again for the same car does not cost a second share.
        if (std::find(shown_.begin(), shown_.end(), Ref<SceneObject>(car)) == shown_.end()) shown_.push_back(car);
        SceneObject& driver = runtime().createObject("ShowMeDriver");
        ParkingAutopilot& pilot = driver.add<ParkingAutopilot>();
        pilot.pressKeys = true;
        pilot.fromWhereItStands = true;
        controller->drivenByAutopilot = true;
        driver_ = &driver;
        car_ = car;
    }
    // Resumes even when no drive was started, so the button always leaves the pause menu if there
    // is a hub.
    hub->ResumeGameButton();
}

void ShowMe::stopDriving() {
    if (SceneObject* driver = driver_.get()) {
        driver->setActive(false);  // lets go of the pedals and arrows
        runtime().destroy(*driver);
    }
    if (SceneObject* car = car_.get())
        if (CarController* controller = car->get<CarController>()) controller->drivenByAutopilot = false;
    // Clearing driver_ is what makes driving() false and lets the button start another drive.
    driver_ = nullptr;
    car_ = nullptr;
}

void ShowMe::onFrame() {
    const General* hub = General::Instance(runtime());
    if (driving() && (!hub || hub->activeCarController.get() != car_.get())) stopDriving();
    // The notice is about the drive: it goes when the level ends, won or lost,
    // rather than cover the banners and panels of its end.
    const SceneObject* complete = hub ? hub->completePanel.get() : nullptr;
    const bool ended = hub && (hub->endScreenShown() || hub->lossUnderWay() || (complete && complete->activeInHierarchy()));
    show(notice.get(), driving() && !ended);
}

}  // namespace quendrel
