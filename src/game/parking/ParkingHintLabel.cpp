#include "game/parking/ParkingHintLabel.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/HudView.hpp"
#include "game/core/LevelState.hpp"
#include "game/parking/ParkingManager.hpp"
#include "game/parking/ParkingSpot.hpp"

namespace quendrel {

CarInBay ParkingHintLabel::poseIn(const SceneObject& bayVolume, const SceneObject& car) {
    const Vec3 offset = car.position() - bayVolume.position();
    const Vec3 axis = bayVolume.forward(), side = bayVolume.right();
    const Vec3 heading = car.forward();
    return {glm::dot(offset, axis), glm::dot(offset, side),
            glm::degrees(std::atan2(glm::dot(heading, side), glm::dot(heading, axis)))};
}

const BayGeometry& ParkingHintLabel::geometryOf(const SceneObject& bayVolume, const BayGeometry& fallback) {
    const SceneObject* bay = bayVolume.parent();
    const ParkingSpot* spot = bay ? bay->get<ParkingSpot>() : nullptr;
    return spot ? spot->geometry : fallback;
}

void ParkingHintLabel::onFirstFrame() {
    // Room for the longest hint now, so the first time it is shown takes no allocation.
    std::size_t longest = 0;
    for (int h = 0; h <= static_cast<int>(ParkHint::MoveRight); ++h)
        longest = std::max(longest, parkHintWords(static_cast<ParkHint>(h)).size());
    if (Text* t = text.get()) t->text.reserve(longest);
}

void ParkingHintLabel::onFrame() {
    std::string_view words;
    const HudView* hud = LevelState::hud(runtime());
    SceneObject* car = hud ? LevelState::carInPlay(runtime()) : nullptr;
    ParkingManager* detector = car ? car->get<ParkingManager>() : nullptr;
    // Only over the driving screen: the pause panel and the end banners say enough.
    const bool driving = hud && !hud->drivingControlsHidden();
    if (driving && detector && detector->enabled())
        if (const SceneObject* volume = detector->bayInContact()) words = parkHintWords(parkHint(poseIn(*volume, *car), geometryOf(*volume, bay)));
    // Assigned in place: the text keeps its storage from frame to frame.
    if (Text* t = text.get(); t && !words.empty() && t->text != words) t->text.assign(words);
    if (SceneObject* group = label.get()) group->setActive(!words.empty());
}

}  // namespace quendrel
