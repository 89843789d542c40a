#pragma once
// Small helpers the scene builders use to place objects and their meshes.
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/view/MeshVisual.hpp"

namespace quendrel::content {

// A child object at a local position.
inline SceneObject& child(Runtime& rt, const std::string& name, SceneObject& parent, Vec3 at) {
    SceneObject& o = rt.createObject(name, &parent);
    o.setLocalPosition(at);
    return o;
}

// A procedural mesh of the given kind, size and colour on an object.
inline MeshVisual& visual(SceneObject& o, MeshKind kind, Vec3 size, Colour colour) {
    MeshVisual& v = o.add<MeshVisual>();
    v.kind = kind;
    v.size = size;
    v.colour = colour;
    return v;
}

}  // namespace quendrel::content
