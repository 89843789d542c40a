#pragma once
// Where a car goes at a fixed steer angle: the bicycle model. The rear axle's
// middle runs on a circle of radius wheelbase / tan(steer) around a centre on
// the rear axle's line, on the side the wheels point to; every other point of
// the car turns about the same centre. Forward and backward the centre is the
// same, so with the wheels turned right the path bends right both ways: forward
// the nose swings right, backward the tail does.
//
// Points are in the car's own frame on the ground: x to the right, z forward,
// metres from the car's centre.
#include <array>
#include <vector>

#include <glm/vec2.hpp>

namespace quendrel {

enum class TravelDirection { Forward, Backward };

struct CarFootprint {
    float wheelbase = 2.7f;     // front axle to rear axle
    float track = 1.6f;         // left wheel to right wheel
    float axleOffset = 0.f;     // the axles' middle ahead of the car's centre
};

struct GuideTurn {
    // Radius of the rear axle's circle, metres; 0 when the path is straight.
    float radius = 0.f;
    // +1: the path bends right; -1: left; 0: straight.
    int side = 0;
    // The centre the car turns about (meaningless when straight).
    glm::vec2 centre{0.f};
};

// Below this steer angle (degrees) the path counts as straight.
inline constexpr float kStraightBelowDegrees = 0.05f;

GuideTurn guideTurn(float steerDegrees, const CarFootprint& car);

// The two guide lines (left wheel's, then right wheel's), each `samples` + 1
// points from the wheels of the leading axle (front going forward, rear going
// backward) to where they stand once the rear axle's middle has travelled
// `length` metres.
std::array<std::vector<glm::vec2>, 2> guideLines(float steerDegrees, TravelDirection direction,
                                                  const CarFootprint& car, float length, int samples);

}  // namespace quendrel
