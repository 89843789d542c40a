/*
 * Turns the contact of a car with some part of a bay into a verdict. The part leads up the object
 * tree to its ParkingSpot, the car's pose is measured in that bay's axes, and lineUpHint judges it
 * while the body's speed decides stillness separately.
 */
#include "game/parking/BayCheck.hpp"

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/parking/ParkingSpot.hpp"

namespace quendrel {

const ParkingSpot* bayOf(const SceneObject& part) {
    for (const SceneObject* o = &part; o; o = o->parent())
        if (const ParkingSpot* spot = o->get<ParkingSpot>()) return spot;
    return nullptr;
}

CarInBay poseInBay(const SceneObject& bay, const SceneObject& car) {
    const Vec3 offset = car.position() - bay.position();
    const Vec3 axis = bay.forward(), side = bay.right();
    const Vec3 heading = car.forward();
    // A car pointing along the bay's right gives atan2(1, 0), so 90 degrees.
    return {glm::dot(offset, axis), glm::dot(offset, side),
            glm::degrees(std::atan2(glm::dot(heading, side), glm::dot(heading, axis)))};
}

float bodySpeed(const SceneObject& car) {
    const RigidBody* body = car.get<RigidBody>();
    return body ? body->speed() : 0.f;
}

std::optional<BayVerdict> judgeCarInBay(const SceneObject& part, const SceneObject& car) {
    const ParkingSpot* spot = bayOf(part);
    if (!spot) return std::nullopt;
    BayVerdict verdict;
    verdict.still = bodySpeed(car) <= kStillSpeed;
    const SceneObject* owner = spot->car.get();
    // A bay without an owner is measured for whichever car is asked about.
    verdict.hint = owner && owner != &car ? ParkHint::OtherCarsBay
                                          : lineUpHint(poseInBay(spot->object(), car), spot->geometry);
    return verdict;
}

}  // namespace quendrel
