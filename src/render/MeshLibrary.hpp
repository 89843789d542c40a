#pragma once
// The procedural meshes behind every MeshKind, built on the CPU once and cached.
// Most kinds are built in a unit box (-0.5..0.5 on each axis) and scaled by the
// visual's size when drawn; kinds whose detail must keep its real size (the
// stripes of kerbs and barriers, the painted lines of a bay, the asphalt grain)
// are built at the visual's size and drawn unscaled.
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/view/MeshVisual.hpp"

namespace quendrel::render {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    glm::vec4 colour{1.f};  // multiplies the visual's colour when tinted, else the colour itself
    float tinted = 1.f;     // 1: takes the visual's colour; 0: keeps its own (tyres, stripes)
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // The mesh is built at the visual's size: draw it without scaling.
    bool builtAtSize = false;

    Vec3 boundsMin() const;
    Vec3 boundsMax() const;
};

// Whether a kind is built at the visual's own size (see above).
bool builtAtSize(MeshKind kind);
// Flat kinds lie on the ground and are drawn see-through, unlit or both.
bool isFlat(MeshKind kind);

MeshData buildMesh(MeshKind kind, Vec3 size);

class MeshLibrary {
public:
    // The mesh for a visual; cached by kind (and by size for the kinds built at size).
    const MeshData& mesh(MeshKind kind, Vec3 size);
    std::size_t cachedCount() const { return cache_.size(); }

private:
    using Key = std::tuple<int, int, int, int>;
    std::map<Key, MeshData> cache_;
};

}  // namespace quendrel::render
