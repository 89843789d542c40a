#pragma once
// The HUD's line under the parking bar: while the car in play stands in a free
// bay it says what to correct ("Move left", "Straighten up: nose right"...), or "Hold still"
// while the bar fills, from the car's pose in the bay the detector is touching.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/parking/BayLineUp.hpp"

namespace quendrel {

class ParkingHintLabel : public Cloneable<ParkingHintLabel> {
public:
    Ref<SceneObject> label;  // the hint's group: its backing and its text
    Ref<Text> text;
    BayGeometry bay;  // for a bay that does not say its own size

    void onFirstFrame() override;
    void onFrame() override;

    // The car's pose in the bay, measured from the bay volume's position and heading.
    // The geometry of the bay whose volume this is: its ParkingSpot's, else `fallback`.
    static const BayGeometry& geometryOf(const SceneObject& bayVolume, const BayGeometry& fallback);
    static CarInBay poseIn(const SceneObject& bayVolume, const SceneObject& car);
};

}  // namespace quendrel
