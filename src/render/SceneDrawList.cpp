/*
 * Gathers one frame's camera, lights and visuals from the runtime into a SceneDrawList. The camera
 * is settled first, because the lamps are ranked by distance from it, and the sun next, because
 * shadow bounds are tested along its direction. Visuals then pass a visibility test into four
 * working lists, are sorted so that equal meshes lie side by side where the drawing order allows
 * it, and are written out as instance records. Batches refer to those records by index, so each
 * record is appended right after its batch has been extended.
 */
#include "render/SceneDrawList.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.hpp"
#include "engine/view/Camera.hpp"
#include "engine/view/Light.hpp"
#include "engine/view/MeshVisual.hpp"
#include "engine/view/Sky.hpp"
#include "render/ViewVolume.hpp"

namespace quendrel::render {
namespace {

glm::vec3 rgb(const Colour& c) { return {c.x, c.y, c.z}; }

// The lamp state of a visual: glowing while a Light on its object is on.
bool lampOn(const SceneObject& object) {
    // Only a point light that is switched on counts: an object with no lights, or with just a
    // directional one, gives false and keeps its plain colour.
    for (auto& c : object.components())
        if (auto* light = dynamic_cast<const Light*>(c.get()); light && light->kind == LightKind::Point)
            if (light->isActiveAndEnabled()) return true;
    return false;
}

// glm stores columns, so m[c][r] is column c, row r. The bottom row is dropped, which holds only
// for affine matrices, where it is 0, 0, 0, 1. A move by 5 along x sits in m[3][0] and ends up in
// row0[3], where the vertex shader's dot product with (x, y, z, 1) adds it.
void writeMatrix(const glm::mat4& m, InstanceData& out) {
    for (int c = 0; c < 4; ++c) {
        out.row0[c] = m[c][0];
        out.row1[c] = m[c][1];
        out.row2[c] = m[c][2];
    }
}

// Consecutive instances of one mesh share a batch.
void addToBatches(std::vector<DrawBatch>& batches, int mesh, std::uint32_t instance, bool mirrored = false) {
    // Only the last batch can grow, and only while its run is unbroken: one starting at 4 with 3
    // instances takes instance 7 but not 8. A mesh that returns after another one therefore opens
    // a new batch, which keeps the caller's order.
    if (!batches.empty() && batches.back().mesh == mesh && batches.back().mirrored == mirrored &&
        batches.back().firstInstance + batches.back().instanceCount == instance)
        ++batches.back().instanceCount;
    else
        batches.push_back({mesh, instance, 1, mirrored});
}

}  // namespace

// Camera matrices, sun and sky keep their old values here. collect() rewrites the sun and sky on
// each run, but the matrices only when a camera is on, so hasCamera has to be tested before they
// are used.
void SceneDrawList::clear() {
    hasCamera = false;
    pointLights.clear();
    instances.clear();
    opaque.clear();
    shadows.clear();
    transparent.clear();
    marks.clear();
    visualCount = 0;
    culledCount = 0;
    vertexCount = 0;
}

// Appends exactly one record, in the slot the caller has just handed to addToBatches().
void SceneCollector::emit(const Item& item, SceneDrawList& out) {
    const MeshVisual& v = *item.visual;
    const MeshData& mesh = meshes_.at(item.mesh);
    const glm::mat4& model = item.model;
    // The inverse transpose keeps normals at right angles to their surface under uneven scaling:
    // with a scale of (2, 1, 1) positions stretch by 2 along x while normals shrink by 0.5. The
    // shader brings them back to unit length.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const bool glowing = lampOn(v.object());
    const Colour base = glowing ? v.glowColour : v.colour;
    float emission = (v.emissive || glowing || v.kind == MeshKind::BayHighlight) ? 1.f : 0.f;
    // Set last, so a puff keeps this partial glow even when it is marked emissive or its object
    // has a lamp on.
    if (v.kind == MeshKind::SmokePuff) emission = 0.35f;

    InstanceData& d = out.instances.emplace_back();
    writeMatrix(model, d);
    // Unlike the world matrix these go out by column, because the shader rebuilds them with
    // mat3(), which takes columns.
    for (int r = 0; r < 3; ++r) {
        d.normal0[r] = normalMatrix[0][r];
        d.normal1[r] = normalMatrix[1][r];
        d.normal2[r] = normalMatrix[2][r];
    }
    d.colour[0] = base.x;
    d.colour[1] = base.y;
    d.colour[2] = base.z;
    d.colour[3] = base.w;
    d.emission = emission;
    out.vertexCount += mesh.vertices.size();
}

// Writes only the transform; the normal, colour and emission fields stay zero, since the shadow
// vertex shader reads just the three matrix rows.
void SceneCollector::emitShadow(const Item& item, SceneDrawList& out) {
    // The hull is built in the unit box: stretch it over the mesh's bounds.
    const MeshData& mesh = meshes_.at(item.mesh);
    glm::mat4 model = item.model;
    const Vec3 centre = (mesh.low + mesh.high) * 0.5f;
    // A mesh with no thickness along an axis would scale the hull to zero there; the floor leaves
    // it a sliver of 0.0001.
    const Vec3 extent = glm::max(mesh.high - mesh.low, Vec3{1e-4f});
    // Scaling acts first, then the move to the centre, then the visual's own transform. For bounds
    // from 0 to 1.5 in y the centre is 0.75 and the extent 1.5, so a hull from -0.5 to 0.5 ends up
    // spanning 0 to 1.5.
    model = glm::scale(glm::translate(model, centre), extent);
    InstanceData& d = out.instances.emplace_back();
    writeMatrix(model, d);
}

void SceneCollector::collect(Runtime& runtime, glm::vec2 screenPixels, SceneDrawList& out) {
    out.clear();
    // Without a Sky of the scene, the defaults of one (made once: a component is not free).
    static const Sky defaults;
    const Sky* sky = runtime.findComponent<Sky>();
    if (!sky) sky = &defaults;
    out.sky = {rgb(sky->zenith), rgb(sky->horizon), rgb(sky->ground), rgb(sky->ambient), rgb(sky->background)};

    // Camera: the first one switched on.
    runtime.collectComponents(cameras_);
    for (Camera* camera : cameras_) {
        if (!camera->isActiveAndEnabled()) continue;
        const SceneObject& o = camera->object();
        // Built from position and rotation only, so the object's scale does not reach the view
        // matrix, which is the inverse of this pose.
        const glm::mat4 pose = glm::translate(glm::mat4(1.f), o.position()) * glm::mat4_cast(o.rotation());
        out.view = glm::inverse(pose);
        // A screen of zero height would divide by zero, so 16:9 stands in.
        const float aspect = screenPixels.y > 0 ? screenPixels.x / screenPixels.y : 16.f / 9.f;
        const float fov = std::clamp(camera->verticalFieldOfView(aspect), 1.f, 170.f);
        const float nearPlane = std::max(0.01f, camera->nearPlane);
        // Far is kept at least twice near, since equal planes would divide by zero in the
        // projection. A near of 0.1 with a far of 0.05 gives 0.1 and 0.2.
        const float farPlane = std::max(nearPlane * 2.f, camera->farPlane);
        // Left-handed, with depth from -1 to 1, the clip range OpenGL expects.
        out.projection = glm::perspectiveLH_NO(glm::radians(fov), aspect, nearPlane, farPlane);
        out.cameraPosition = o.position();
        out.fieldOfView = fov;
        out.hasCamera = true;
        break;
    }

    // Sun and lamps.
    out.sunDirection = glm::normalize(Vec3{0.35f, -1.f, 0.45f});
    out.sunColour = Vec3{0.85f};
    bool sunFound = false;
    runtime.collectComponents(lights_);
    for (Light* light : lights_) {
        if (!light->isActiveAndEnabled()) continue;
        const SceneObject& o = light->object();
        if (light->kind == LightKind::Directional) {
            if (sunFound) continue;
            sunFound = true;
            Vec3 d = o.forward();
            // Normalising a zero vector would give NaN, which would spread into the shading and
            // the shadow test.
            if (glm::length(d) < 1e-4f) d = kForward;
            out.sunDirection = glm::normalize(d);
            out.sunColour = rgb(light->colour) * std::max(0.f, light->intensity);
        } else {
            // The scene shader divides by the range, so it is kept above zero. A negative
            // intensity counts as 0 rather than taking light away.
            out.pointLights.push_back(
                {o.position(), rgb(light->colour) * std::max(0.f, light->intensity), std::max(0.01f, light->range)});
        }
    }
    // Nearest first, so the cut below drops the farthest: of 11 lamps the 3 most distant go.
    std::sort(out.pointLights.begin(), out.pointLights.end(),
                     [&](const PointLightData& a, const PointLightData& b) {
                         return glm::distance(a.position, out.cameraPosition) <
                                glm::distance(b.position, out.cameraPosition);
                     });
    // The limit matches the length of the light arrays in the scene's fragment shader; the two
    // must change together.
    if (out.pointLights.size() > SceneDrawList::kMaxPointLights) out.pointLights.resize(SceneDrawList::kMaxPointLights);

    // Sky, sun and lamps are already filled in at this point; the batches and counts stay empty.
    if (!out.hasCamera) return;

    // Visuals: opaque ones by mesh, casters by hull, see-through back to front;
    // what lies wholly out of view is left out (a caster's shadow may still show).
    const ViewVolume view(out.projection * out.view);
    opaque_.clear();
    casters_.clear();
    transparent_.clear();
    marks_.clear();
    runtime.collectComponents(visuals_);
    int sequence = 0;
    for (MeshVisual* v : visuals_) {
        if (!v->isActiveAndEnabled()) continue;
        // -1 marks a visual without a shadow: flat kinds get none even when castsShadow is set.
        const int hull = v->castsShadow && !isFlat(v->kind) ? meshes_.shadowId(shadowHullOf(v->kind)) : -1;
        const int mesh = meshes_.id(v->kind, v->size);
        const MeshData& data = meshes_.at(mesh);
        glm::mat4 model = v->object().worldMatrix();
        // A mesh not built at its final size is scaled here in its own space, before the object's
        // transform acts. The bounds below need the scaled matrix, or the visibility test would
        // use the wrong size.
        if (!data.builtAtSize) model = model * glm::scale(glm::mat4(1.f), v->size);
        const Sphere bounds = boundsSphere(model, data.low, data.high);
        const bool seen = view.touches(bounds);
        const bool shadowSeen = hull >= 0 && view.touches(shadowSphere(bounds, out.sunDirection));
        const int order = sequence++;
        ++out.visualCount;
        if (!seen && !shadowSeen) {
            ++out.culledCount;
            continue;
        }
        // A negative determinant means an odd number of flipped axes: a scale of (-1, 1, 1) gives
        // -1 and mirrors, while (-1, -1, 1) gives 1 and is just a half turn.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.f;
        const Item item{v,    model, mirrored, mesh, hull, glm::distance(v->object().position(), out.cameraPosition),
                        order};
        // Checked before the alpha test, so a translucent patch still lands among the marks, and
        // before the casters are filled, so it throws no shadow of its own.
        if (v->kind == MeshKind::ContactShadow) {
            if (seen) marks_.push_back(item);
            continue;
        }
        // Painted lines are blended by how much of each pixel they cover.
        const bool seeThrough =
            v->colour.w < 0.999f || v->kind == MeshKind::BayHighlight || v->kind == MeshKind::BayLines;
        // Leaves before the casters are filled, so a see-through visual throws no shadow even if
        // castsShadow is set.
        if (seeThrough) {
            if (seen) transparent_.push_back(item);
            continue;
        }
        // An opaque visual can enter both lists, or only the casters when it is out of view but
        // its shadow is not.
        if (seen) opaque_.push_back(item);
        if (shadowSeen) casters_.push_back(item);
    }
    // Unmirrored instances come before mirrored ones within a mesh, which gives at most two runs
    // per mesh. std::sort does not keep equal items in order, so the sequence number decides ties.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.mirrored != b.mirrored ? b.mirrored : a.sequence < b.sequence;
    });
    // Sorted by hull rather than by mesh, so different meshes that share a hull fall into one
    // batch.
    std::sort(casters_.begin(), casters_.end(), [](const Item& a, const Item& b) {
        return a.hull != b.hull ? a.hull < b.hull : a.sequence < b.sequence;
    });
    std::sort(marks_.begin(), marks_.end(), [](const Item& a, const Item& b) {
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.sequence < b.sequence;
    });
    // Paint on the ground (bay lines, then the highlights over them) lies
    // under everything else see-through: it goes first, a batch per mesh, and
    // the rest follows back to front.
    auto groundLayer = [](const Item& item) {
        const MeshKind kind = item.visual->kind;
        return kind == MeshKind::BayLines ? 0 : kind == MeshKind::BayHighlight ? 1 : 2;
    };
    // Beyond the paint, the farthest comes first, because blending mixes with what is already in
    // the buffer: of two items at distances 12 and 5, the one at 12 is drawn first.
    std::sort(transparent_.begin(), transparent_.end(), [&](const Item& a, const Item& b) {
        const int la = groundLayer(a), lb = groundLayer(b);
        if (la != lb) return la < lb;
        if (la < 2) return a.mesh != b.mesh ? a.mesh < b.mesh : a.sequence < b.sequence;
        return a.distance != b.distance ? a.distance > b.distance : a.sequence < b.sequence;
    });

    // The index is read before emit() appends, so it is the one the new record will get; swapping
    // the two calls would shift each batch by one.
    for (const Item& item : opaque_) {
        addToBatches(out.opaque, item.mesh, static_cast<std::uint32_t>(out.instances.size()), item.mirrored);
        emit(item, out);
    }
    // A caster that is also in view gets a second record here, because its hull's transform
    // differs from the mesh's.
    for (const Item& item : casters_) {
        addToBatches(out.shadows, item.hull, static_cast<std::uint32_t>(out.instances.size()));
        emitShadow(item, out);
    }
    for (const Item& item : marks_) {
        addToBatches(out.marks, item.mesh, static_cast<std::uint32_t>(out.instances.size()));
        emit(item, out);
    }
    for (const Item& item : transparent_) {
        addToBatches(out.transparent, item.mesh, static_cast<std::uint32_t>(out.instances.size()));
        emit(item, out);
    }
}

}  // namespace quendrel::render
