#pragma once
// Sits on the follow camera's rig and works out where the top view stands so
// that the car in play and the bay it drives to are both on the screen and
// clear of the HUD's controls: the point over which the camera looks straight
// down and its height, the least height (the scene's own top view, or more)
// that fits both. The car's camera point (CameraLead) asks for it each frame.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/view/Camera.hpp"
#include "engine/ui/UiElement.hpp"

namespace quendrel {

// A rectangle on the ground: its centre, half its width and length, and its heading.
struct GroundBox {
    Vec3 centre{0.f};
    float halfWidth = 0.f, halfLength = 0.f;
    float heading = 0.f;  // degrees, positive turns right
};

struct TopViewSpot {
    Vec3 over{0.f};        // the ground point the camera looks straight down at
    float height = 0.f;    // the camera's height above the ground
};

class TopViewFraming : public Cloneable<TopViewFraming> {
public:
    Ref<Camera> lens;
    // The on-screen controls to keep clear of, shown or not (so the view stays
    // where it is when a panel hides them, and fits every control mode).
    std::vector<Ref<UiElement>> keepClear;
    float marginPixels = 8.f;
    float highest = 150.f;  // metres: beyond, the view stays there

    TopViewFraming() { clear_.reserve(32); }  // a frame of play allocates nothing
    TopViewFraming(const TopViewFraming& other)
        : Cloneable(other), lens(other.lens), keepClear(other.keepClear), marginPixels(other.marginPixels),
          highest(other.highest) {
        clear_.reserve(32);
    }

    // Where the top view looks from to show car and goal, at least `lowest` metres up,
    // the screen turned to `viewHeading` (degrees; screen up faces that way).
    TopViewSpot frame(const GroundBox& car, const GroundBox& goal, float lowest, float viewHeading) const;

private:
    mutable std::vector<glm::vec4> clear_;  // the controls' rectangles, -1..1 across and up
};

}  // namespace quendrel
