/*
 * Builds two sounds from the same two-partial note: a beep with ramps at both ends and a loop
 * without them. Each is made on its first request and shared afterwards.
 */
#include "engine/audio/SensorClips.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/ClipLibrary.hpp"

namespace quendrel {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = ClipLibrary::kSampleRate;
// 22050 / 1900 is not whole; 1890 Hz fits 189 cycles in 0.1 s, so the loop joins cleanly.
constexpr double kNote = 1890.0;

double tone(double t) { return 0.8 * std::sin(2 * kPi * kNote * t) + 0.2 * std::sin(4 * kPi * kNote * t); }

AudioClipPtr makeBeep() {
    const std::size_t n = static_cast<std::size_t>(0.07 * kRate);
    const std::size_t fade = static_cast<std::size_t>(0.006 * kRate);
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Gain from the distance to the nearer end, capped at fade (132 samples): 0 at either end,
        // 0.5 at i = 66, 1 from i = 132.
        const double edge = static_cast<double>(std::min({i, n - 1 - i, fade})) / static_cast<double>(fade);
        s[i] = static_cast<float>(0.55 * edge * tone(static_cast<double>(i) / kRate));
    }
    return AudioClip::fromFloat("SensorBeep", kRate, s);
}

AudioClipPtr makeSteadyTone() {
    const std::size_t n = static_cast<std::size_t>(0.1 * kRate);
    std::vector<float> s(n);
    // The 2205 samples hold 189 cycles of the note and 378 of its overtone; a fade would be heard
    // at every join.
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<float>(0.5 * tone(static_cast<double>(i) / kRate));
    return AudioClip::fromFloat("SensorTone", kRate, s);
}
}  // namespace

AudioClipPtr SensorClips::beep() {
    static const AudioClipPtr clip = makeBeep();
    return clip;
}

AudioClipPtr SensorClips::steadyTone() {
    static const AudioClipPtr clip = makeSteadyTone();
    return clip;
}

}  // namespace quendrel
