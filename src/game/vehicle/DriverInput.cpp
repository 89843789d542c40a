/*
 * Turns the controls into a wanted steer angle: buttons give a fixed angle, while wheel and tilt
 * scale a live reading.
 */
#include "game/vehicle/DriverInput.hpp"

#include "engine/input/ControlKit.hpp"
#include "engine/input/Input.hpp"

namespace quendrel {

bool controlHeld(Runtime& runtime, const char* name) { return ControlKit::of(runtime).button(name); }

float steeringTarget(Runtime& runtime, SteerSource source, const SteerFactors& f) {
    switch (source) {
        case SteerSource::Buttons:
            if (controlHeld(runtime, "Right")) return f.button;
            if (controlHeld(runtime, "Left")) return -f.button;
            return 0.f;
        case SteerSource::SteeringWheel:
            // The product is not clamped here: with a factor of 10, a reading of 0.5 asks for 5
            // degrees.
            return f.wheel * ControlKit::of(runtime).axis("SteeringWheel", "Horizontal");
        case SteerSource::Tilt:
            return f.tilt * Input::of(runtime).accelerationX();
    }
    return 0.f;
}

}  // namespace quendrel
