/*
 * Converts a finished level group for practice in two passes. First each car in the GameManager's
 * playerCar list has its CarController replaced by a VehicleController wired to the same sounds,
 * wheels and lights; then the whole tree is retagged through practiceTag. Both passes work on
 * objects that already exist, so the group and its car list must be complete before
 * buildPracticeLot is called.
 */
#include "content/PracticeLot.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/StoreKeys.hpp"
#include "game/vehicle/CarController.hpp"
#include "game/vehicle/VehicleController.hpp"

namespace quendrel::content {
namespace {

// rfind from position 0 can match only at the start, so Cone2 passes for Cone and TrafficCone does
// not.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A second run changes nothing: none of the tags practiceTag puts in place of another is Cars or
// Obstacle.
void retag(SceneObject& o) {
    o.setTag(practiceTag(o));
    for (SceneObject* child : o.children()) retag(*child);
}

void driveByVehicleController(SceneObject& car, VehicleController::ControllerType mode) {
    CarController* player = car.get<CarController>();
    if (!player) return;
    VehicleController& v = car.add<VehicleController>();
    v.engineSound = player->engineSound;
    v.crashSound = player->crashSound;
    v.reverseBeep = player->reverseBeep;
    v.bumpClip = player->bumpClip;
    v.thisrb = player->thisrb;
    v.flParent = player->flParent;
    v.frParent = player->frParent;
    v.wheelFrontLeft = player->wheelFrontLeft;
    v.wheelFrontRight = player->wheelFrontRight;
    v.wheelRearLeft = player->wheelRearLeft;
    v.WheelRearRight = player->WheelRearRight;
    v.frontLeftWheel = player->frontLeftWheel;
    v.frontRightWheel = player->frontRightWheel;
    v.rearLeftWheel = player->rearLeftWheel;
    v.rearRightWheel = player->rearRightWheel;
    v.brakeLight01 = player->brakeLight01;
    v.brakeLight02 = player->brakeLight02;
    v.revereLight01 = player->revereLight01;
    v.reverseLight02 = player->reverseLight02;
    v.thisController = mode;
    v.setEnabled(player->enabled());  // only the first car starts in play
    // The vehicle controller plays its crash source as it is: give it the clip
    // the player's controller would have played as a one-shot.
    if (AudioSource* crash = player->crashSound.get(); crash && !crash->clip) crash->clip = player->crashClip;
    // Removed last, because the copies above all read through player.
    car.removeBeforeCreation(*player);
}

}  // namespace

// Only an exact Obstacle tag leads to the name tests. For other tags the result points into the
// object's own tag, so it is good only until that tag changes.
const char* practiceTag(const SceneObject& object) {
    const std::string& tag = object.tag();
    if (tag == "Cars") return "VLC";  // parked cars and the player's waiting cars
    if (tag != "Obstacle") return tag.c_str();
    const std::string& name = object.name();
    if (startsWith(name, "Cone")) return "RoadBlock";
    if (startsWith(name, "Barrier")) return "Barrier";
    if (startsWith(name, "Box")) return "Box";
    return "Obstacles";  // walls, kerbs and whatever else stands in the way
}

void buildPracticeLot(SceneObject& group, const SettingsStore& store) {
    const auto mode = store.getInt(keys::Controller) == keys::kTiltMode ? VehicleController::ControllerType::tilt
                                                                        : VehicleController::ControllerType::buttons;
    // Without a registry the cars keep their controllers, but the retagging below still runs.
    if (SceneObject* registry = group.findChild("GameManager"))
        if (GameManager* cars = registry->get<GameManager>())
            for (const Ref<SceneObject>& car : cars->playerCar)
                if (SceneObject* c = car.get()) driveByVehicleController(*c, mode);
    retag(group);
}

}  // namespace quendrel::content
