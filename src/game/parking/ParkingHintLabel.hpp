#pragma once
// The HUD's line under the parking bar: while the car in play stands in a bay
// it says what to correct ("Move left", "Straighten up: nose right", "Not this
// car's bay"...), or "Hold still" while the bar fills. It reads the check of the
// level's own way of parking: the car's bay detector, or the multi-car driver
// the car reports its contacts to, so a refused car always says what is off.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/parking/BayLineUp.hpp"

namespace quendrel {

class ParkingJudge;

class ParkingHintLabel : public Cloneable<ParkingHintLabel> {
public:
    Ref<SceneObject> label;  // the hint's group: its backing and its text
    Ref<Text> text;

    void onFirstFrame() override;
    void onFrame() override;

    // What judges this car's parks: its enabled bay detector, else the driver
    // its relay reports to; none for a car of neither.
    static const ParkingJudge* judgeOf(const SceneObject& car);
    // The geometry of the bay whose volume this is: its ParkingSpot's, else `fallback`.
    static const BayGeometry& geometryOf(const SceneObject& bayVolume, const BayGeometry& fallback);
    // The car's pose in the bay, measured from the bay volume's position and heading.
    static CarInBay poseIn(const SceneObject& bayVolume, const SceneObject& car);
};

}  // namespace quendrel
