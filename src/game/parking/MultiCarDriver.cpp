#include "game/parking/MultiCarDriver.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/HudView.hpp"
#include "game/core/LevelState.hpp"
#include "game/core/Show.hpp"
#include "game/parking/ParkingSpot.hpp"
#include "game/vehicle/CameraController.hpp"
#include "game/vehicle/Driving.hpp"

namespace quendrel {
namespace {
void silence(AudioSource* source) {
    if (source) source->setVolume(0.f);
}
}  // namespace

SceneObject* MultiCarDriver::carAt(int k) const { return entry(GameManager::Instance(runtime())->playerCar, k); }

bool MultiCarDriver::inPlay(int k) const {
    const SceneObject* car = carAt(k);
    return car && LevelState::carInPlay(runtime()) == car;
}

// Stay reports come every physics step while the car touches a part; an exit
// takes it away. Another car in play starts with nothing touched.
void MultiCarDriver::noteContact(const Collider& other, bool touching) {
    SceneObject* car = LevelState::carInPlay(runtime());
    if (toucher_.get() != car) {
        ownBay_ = otherBay_ = nullptr;
        toucher_ = car;
    }
    const ParkingSpot* spot = bayOf(other.object());
    if (!spot || !car) return;
    const SceneObject* owner = spot->car.get();
    Ref<SceneObject>& part = !owner || owner == car ? ownBay_ : otherBay_;
    if (touching) {
        part = &other.object();
    } else if (part.get() == &other.object()) {
        part = nullptr;
    }
}

bool MultiCarDriver::parkedInOwnBay(int k) const {
    const SceneObject* car = carAt(k);
    if (!car || !inPlay(k) || !ownBay_ || toucher_.get() != car) return false;
    const std::optional<BayVerdict> verdict = judgeCarInBay(*ownBay_, *car);
    return verdict && verdict->parks();
}

std::optional<ParkHint> MultiCarDriver::parkingHint(const SceneObject& car) const {
    if (LevelState::carInPlay(runtime()) != &car || toucher_.get() != &car) return std::nullopt;
    // Its own bay first: a car lined up in it may graze a neighbour's part.
    if (const SceneObject* part = ownBay_.get())
        if (const std::optional<BayVerdict> verdict = judgeCarInBay(*part, car)) return verdict->hint;
    if (otherBay_) return ParkHint::OtherCarsBay;
    return std::nullopt;
}

bool MultiCarDriver::lossUnderWay() const {
    const HudView* hud = LevelState::hud(runtime());
    return hud && hud->lossUnderWay();
}

// A registry entry the scene does not provide is skipped: the scene checks name
// it before the level starts, and a half-built scene must not crash the game.
void MultiCarDriver::freezeCar(int k) {
    SceneObject* car = entry(GameManager::Instance(runtime())->playerCar, k);
    if (!car) return;
    if (RigidBody* body = car->get<RigidBody>()) {
        body->setDrag(kParkedDrag);
        body->setConstraints(RigidBody::FreezeAll);
    }
    setDriving(*car, false);
    silence(engineSoundOf(*car));
    silence(reverseBeepOf(*car));
}

// Needs k of at least 1, since the entries at k - 1 are the ones switched off.
void MultiCarDriver::handOverTo(int k) {
    GameManager* cars = GameManager::Instance(runtime());
    SceneObject* car = entry(cars->playerCar, k);
    if (!car) return;  // no car to take over: the one in play stays in play
    show(entry(cars->Part, k - 1), false);
    show(entry(cars->Part, k), true);
    show(entry(cars->SmokeCar, k), true);
    // Only the puffs under the old car's smoke go out here; the smoke object itself stays active
    // until finishWith hides the last two.
    if (SceneObject* smoke = entry(cars->SmokeCar, k - 1))
        for (SceneObject* puff : smoke->children()) puff->setActive(false);
    setDriving(*car, true);
    LevelState::setCarInPlay(runtime(), car);
    SceneObject* rig = cars->CameraController.get();
    SceneObject* point = entry(cars->CarPoint, k);
    // With no camera or no point for this car, the camera keeps its previous target.
    if (CameraController* camera = rig ? rig->get<CameraController>() : nullptr; camera && point)
        camera->target = point;
}

void MultiCarDriver::finishWith(int lastCar) {
    LevelState::of(runtime()).levelComplete = true;
    GameManager* cars = GameManager::Instance(runtime());
    show(entry(cars->SmokeCar, lastCar - 1), false);
    show(entry(cars->SmokeCar, lastCar), false);
}

void MultiCarDriver::notePark(int k, bool endsLevel) {
    LevelState::of(runtime()).noteCarParked(carAt(k), endsLevel);
}

void MultiCarDriver::showCarParkedBanner(bool shown) {
    if (HudView* hud = LevelState::hud(runtime())) hud->showCarParked(shown);
}

// ------------------------------------------------------------- the car's turn

Routine MultiCarDriver::carTurn(int k, bool controlsBack) {
    co_await WaitOneFrame{};
    // Under the loss screens the turn waits, banner and all; after a continue
    // it goes on where it stood.
    bool waited = false;
    while (lossUnderWay()) {
        waited = true;
        co_await WaitOneFrame{};
    }
    // The banner shows on the car's first turn only; every turn hides it.
    if (k >= 0 && k < kMostCars && !bannerShown_[k]) {
        showCarParkedBanner(true);
        bannerShown_[k] = true;
    }
    co_await WaitForGameSeconds{kStepSeconds};
    showCarParkedBanner(false);
    co_await WaitForGameSeconds{kStepSeconds};
    // Under the loss screens the next car must not come into play nor the
    // driving controls (and their pause button) come back.
    while (lossUnderWay()) {
        waited = true;
        co_await WaitOneFrame{};
    }
    // The continue switched the car in play back on: parked, it stays off.
    if (SceneObject* parked = carAt(k); parked && waited) setDriving(*parked, false);
    if (controlsBack)
        if (HudView* hud = LevelState::hud(runtime())) hud->showDrivingControls(true);
    handOverTo(k + 1);
}

Routine MultiCarDriver::freezeThenTurn(int k, int lastCar) {
    co_await WaitForGameSeconds{kStepSeconds};
    freezeCar(k);
    startRoutine(k == lastCar ? finalStep(k) : carTurn(k, true));
}

Routine MultiCarDriver::finalStep(int lastCar) {
    co_await WaitForGameSeconds{kStepSeconds};
    finishWith(lastCar);
}

}  // namespace quendrel
