#include "render/SunShadow.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace quendrel::render {

SunShadowView fitSunShadow(Vec3 cameraPosition, Vec3 cameraForward, Vec3 sunDirection, float halfSize, int texels) {
    const Vec3 sun = glm::length(sunDirection) > 1e-6f ? glm::normalize(sunDirection) : Vec3{0.f, -1.f, 0.f};
    const Vec3 up = std::abs(sun.y) > 0.99f ? Vec3{0.f, 0.f, 1.f} : Vec3{0.f, 1.f, 0.f};
    // The sun's view from the origin: only its rotation, fixed while the sun is.
    const glm::mat4 turn = glm::lookAtLH(Vec3{0.f}, sun, up);

    // Centre on the ground ahead of the camera, so most of the box is in view.
    Vec3 forward = glm::length(cameraForward) > 1e-6f ? glm::normalize(cameraForward) : kForward;
    float reach = 0.5f * halfSize;
    if (forward.y < -0.05f) reach = std::clamp(-cameraPosition.y / forward.y * 0.8f, 0.f, 0.8f * halfSize);
    Vec3 flat{forward.x, 0.f, forward.z};
    if (glm::length(flat) > 1e-4f) flat = glm::normalize(flat);
    const Vec3 centre = Vec3{cameraPosition.x, 0.f, cameraPosition.z} + flat * reach;

    // Whole texels only, across the sun's rays; along them any depth will do.
    const float texel = 2.f * halfSize / static_cast<float>(std::max(1, texels));
    const Vec3 inSun = Vec3(turn * glm::vec4(centre, 1.f));
    const float x = std::floor(inSun.x / texel) * texel;
    const float y = std::floor(inSun.y / texel) * texel;
    const float depth = 2.f * halfSize + 40.f;  // room for walls and the camera's height above the box
    const glm::mat4 view = glm::translate(glm::mat4(1.f), Vec3{-x, -y, -(inSun.z - 0.5f * depth)}) * turn;
    const glm::mat4 projection = glm::orthoLH_NO(-halfSize, halfSize, -halfSize, halfSize, 0.f, depth);

    SunShadowView out;
    out.viewProjection = projection * view;
    const glm::mat4 toUnit = glm::translate(glm::mat4(1.f), Vec3{0.5f}) * glm::scale(glm::mat4(1.f), Vec3{0.5f});
    out.lookup = toUnit * out.viewProjection;
    out.texelWorld = texel;
    return out;
}

}  // namespace quendrel::render
