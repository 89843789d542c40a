#pragma once
// The part of the world a camera sees, as the six planes of its view and
// projection, to leave out what lies wholly outside before it reaches the GPU:
// the driver shades every vertex of an instance even when all of it is off screen.
#include "engine/core/Math.hpp"

namespace quendrel::render {

struct Sphere {
    Vec3 centre{0.f};
    float radius = 0.f;
};

class ViewVolume {
public:
    explicit ViewVolume(const glm::mat4& viewProjection);
    // Whether any of the sphere may show.
    bool touches(const Sphere& sphere) const;

private:
    glm::vec4 planes_[6];  // inward normals: inside where dot(n, p) + d >= 0
};

// A sphere around a mesh's bounds placed by its world transform.
Sphere boundsSphere(const glm::mat4& model, Vec3 low, Vec3 high);
// A sphere around the shadow a caster inside `caster` throws on the ground
// (height 0) along `sunDirection`, the way the light travels.
Sphere shadowSphere(const Sphere& caster, Vec3 sunDirection);

}  // namespace quendrel::render
