#include "engine/core/Math.hpp"

#include <cmath>

namespace quendrel {

Quat angleAxisDegrees(float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat eulerDegrees(Vec3 d) {
    return angleAxisDegrees(d.y, kUp) * angleAxisDegrees(d.x, kRight) * angleAxisDegrees(d.z, kForward);
}

Vec3 toEulerDegrees(const Quat& q) {
    // Inverse of eulerDegrees: R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; the forward column is m[2], the up column is m[1].
    const float sx = -m[2][1];
    const float x = std::asin(glm::clamp(sx, -1.f, 1.f));
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return glm::degrees(Vec3{x, y, z});
}

float moveTowards(float current, float target, float maxStep) {
    if (std::fabs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

}  // namespace quendrel
