#pragma once
// Sits on a car's camera point and places it for the view in use. The follow
// camera settles 20 stand-off steps behind the point it follows; to bring the
// back view within a few metres of the car, the point leads the car by
// `backLead` along its own heading (the Reverse button turns the point round,
// so it then leads behind the car and the camera looks back at it). In the top
// view the point sits on the car. The camera looks at focus(): a little ahead
// of the car, so the car and the way it faces share the screen.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace quendrel {

class CameraLead : public Cloneable<CameraLead> {
public:
    float backLead = 13.f;      // metres the point leads the car in the back view
    float lookAhead = 2.f;      // metres ahead of the car the back view looks at
    float lookAboveCar = 0.5f;  // metres above the car's origin

    void onCreate() override { place(); }
    void onFrame() override { place(); }
    void place();
    // The world point the camera looks at while it follows this point.
    Vec3 focus() const;
};

}  // namespace quendrel
