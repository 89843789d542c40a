#pragma once
// What the 3D part of one frame draws, gathered from the scene without any GL:
// every active MeshVisual transformed to world space and sorted into three
// batches that each take one draw call (opaque shadow casters first, so the
// shadow pass draws a prefix of the opaque batch; then see-through meshes
// back to front), the camera, the sun, the sky and the lamps that are on.
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "render/MeshLibrary.hpp"

namespace quendrel {
class Runtime;
}

namespace quendrel::render {

struct SceneVertex {
    float position[3];
    float normal[3];
    std::uint8_t colour[4];
    float emission;  // 0 lit, 1 shows its colour unlit (lamps that are on, highlights)
};
static_assert(sizeof(SceneVertex) == 32);

struct PointLightData {
    Vec3 position;
    Vec3 colour;  // times intensity
    float range;
};

struct SkyColours {
    glm::vec3 zenith, horizon, ground, ambient, background;
};

struct SceneDrawList {
    static constexpr int kMaxPointLights = 8;

    bool hasCamera = false;
    glm::mat4 view{1.f}, projection{1.f};
    Vec3 cameraPosition{0.f};
    float fieldOfView = 60.f;

    Vec3 sunDirection{0.f, -1.f, 0.f};  // the way the light travels
    Vec3 sunColour{1.f};
    SkyColours sky{};
    std::vector<PointLightData> pointLights;

    std::vector<SceneVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::uint32_t shadowIndexCount = 0;       // indices [0, shadowIndexCount): opaque casters
    std::uint32_t opaqueIndexCount = 0;       // indices [0, opaqueIndexCount): all opaque
    std::uint32_t transparentIndexCount = 0;  // after the opaque ones
    int visualCount = 0;

    void clear();
};

class SceneCollector {
public:
    // Gathers the scene of the runtime as seen on a screen of the given pixel size.
    void collect(Runtime& runtime, glm::vec2 screenPixels, SceneDrawList& out);
    MeshLibrary& meshes() { return meshes_; }

private:
    MeshLibrary meshes_;
};

}  // namespace quendrel::render
