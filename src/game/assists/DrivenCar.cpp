/*
 * Picks the car the assists serve and works out the ground height under it, reading the state
 * afresh on each call and keeping nothing.
 */
#include "game/assists/DrivenCar.hpp"

#include "engine/core/SceneObject.hpp"
#include "game/core/HudView.hpp"
#include "game/core/LevelState.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel {
SceneObject* drivenCar(Runtime& game) {
    HudView* hud = LevelState::hud(game);
    SceneObject* car = hud ? hud->carInPlay().get() : nullptr;
    if (!car) return nullptr;
    const CarController* controller = car->get<CarController>();
    if (!controller || !controller->isActiveAndEnabled()) return nullptr;
    if (hud->drivingControlsHidden() || hud->endScreenShown()) return nullptr;
    return car;
}

float groundUnder(const CarController& car) {
    const Ref<VehicleWheel>* all[] = {&car.frontLeftWheel, &car.frontRightWheel, &car.rearLeftWheel,
                                      &car.rearRightWheel};
    float sum = 0.f;
    int grounded = 0, wheels = 0;
    for (const Ref<VehicleWheel>* w : all) {
        const VehicleWheel* wheel = w->get();
        if (!wheel) continue;
        ++wheels;
        if (!wheel->isGrounded()) continue;
        ++grounded;
        sum += wheel->contactPoint().y;
    }
    // Only touching wheels count: contacts at 0.1 and 0.3 with the other two in the air give 0.2.
    if (grounded > 0) return sum / static_cast<float>(grounded);
    // With no wheels set the car's own height stands in, which also keeps the division below from
    // a zero count.
    if (wheels == 0) return car.object().position().y;
    // Only a car in the air needs where its wheels hang: their world poses cost.
    float fallback = 0.f;
    // A wheel at height 1.0 with suspensionDistance 0.2 and radius 0.3 adds 0.5.
    for (const Ref<VehicleWheel>* w : all)
        if (const VehicleWheel* wheel = w->get())
            fallback += wheel->object().position().y - wheel->suspensionDistance - wheel->radius;
    return fallback / static_cast<float>(wheels);
}

}  // namespace quendrel
