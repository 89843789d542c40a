#pragma once
// One frame of a recorded attempt: what the frame loop was given and what the
// driving controls read in it.
#include <cstdint>

namespace quendrel {

// The control-kit buttons a frame records, as bits of InputFrame::buttons.
enum KitButton : std::uint8_t { kGasBit = 1, kBrakeBit = 2, kLeftBit = 4, kRightBit = 8 };
inline constexpr std::uint8_t kAllKitButtons = kGasBit | kBrakeBit | kLeftBit | kRightBit;
// The steering wheel's axis reads at most this far either way (at full turn it
// reads what the game sets for full lock); a recording beyond it is damaged.
inline constexpr float kLargestSteeringAxis = 8.f;

struct InputFrame {
    double realSeconds = 0.0;  // exactly what the frame loop was given
    std::uint8_t buttons = 0;  // KitButton bits
    std::uint16_t marks = 0;   // the game's marks, bit n = mark n
    float steering = 0.f;      // "SteeringWheel" axis "Horizontal", within kLargestSteeringAxis
    float tilt = 0.f;          // sideways tilt, -1..1
    std::uint64_t worldHash = 0;

    bool operator==(const InputFrame&) const = default;
};

}  // namespace quendrel
