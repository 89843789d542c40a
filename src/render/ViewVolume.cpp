#include "render/ViewVolume.hpp"

#include <algorithm>

namespace quendrel::render {

ViewVolume::ViewVolume(const glm::mat4& m) {
    // Each plane is the last row of the matrix plus or minus one of the others.
    const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                              {m[0][1], m[1][1], m[2][1], m[3][1]},
                              {m[0][2], m[1][2], m[2][2], m[3][2]},
                              {m[0][3], m[1][3], m[2][3], m[3][3]}};
    for (int i = 0; i < 3; ++i) {
        planes_[2 * i] = row[3] + row[i];
        planes_[2 * i + 1] = row[3] - row[i];
    }
    for (glm::vec4& p : planes_) {
        const float length = glm::length(glm::vec3(p));
        if (length > 0.f) p /= length;
    }
}

bool ViewVolume::touches(const Sphere& s) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), s.centre) + p.w < -s.radius) return false;
    return true;
}

Sphere boundsSphere(const glm::mat4& model, Vec3 low, Vec3 high) {
    const glm::mat3 m(model);
    const float stretch = std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
    return {Vec3(model * glm::vec4((low + high) * 0.5f, 1.f)), glm::length(high - low) * 0.5f * stretch};
}

Sphere shadowSphere(const Sphere& caster, Vec3 sun) {
    // The shadow shader flattens along the sun no flatter than this slope.
    const float down = std::min(sun.y, -0.2f);
    Vec3 onGround = caster.centre + sun * (std::max(0.f, caster.centre.y) / -down);
    onGround.y = 0.f;
    // Each point of the caster lands within radius / |down| of where the
    // centre's shadow moves it, and within radius beside it.
    const Vec3 middle = (caster.centre + onGround) * 0.5f;
    return {middle, glm::distance(caster.centre, onGround) * 0.5f + caster.radius * (1.f - 1.f / down)};
}

}  // namespace quendrel::render
