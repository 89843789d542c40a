#pragma once
// What the 3D part of one frame draws, gathered from the scene without any GL:
// one instance record (world transform, colour, glow) per active MeshVisual,
// grouped into batches that each draw one mesh for a run of instances. The
// meshes themselves stay in the collector's MeshLibrary, uploaded once by the
// renderer; only the instance records change from frame to frame.
//   opaque       one batch per mesh (two if some instances are mirrored), any
//                order (the depth test sorts them); drawn with back faces culled
//   shadows      one batch per hull, casters flattened onto the ground
//   transparent  back to front; a batch is a run of the same mesh
//   marks        patches that darken the ground they lie on (under the cars),
//                one batch per mesh
// Also the camera, the sun, the sky and the lamps that are on. The lists keep
// their capacity from frame to frame, so a steady scene allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "render/MeshLibrary.hpp"

namespace quendrel {
class Camera;
class Light;
class MeshVisual;
class Runtime;
}  // namespace quendrel

namespace quendrel::render {

struct InstanceData {
    float row0[4], row1[4], row2[4];  // the affine world matrix, by rows
    float normal0[3], normal1[3], normal2[3];  // its inverse transpose, by columns
    float colour[4];                  // the visual's colour (its glow while lit)
    float emission;                   // 0 lit, 1 shows its colour unlit (lamps that are on, highlights)
};
static_assert(sizeof(InstanceData) == 104);

struct DrawBatch {
    int mesh;  // an id of the collector's MeshLibrary
    std::uint32_t firstInstance;
    std::uint32_t instanceCount;
    // The instances' transforms mirror the mesh, which turns its front faces
    // clockwise on screen.
    bool mirrored = false;
};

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

    std::vector<InstanceData> instances;
    std::vector<DrawBatch> opaque, shadows, transparent, marks;
    int visualCount = 0;      // active visuals of the scene
    int culledCount = 0;      // of them, left out: wholly out of view, their shadows too
    std::size_t vertexCount = 0;  // of every instance drawn, shadows left out

    void clear();
};

class SceneCollector {
public:
    // Gathers the scene of the runtime as seen on a screen of the given pixel size.
    void collect(Runtime& runtime, glm::vec2 screenPixels, SceneDrawList& out);
    MeshLibrary& meshes() { return meshes_; }
    const MeshLibrary& meshes() const { return meshes_; }

private:
    struct Item {
        const MeshVisual* visual;
        glm::mat4 model;  // the mesh's world transform
        bool mirrored;    // the transform turns the mesh inside out
        int mesh;
        int hull;        // the mesh id of its shadow's hull, -1 for none
        float distance;  // from the camera, for back-to-front order
        int sequence;    // the scene's order, so equal keys keep it
    };
    void emit(const Item& item, SceneDrawList& out);
    void emitShadow(const Item& item, SceneDrawList& out);

    MeshLibrary meshes_;
    std::vector<Item> opaque_, casters_, transparent_, marks_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshVisual*> visuals_;
};

}  // namespace quendrel::render
