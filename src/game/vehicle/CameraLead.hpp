#pragma once
// Sits on a car's camera point and places it for the view in use. The follow
// camera settles 20 stand-off steps behind the point it follows; to bring the
// back view within a few metres of the car, the point leads the car by
// `backLead` along its own heading (the Reverse button turns the point round,
// so it then leads behind the car and the camera looks back at it). In the top
// view the point stands over the car, or, when it knows the bay its car drives
// to, where the rig's TopViewFraming shows car and bay clear of the controls,
// as high as that takes. The camera looks at focus(): in the back view a little
// ahead of the car, so the car and the way it faces share the screen.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/vehicle/TopViewFraming.hpp"

namespace quendrel {

class CameraLead : public Cloneable<CameraLead> {
public:
    float backLead = 13.f;      // metres the point leads the car in the back view
    float lookAhead = 2.f;      // metres ahead of the car the back view looks at
    float lookAboveCar = 0.5f;  // metres above the car's origin

    Ref<TopViewFraming> framing;  // the camera rig's

    void onCreate() override { place(); }
    void onFrame() override { place(); }
    void place();
    // The world point the camera looks at while it follows this point.
    Vec3 focus() const;
    // The bay the car drives to now (its marker says so every frame).
    void setGoal(const GroundBox& bay) {
        goal_ = bay;
        hasGoal_ = true;
    }

private:
    bool placeOverTheTask();

    GroundBox goal_;
    bool hasGoal_ = false;
    bool framed_ = false;
    Vec3 over_{0.f};
};

}  // namespace quendrel
