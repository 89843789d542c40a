/*
 * Samples the paths that the two ends of the leading axle trace at a fixed steer angle. guideTurn
 * finds the turning circle, and guideLines steps along it, using turnAbout to rotate each start
 * point about the centre. Points hold x to the right and y forward.
 */
#include "game/assists/GuidePath.hpp"

#include <cmath>

#include <glm/trigonometric.hpp>

namespace quendrel {
namespace {

// Turns p about c by `radians` the way positive headings turn: forward toward right.
glm::vec2 turnAbout(glm::vec2 p, glm::vec2 c, float radians) {
    const glm::vec2 d = p - c;
    const float cs = std::cos(radians), sn = std::sin(radians);
    // About the origin, a quarter turn takes (0, 1) to (1, 0).
    return c + glm::vec2{d.x * cs + d.y * sn, -d.x * sn + d.y * cs};
}

}  // namespace

GuideTurn guideTurn(float steerDegrees, const CarFootprint& car) {
    GuideTurn turn;
    // Near zero steer the radius would grow without bound; the negated tests also send NaN to the
    // straight case.
    if (!(std::abs(steerDegrees) >= kStraightBelowDegrees) || !(car.wheelbase > 0.f)) return turn;
    turn.side = steerDegrees > 0.f ? 1 : -1;
    // Measured to the middle of the rear axle: a wheelbase of 2.5 at 45 degrees gives 2.5.
    turn.radius = car.wheelbase / std::tan(glm::radians(std::abs(steerDegrees)));
    const float rearAxle = car.axleOffset - car.wheelbase * 0.5f;
    turn.centre = {static_cast<float>(turn.side) * turn.radius, rearAxle};
    return turn;
}

std::array<std::vector<glm::vec2>, 2> guideLines(float steerDegrees, TravelDirection direction,
                                                  const CarFootprint& car, float length, int samples) {
    const float sense = direction == TravelDirection::Forward ? 1.f : -1.f;
    const float axle = car.axleOffset + sense * car.wheelbase * 0.5f;
    const glm::vec2 starts[2] = {{-car.track * 0.5f, axle}, {car.track * 0.5f, axle}};
    const GuideTurn turn = guideTurn(steerDegrees, car);
    std::array<std::vector<glm::vec2>, 2> lines;
    // At least one segment, so the division by n below holds.
    const int n = samples < 1 ? 1 : samples;
    for (int k = 0; k < 2; ++k) {
        lines[k].reserve(static_cast<std::size_t>(n) + 1);
        for (int i = 0; i <= n; ++i) {
            // Distance along the rear axle's middle, so both lines turn by the same angle: 2.5 on
            // a radius of 5 is 0.5 radians.
            const float travelled = length * static_cast<float>(i) / static_cast<float>(n);
            if (turn.side == 0)
                lines[k].push_back(starts[k] + glm::vec2{0.f, sense * travelled});
            else
                lines[k].push_back(turnAbout(starts[k], turn.centre,
                                             sense * static_cast<float>(turn.side) * travelled / turn.radius));
        }
    }
    return lines;
}

}  // namespace quendrel
