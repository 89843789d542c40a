#include "game/vehicle/DriverInput.hpp"

#include "engine/input/ControlKit.hpp"
#include "engine/input/Input.hpp"

namespace quendrel {

bool controlHeld(const char* name) { return ControlKit::current().button(name); }

float steeringTarget(SteerSource source, const SteerFactors& f) {
    switch (source) {
        case SteerSource::Buttons:
            if (controlHeld("Right")) return f.button;
            if (controlHeld("Left")) return -f.button;
            return 0.f;
        case SteerSource::SteeringWheel:
            return f.wheel * ControlKit::current().axis("SteeringWheel", "Horizontal");
        case SteerSource::Tilt: {
            Input* input = Input::current();
            return f.tilt * (input ? input->accelerationX() : 0.f);
        }
    }
    return 0.f;
}

}  // namespace quendrel
