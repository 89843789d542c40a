#pragma once
// One coordinate convention for the whole engine:
//   +X is right, +Y is up, +Z is forward (a left-handed frame, as seen by a driver).
//   A positive rotation about +Y turns forward toward right: clockwise seen from
//   above. So positive steer angles and positive headings turn right.
//   A positive rotation about +X tilts forward downward, so a wheel spinning by a
//   positive angle about its axle rolls forward.
// Euler angles are in degrees and applied as roll (Z), then pitch (X), then yaw (Y).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace quendrel {

using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr Vec3 kRight{1.f, 0.f, 0.f};
inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kForward{0.f, 0.f, 1.f};

Quat eulerDegrees(Vec3 degrees);
Vec3 toEulerDegrees(const Quat& q);
Quat angleAxisDegrees(float degrees, Vec3 axis);

// Moves current toward target by at most maxStep, never overshooting.
float moveTowards(float current, float target, float maxStep);

}  // namespace quendrel
