#include "game/parking/ParkingHintLabel.hpp"

#include <algorithm>
#include <string>

#include "game/core/HudView.hpp"
#include "game/core/LevelState.hpp"
#include "game/parking/BayCheck.hpp"
#include "game/parking/ParkingJudge.hpp"
#include "game/parking/ParkingManager.hpp"
#include "game/parking/ParkingSpot.hpp"
#include "game/parking/ParkingTriggerRelay.hpp"

namespace quendrel {

CarInBay ParkingHintLabel::poseIn(const SceneObject& bayVolume, const SceneObject& car) {
    return poseInBay(bayVolume, car);
}

const BayGeometry& ParkingHintLabel::geometryOf(const SceneObject& bayVolume, const BayGeometry& fallback) {
    const ParkingSpot* spot = bayOf(bayVolume);
    return spot ? spot->geometry : fallback;
}

const ParkingJudge* ParkingHintLabel::judgeOf(const SceneObject& car) {
    if (const ParkingManager* detector = car.get<ParkingManager>(); detector && detector->enabled()) return detector;
    if (const ParkingTriggerRelay* relay = car.get<ParkingTriggerRelay>())
        if (const Component* driver = relay->driver.get(); driver && driver->isActiveAndEnabled())
            return dynamic_cast<const ParkingJudge*>(driver);
    return nullptr;
}

void ParkingHintLabel::onFirstFrame() {
    // Room for the longest hint now, so the first time it is shown takes no allocation.
    std::size_t longest = 0;
    for (int h = 0; h <= static_cast<int>(ParkHint::OtherCarsBay); ++h)
        longest = std::max(longest, parkHintWords(static_cast<ParkHint>(h)).size());
    if (Text* t = text.get()) t->text.reserve(longest);
}

void ParkingHintLabel::onFrame() {
    std::string_view words;
    const HudView* hud = LevelState::hud(runtime());
    const SceneObject* car = hud ? LevelState::carInPlay(runtime()) : nullptr;
    // Only over the driving screen: the pause panel and the end banners say enough.
    const bool driving = hud && !hud->drivingControlsHidden();
    if (const ParkingJudge* judge = driving && car ? judgeOf(*car) : nullptr)
        if (const std::optional<ParkHint> hint = judge->parkingHint(*car)) words = parkHintWords(*hint);
    // Assigned in place: the text keeps its storage from frame to frame.
    if (Text* t = text.get(); t && !words.empty() && t->text != words) t->text.assign(words);
    if (SceneObject* group = label.get()) group->setActive(!words.empty());
}

}  // namespace quendrel
