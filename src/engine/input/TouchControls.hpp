#pragma once
// The on-screen driving controls, placed in a scene like any UI element and
// read by name through the ControlKit. A finger belongs to the control it went
// down on until it lifts (it never presses a neighbour it slides onto). A
// hidden (inactive) or disabled control reports nothing.
#include <span>
#include <string>

#include "engine/input/Input.hpp"
#include "engine/input/InputFrame.hpp"
#include "engine/ui/UiElement.hpp"

namespace quendrel {

class TouchControl : public UiElement {
public:
    std::string name;  // what the game asks the kit for: "Gas", "SteeringWheel", ...

    virtual bool held() const { return false; }
    virtual float axis(const std::string& /*axisName*/) const { return 0.f; }

    // Once per frame with the fingers that belong to this control and are still
    // down; rect is where the control is on the screen this frame while a finger
    // is on it, and empty when none is (working it out walks the object).
    virtual void updateControl(std::span<const Touch* const> fingers, const ScreenRect& rect, float realDt) = 0;
    // Forgets fingers and snaps back at rest (hidden, disabled, focus lost).
    virtual void resetControl() = 0;

    void onDeactivated() override { resetControl(); }
};

// A pedal or arrow button: held while one of its fingers is on it. A finger
// that slides off lets it go; sliding back on holds it again.
class TouchButton : public Cloneable<TouchButton, TouchControl> {
public:
    bool held() const override { return held_; }
    void updateControl(std::span<const Touch* const> fingers, const ScreenRect& rect, float realDt) override;
    void resetControl() override { held_ = false; }

private:
    bool held_ = false;
};

// A steering wheel turned by dragging round its centre, or on a desktop by the
// arrow keys (A and D too) while no finger is on it. Axis "Horizontal" is the
// wheel's angle over maxAngle times fullTurnAxis, positive clockwise (to the
// right); released, it springs back to the middle.
class SteeringWheel : public Cloneable<SteeringWheel, TouchControl> {
public:
    float maxAngle = 180.f;     // degrees of wheel turn for a full axis
    float returnSpeed = 400.f;  // degrees per second when released
    float keyTurnSpeed = 400.f;  // degrees per second while an arrow key is held
    // The axis at a full turn: the game sets what asks its cars for full lock.
    float fullTurnAxis = 1.f;

    SteeringWheel() { name = "SteeringWheel"; }
    bool held() const override { return grabbed_; }
    float axis(const std::string& axisName) const override;
    float angle() const { return angle_; }  // degrees, for drawing
    void updateControl(std::span<const Touch* const> fingers, const ScreenRect& rect, float realDt) override;
    void resetControl() override;

private:
    float angle_ = 0.f;
    bool grabbed_ = false;
};

// A touch area that turns sideways drags into axis "Horizontal": this frame's
// horizontal finger movement over fullScaleDrag screen heights, clamped to -1..1.
class DragArea : public Cloneable<DragArea, TouchControl> {
public:
    float fullScaleDrag = 0.02f;  // screen heights per frame that read as 1

    DragArea() { name = "CameraController"; }
    bool held() const override { return dragging_; }
    float axis(const std::string& axisName) const override;
    void updateControl(std::span<const Touch* const> fingers, const ScreenRect& rect, float realDt) override;
    void resetControl() override;

private:
    float horizontal_ = 0.f;
    bool dragging_ = false;
};

}  // namespace quendrel
