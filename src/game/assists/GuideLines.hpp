#pragma once
// Guide lines for the car the player drives: two lines on the ground from the
// wheels of the leading axle along the path the car takes at its current steer
// angle, ahead on the gas and behind on the brake (and, with no pedal held, the
// way of the last pedal). They bend as the wheels turn. Shown while the stored
// choice says so for this level (see AssistChoices).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/assists/GuidePath.hpp"
#include "game/assists/PedalDirection.hpp"

namespace quendrel {

class CarController;

class GuideLines : public Cloneable<GuideLines> {
public:
    // --- set by the scene ---
    // The pieces of the left line, then of the right one (the same number),
    // each an object with a MeshVisual laid flat along its stretch of the path.
    std::vector<Ref<SceneObject>> leftLine, rightLine;
    float length = 5.f;  // metres the rear axle travels along the drawn path
    float width = 0.1f;

    void onAfterFrame() override;

    bool shown() const { return shown_; }
    TravelDirection direction() const { return pedals_.current(); }
    // The path last drawn, in the car's frame (see GuidePath.hpp).
    float steerDegrees() const { return steer_; }

private:
    void hide();
    void lay(std::vector<Ref<SceneObject>>& pieces, const std::vector<glm::vec2>& points, const SceneObject& car,
             float ground);

    PedalDirection pedals_;
    Ref<SceneObject> lastCar_;
    bool shown_ = false;
    float steer_ = 0.f;
};

// The car's axles and wheel track, taken from where its physics wheels sit.
CarFootprint footprintOf(const CarController& car);

}  // namespace quendrel
