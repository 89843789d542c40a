#pragma once
// Guide lines for the car the player drives: two lines on the ground from the
// wheels of the leading axle along the path the car takes at its current steer
// angle, ahead on the gas and behind on the brake (and, with no pedal held, the
// way of the last pedal). They bend as the wheels turn. Shown while the stored
// choice says so for this level (see AssistChoices).
#include <array>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/assists/GuidePath.hpp"
#include "game/assists/PedalDirection.hpp"

namespace quendrel {

class CarController;
class MeshVisual;

class GuideLines : public Cloneable<GuideLines> {
public:
    // --- set by the scene ---
    // The pieces of the left line, then of the right one (the same number),
    // each an object with a MeshVisual laid flat along its stretch of the path,
    // and each a child of `frame`. The frame follows the car on the ground every
    // frame; the pieces are laid out in it only when the path's shape changes
    // (steer angle, pedal direction, the car), so a car driving straight on
    // moves one object a frame, not every piece.
    Ref<SceneObject> frame;
    std::vector<Ref<SceneObject>> leftLine, rightLine;
    float length = 5.f;  // metres the rear axle travels along the drawn path
    float width = 0.1f;

    void onAfterFrame() override;

    bool shown() const { return shown_; }
    TravelDirection direction() const { return pedals_.current(); }
    // The path last drawn, in the car's frame (see GuidePath.hpp).
    float steerDegrees() const { return steer_; }

private:
    // What the pieces were last laid out for; any change lays them out again.
    struct Shape {
        float steer = 0.f;
        TravelDirection direction = TravelDirection::Forward;
        CarFootprint car;
        float length = 0.f, width = 0.f;
        std::size_t pieces = 0;
        bool operator==(const Shape& o) const {
            return steer == o.steer && direction == o.direction && car.wheelbase == o.car.wheelbase &&
                   car.track == o.car.track && car.axleOffset == o.car.axleOffset && length == o.length &&
                   width == o.width && pieces == o.pieces;
        }
    };

    void hide();
    void follow(SceneObject& to, const SceneObject& car, float ground);
    void lay(std::vector<Ref<SceneObject>>& pieces, const std::vector<glm::vec2>& points,
             const std::vector<Ref<MeshVisual>>& visuals);

    PedalDirection pedals_;
    Ref<SceneObject> lastCar_;
    bool shown_ = false;
    bool laid_ = false;  // the pieces stand as `laidFor_` says
    bool hidden_ = false;  // every piece switched off
    Shape laidFor_;
    float steer_ = 0.f;
    std::array<std::vector<glm::vec2>, 2> lines_;  // kept: a frame allocates nothing
    std::array<std::vector<Ref<MeshVisual>>, 2> visuals_;  // each piece's, found when shown
};

// The car's axles and wheel track, taken from where its physics wheels sit.
CarFootprint footprintOf(const CarController& car);

}  // namespace quendrel
