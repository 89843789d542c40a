#include "game/vehicle/LookBackAtStart.hpp"

#include "game/vehicle/CarController.hpp"

namespace quendrel {

void LookBackAtStart::apply() {
    if (SceneObject* point = cameraPoint.get()) point->setLocalEulerDegrees({0.f, lookBack ? 180.f : 0.f, 0.f});
}

void LookBackAtStart::onFirstFrame() {
    // The view-swing flag is shared by every level: each level starts it afresh.
    CarController::reverse(runtime()) = lookBack;
    apply();
}

}  // namespace quendrel
