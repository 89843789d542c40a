#include "game/assists/DrivenCar.hpp"

#include "game/hud/General.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel {
namespace {
bool showing(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
}  // namespace

SceneObject* drivenCar() {
    const General* hub = General::Instance();
    if (!hub) return nullptr;
    SceneObject* car = hub->activeCarController.get();
    const CarController* controller = car ? car->get<CarController>() : nullptr;
    if (!controller || !controller->isActiveAndEnabled()) return nullptr;
    if (hub->mainControls && !hub->mainControls->activeInHierarchy()) return nullptr;
    // The screens that freeze the car's controls.
    if (showing(hub->successImage) || showing(hub->crashedImage) || showing(hub->beforeGameOverPanel) ||
        showing(hub->gameoverPanel))
        return nullptr;
    return car;
}

float groundUnder(const CarController& car) {
    float sum = 0.f, fallback = 0.f;
    int grounded = 0, wheels = 0;
    for (const Ref<VehicleWheel>* w : {&car.frontLeftWheel, &car.frontRightWheel, &car.rearLeftWheel,
                                       &car.rearRightWheel}) {
        const VehicleWheel* wheel = w->get();
        if (!wheel) continue;
        ++wheels;
        fallback += wheel->object().position().y - wheel->suspensionDistance - wheel->radius;
        if (!wheel->isGrounded()) continue;
        ++grounded;
        sum += wheel->contactPoint().y;
    }
    if (grounded > 0) return sum / static_cast<float>(grounded);
    if (wheels > 0) return fallback / static_cast<float>(wheels);
    return car.object().position().y;
}

CarController* drivenController() {
    SceneObject* car = drivenCar();
    return car ? car->get<CarController>() : nullptr;
}

}  // namespace quendrel
