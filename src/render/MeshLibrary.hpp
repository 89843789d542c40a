#pragma once
// The procedural meshes behind every MeshKind, built on the CPU once and cached.
// Most kinds are built in a unit box (-0.5..0.5 on each axis) and scaled by the
// visual's size when drawn; kinds whose detail must keep its real size (the
// stripes of kerbs and barriers, the painted lines of a bay, the asphalt grain)
// are built at the visual's size and drawn unscaled.
//
// Each mesh has an id, stable for the library's life, by which the renderer
// keeps the mesh's GPU buffers: a mesh is uploaded once, however many visuals
// draw it. Shadow casters are drawn flattened through a coarse hull of their
// mesh (a box, a tapered box, a prism), never through the mesh itself.
// Every triangle winds counter-clockwise seen from the side its normals face,
// so the closed meshes can be drawn with back faces culled.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/view/MeshVisual.hpp"

namespace quendrel::render {

// What a surface is made of, which the scene shader shades it as.
enum class Material : int {
    Matte,      // plastic, trim, painted metal that hardly shines
    Paint,      // car paint: a sharp highlight and the sky in its clear coat
    Glass,      // dark, mirrors the sky, more so at a glancing view
    Rubber,     // tyres
    Metal,      // rims, posts: bright with a soft mirror
    Concrete,   // kerbs, walls, planters: a fine grain
    LinePaint,  // painted lines: the colour carries the outline's size (see bayLines)
    Grass,
    Foliage,
    Facade,     // building walls with rows of windows
    Pavement,   // paving slabs
};

// A vertex's code: odd when it takes the visual's colour, its material the code halved.
constexpr float vertexCode(Material material, bool tinted) {
    return static_cast<float>(2 * static_cast<int>(material) + (tinted ? 1 : 0));
}

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    glm::vec4 colour{1.f};  // multiplies the visual's colour when tinted, else the colour itself
    // vertexCode(): whether it takes the visual's colour (1) or keeps its own
    // (0: tyres, stripes), plus twice its material.
    float tinted = 1.f;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // The mesh is built at the visual's size: draw it without scaling.
    bool builtAtSize = false;
    // Tiles the shader shades one by one (the asphalt's grain): tiles per unit
    // along x and z, then the tile counts; all 0 for a mesh without tiles.
    glm::vec4 tiles{0.f};
    // The bounds, kept when the library adds the mesh.
    Vec3 low{0.f}, high{0.f};

    Vec3 boundsMin() const;
    Vec3 boundsMax() const;
};

// The hulls shadows are cast through, each built in the unit box.
// A wheel's shadow is its box: a round one would cost more than it shows.
enum class ShadowHull : int { Box, Cabin, ConeFrustum, Prism, Ball, None };
// The hull of a kind (None for the flat kinds, which cast none).
ShadowHull shadowHullOf(MeshKind kind);
MeshData buildShadowHull(ShadowHull hull);

// Whether a kind is built at the visual's own size (see above).
bool builtAtSize(MeshKind kind);
// Flat kinds lie on the ground and are drawn see-through, unlit or both.
bool isFlat(MeshKind kind);

MeshData buildMesh(MeshKind kind, Vec3 size);

class MeshLibrary {
public:
    // The id of the mesh for a visual; built on first use and cached by kind
    // (and by size for the kinds built at size).
    int id(MeshKind kind, Vec3 size);
    // The id of the hull a kind's shadow is drawn through.
    int shadowId(ShadowHull hull);
    const MeshData& at(int id) const { return *meshes_[static_cast<std::size_t>(id)]; }
    const MeshData& mesh(MeshKind kind, Vec3 size) { return at(id(kind, size)); }
    // Ids run from 0 to count() - 1; a new mesh takes the next one.
    int count() const { return static_cast<int>(meshes_.size()); }
    std::size_t cachedCount() const { return cache_.size(); }

private:
    int add(MeshData mesh, bool positionsOnly = false);

    using Key = std::tuple<int, int, int, int>;
    std::map<Key, int> cache_;
    int hulls_[static_cast<int>(ShadowHull::None)] = {-1, -1, -1, -1, -1};
    std::vector<std::unique_ptr<MeshData>> meshes_;
};

}  // namespace quendrel::render
