#pragma once
// Frame times a test plays the game at: a display's steady rate, or the
// program's 1/60 s with a seeded jitter, as a phone that drops and doubles
// frames gives. The physics keeps its fixed 0.02 s steps under any of them, so
// a frame may hold none, one or two steps.
#include <cstdint>
#include <ostream>
#include <random>

#include "engine/core/FrameClock.hpp"

struct FramePace {
    const char* name;      // for test names: letters and digits only
    double seconds;        // the frame time, or its mean when jittered
    double jitter = 0.0;   // each frame within seconds * (1 ± jitter)
    std::uint32_t seed = 0;
};

// Gives a pace's frame times one after the other.
class FrameTimes {
public:
    explicit FrameTimes(const FramePace& pace) : pace_(pace), random_(pace.seed) {}
    double next() {
        if (pace_.jitter <= 0.0) return pace_.seconds;
        std::uniform_real_distribution<double> spread(1.0 - pace_.jitter, 1.0 + pace_.jitter);
        return pace_.seconds * spread(random_);
    }

private:
    FramePace pace_;
    std::mt19937 random_;
};

// The rates a timing-sensitive test runs at: 30, 60 and 120 Hz, and the
// program's 60 Hz with each frame up to 40 % shorter or longer.
inline constexpr FramePace kFramePaces[] = {
    {"At30Hz", 1.0 / 30.0},
    {"At60Hz", quendrel::FrameClock::kProgramFrame},
    {"At120Hz", 1.0 / 120.0},
    {"At60HzJittered", quendrel::FrameClock::kProgramFrame, 0.4, 20270101u},
};

// Test names and failure messages show a pace by its name.
inline void PrintTo(const FramePace& pace, std::ostream* out) { *out << pace.name; }
