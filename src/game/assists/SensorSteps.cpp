/*
 * Turns a gap into a step by counting the edges it lies under, then picks rhythm and colour by
 * step; the stepper remembers its last step, so an opening gap steps back late.
 */
#include "game/assists/SensorSteps.hpp"

namespace quendrel {
namespace {

// The far edge of steps 1 to 5, and their rhythm.
constexpr float kEdges[] = {kSensorRange, 1.2f, 0.9f, 0.6f, kSteadyToneBelow};
constexpr float kIntervals[] = {0.8f, 0.55f, 0.35f, 0.2f};

}  // namespace

int sensorStep(std::optional<float> gap) {
    if (!gap) return kSilentStep;
    int step = kSilentStep;
    // A gap of 0.7 lies under 1.5, 1.2 and 0.9, which makes step 3.
    for (float edge : kEdges)
        if (*gap < edge) ++step;
    return step;
}

std::optional<float> beepInterval(int step) {
    if (step <= kSilentStep) return std::nullopt;
    if (step >= kSteadyStep) return 0.f;
    return kIntervals[step - 1];
}

std::optional<float> beepIntervalFor(std::optional<float> gap) { return beepInterval(sensorStep(gap)); }

SensorColour sensorColour(int step) {
    if (step <= kSilentStep) return SensorColour::None;
    if (step <= 2) return SensorColour::Green;
    if (step == 3) return SensorColour::Yellow;
    return SensorColour::Red;
}

int SensorStepper::update(std::optional<float> gap) {
    const int now = sensorStep(gap);
    closer_ = now > step_;
    if (now > step_) {
        step_ = now;
    } else if (now < step_) {
        // Back out only as far as the gap less the margin allows.
        const int held = gap ? sensorStep(*gap - kHysteresis) : kSilentStep;
        // From step 4, a gap of 0.62 is tested as 0.57 and stays at 4; 0.66 is tested as 0.61 and
        // drops to 3.
        if (held < step_) step_ = held;
    }
    return step_;
}

}  // namespace quendrel
