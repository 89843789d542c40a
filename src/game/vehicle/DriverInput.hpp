#pragma once
// The player's driving controls as both driving components read them, from
// the controls of the runtime the car plays in.

namespace quendrel {

class Runtime;

// Where the steering comes from: the Left/Right buttons, the on-screen wheel,
// or the tilt of the phone.
enum class SteerSource { Buttons, SteeringWheel, Tilt };

struct SteerFactors {
    float button;  // degrees for a held Right (Left gives the negative); Right wins
    float wheel;   // degrees per unit of the steering wheel's "Horizontal" axis
    float tilt;    // degrees per unit of the accelerometer's x reading
};

// The steer angle the controls ask for now, in degrees (positive turns right).
float steeringTarget(Runtime& runtime, SteerSource source, const SteerFactors& factors);

// A control-kit button ("Gas", "Brake", "Left", "Right") held this frame.
bool controlHeld(Runtime& runtime, const char* name);

}  // namespace quendrel
