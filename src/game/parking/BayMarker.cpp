/*
 * Each frame picks the bay its car should drive to, moves the marker above it and passes the bay's
 * position, half sizes and heading to the camera point. The choice is made afresh every time, so
 * it follows bays as they are taken.
 */
#include "game/parking/BayMarker.hpp"

#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/Runtime.hpp"
#include "game/parking/ParkingSpot.hpp"
#include "game/vehicle/CameraController.hpp"
#include "game/vehicle/CameraLead.hpp"

namespace quendrel {

ParkingSpot* BayMarker::target() const {
    const SceneObject* mine = car.get();
    if (!mine) return nullptr;
    runtime().collectComponents(spots_);
    // An owned bay is returned without asking freeFor, unlike the two choices below.
    for (ParkingSpot* spot : spots_)
        if (spot->car.get() == mine) return spot;
    // Named once a marker: the name of the bay of this car's number.
    char numbered[16];
    std::snprintf(numbered, sizeof numbered, "Bay%d", carNumber);
    for (ParkingSpot* spot : spots_)
        if (spot->object().name() == numbered && spot->freeFor(mine)) return spot;
    // On equal distances the bay collected first wins, since only a strictly smaller distance
    // replaces it.
    ParkingSpot* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (ParkingSpot* spot : spots_) {
        if (!spot->freeFor(mine)) continue;
        const float d = glm::distance(spot->object().position(), mine->position());
        if (d < bestDistance) {
            bestDistance = d;
            best = spot;
        }
    }
    return best;
}

void BayMarker::onFrame() {
    const ParkingSpot* spot = target();
    // With no bay to show, the marker and the camera goal stay as last set.
    if (!spot) return;
    const SceneObject& bay = spot->object();
    object().setPosition(bay.position() + Vec3{0.f, height, 0.f});
    if (CameraLead* point = lead.get())
        point->setGoal({bay.position(), spot->geometry.width * 0.5f, spot->geometry.length * 0.5f, headingDegrees(bay)});
}

}  // namespace quendrel
