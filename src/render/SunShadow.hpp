#pragma once
// Where the sun's shadow map lies: a square box along the sun's rays around
// the ground the camera looks at. The box moves only in whole texels of the
// map and never turns while the sun stands still, so the shadows' edges stay
// put as the camera follows the car instead of crawling from frame to frame.
#include "engine/core/Math.hpp"

namespace quendrel::render {

struct SunShadowView {
    glm::mat4 viewProjection{1.f};  // world to the map's clip space, for drawing the casters
    glm::mat4 lookup{1.f};          // world to map coordinates 0..1 and depth 0..1, for the lit shader
    float texelWorld = 0.f;         // the width of one texel on the ground
};

// The box for a camera at `cameraPosition` looking along `cameraForward`, the
// sun shining along `sunDirection`, on a map of `texels` squared covering
// 2 × `halfSize` scene units.
SunShadowView fitSunShadow(Vec3 cameraPosition, Vec3 cameraForward, Vec3 sunDirection, float halfSize, int texels);

}  // namespace quendrel::render
