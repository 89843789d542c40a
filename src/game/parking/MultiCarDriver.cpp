#include "game/parking/MultiCarDriver.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/HudView.hpp"
#include "game/core/LevelState.hpp"
#include "game/core/Show.hpp"
#include "game/vehicle/CameraController.hpp"
#include "game/vehicle/Driving.hpp"

namespace quendrel {
namespace {
void silence(AudioSource* source) {
    if (source) source->setVolume(0.f);
}
}  // namespace

bool MultiCarDriver::inPlay(int k) const {
    const SceneObject* car = entry(GameManager::Instance(runtime())->playerCar, k);
    return car && LevelState::carInPlay(runtime()) == car;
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

void MultiCarDriver::handOverTo(int k) {
    GameManager* cars = GameManager::Instance(runtime());
    SceneObject* car = entry(cars->playerCar, k);
    if (!car) return;  // no car to take over: the one in play stays in play
    show(entry(cars->Part, k - 1), false);
    show(entry(cars->Part, k), true);
    show(entry(cars->SmokeCar, k), true);
    if (SceneObject* smoke = entry(cars->SmokeCar, k - 1))
        for (SceneObject* puff : smoke->children()) puff->setActive(false);
    setDriving(*car, true);
    LevelState::setCarInPlay(runtime(), car);
    SceneObject* rig = cars->CameraController.get();
    SceneObject* point = entry(cars->CarPoint, k);
    if (CameraController* camera = rig ? rig->get<CameraController>() : nullptr; camera && point)
        camera->target = point;
}

void MultiCarDriver::finishWith(int lastCar) {
    LevelState::of(runtime()).levelComplete = true;
    GameManager* cars = GameManager::Instance(runtime());
    show(entry(cars->SmokeCar, lastCar - 1), false);
    show(entry(cars->SmokeCar, lastCar), false);
}

void MultiCarDriver::showCarParkedBanner(bool shown) {
    if (HudView* hud = LevelState::hud(runtime())) hud->showCarParked(shown);
}

void MultiCarDriver::showCarParkedBannerOnce(bool& guard) {
    if (guard) return;
    showCarParkedBanner(true);
    guard = true;
}

}  // namespace quendrel
