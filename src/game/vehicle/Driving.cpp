/*
 * Reaches a car's driving through whichever of the two components it carries.
 */
#include "game/vehicle/Driving.hpp"

#include "engine/core/SceneObject.hpp"
#include "game/vehicle/CarController.hpp"
#include "game/vehicle/VehicleController.hpp"

namespace quendrel {

void setDriving(SceneObject& car, bool on) {
    // A car with both components has both switched.
    if (auto* c = car.get<CarController>()) c->setEnabled(on);
    if (auto* v = car.get<VehicleController>()) v->setEnabled(on);
}

AudioSource* engineSoundOf(const SceneObject& car) {
    // A CarController settles the answer even when its sound is unset: the result is then null,
    // and the VehicleController is not asked.
    if (const auto* c = car.get<CarController>()) return c->engineSound.get();
    if (const auto* v = car.get<VehicleController>()) return v->engineSound.get();
    return nullptr;
}

AudioSource* reverseBeepOf(const SceneObject& car) {
    if (const auto* c = car.get<CarController>()) return c->reverseBeep.get();
    if (const auto* v = car.get<VehicleController>()) return v->reverseBeep.get();
    return nullptr;
}

}  // namespace quendrel
