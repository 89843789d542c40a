#pragma once
// How the parking sensors speak: the gap to the nearest obstacle falls into
// steps, and each step closer beeps faster, until under 0.3 m the beeps run
// into one steady tone. The steps also pick the colour of the sensor arcs and
// mark the moments for a haptic tick.
#include <optional>

namespace quendrel {

// The sensors look this far (metres) past the bumper; farther is silence.
inline constexpr float kSensorRange = 1.5f;
// Under this gap the tone is steady.
inline constexpr float kSteadyToneBelow = 0.3f;

// 0: nothing within range; 1 to 4: beeping, faster with each; 5: steady tone.
inline constexpr int kSilentStep = 0;
inline constexpr int kSteadyStep = 5;
int sensorStep(std::optional<float> gap);

// Seconds from one beep's start to the next; nullopt for silence; 0 for the steady tone.
std::optional<float> beepInterval(int step);
std::optional<float> beepIntervalFor(std::optional<float> gap);

enum class SensorColour { None, Green, Yellow, Red };
SensorColour sensorColour(int step);

// Follows the gap from frame to frame. A step closer counts at once; a step
// farther only once the gap has opened 5 cm past its edge, so a gap resting on
// an edge does not flicker between two rhythms (nor tick again and again).
class SensorStepper {
public:
    static constexpr float kHysteresis = 0.05f;

    // The new step; `closer` tells whether it moved closer in this reading.
    int update(std::optional<float> gap);
    int step() const { return step_; }
    bool closer() const { return closer_; }
    void reset() { step_ = kSilentStep; closer_ = false; }

private:
    int step_ = kSilentStep;
    bool closer_ = false;
};

}  // namespace quendrel
