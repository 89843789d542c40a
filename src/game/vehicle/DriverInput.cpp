#include "game/vehicle/DriverInput.hpp"

#include <algorithm>

#include "engine/input/ControlKit.hpp"
#include "engine/input/Input.hpp"

namespace quendrel {

bool controlHeld(Runtime& runtime, const char* name) { return ControlKit::of(runtime).button(name); }

namespace {
// Outside the wheel mode the wheel axis moves only for a gamepad's stick (or
// its replay): a full stick is a full button turn.
float stickTurn(Runtime& runtime, const SteerFactors& f) {
    return f.button * std::clamp(ControlKit::of(runtime).axis("SteeringWheel", "Horizontal"), -1.f, 1.f);
}
}  // namespace

float steeringTarget(Runtime& runtime, SteerSource source, const SteerFactors& f) {
    switch (source) {
        case SteerSource::Buttons:
            if (controlHeld(runtime, "Right")) return f.button;
            if (controlHeld(runtime, "Left")) return -f.button;
            return stickTurn(runtime, f);
        case SteerSource::SteeringWheel:
            return f.wheel * ControlKit::of(runtime).axis("SteeringWheel", "Horizontal");
        case SteerSource::Tilt:
            if (const float stick = stickTurn(runtime, f); stick != 0.f) return stick;
            return f.tilt * Input::of(runtime).accelerationX();
    }
    return 0.f;
}

}  // namespace quendrel
