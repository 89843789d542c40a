#include "render/SceneDrawList.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.hpp"
#include "engine/ui/Camera.hpp"
#include "engine/ui/Light.hpp"
#include "engine/view/MeshVisual.hpp"
#include "engine/view/Sky.hpp"

namespace quendrel::render {
namespace {

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

glm::vec3 rgb(const Colour& c) { return {c.x, c.y, c.z}; }

// The lamp state of a visual: glowing while a Light on its object is on.
bool lampOn(const SceneObject& object) {
    for (auto& c : object.components())
        if (auto* light = dynamic_cast<const Light*>(c.get()); light && light->kind == LightKind::Point)
            if (light->isActiveAndEnabled()) return true;
    return false;
}

struct Item {
    const MeshVisual* visual;
    float distance;  // from the camera, for back-to-front order
};

}  // namespace

void SceneDrawList::clear() {
    hasCamera = false;
    pointLights.clear();
    vertices.clear();
    indices.clear();
    shadowIndexCount = opaqueIndexCount = transparentIndexCount = 0;
    visualCount = 0;
}

void SceneCollector::collect(Runtime& runtime, glm::vec2 screenPixels, SceneDrawList& out) {
    out.clear();
    const Sky defaults;
    const Sky* sky = runtime.findComponent<Sky>();
    if (!sky) sky = &defaults;
    out.sky = {rgb(sky->zenith), rgb(sky->horizon), rgb(sky->ground), rgb(sky->ambient), rgb(sky->background)};

    // Camera: the first one switched on.
    for (Camera* camera : runtime.findComponents<Camera>()) {
        if (!camera->isActiveAndEnabled()) continue;
        const SceneObject& o = camera->object();
        const glm::mat4 pose = glm::translate(glm::mat4(1.f), o.position()) * glm::mat4_cast(o.rotation());
        out.view = glm::inverse(pose);
        const float aspect = screenPixels.y > 0 ? screenPixels.x / screenPixels.y : 16.f / 9.f;
        const float fov = std::clamp(camera->verticalFieldOfView(aspect), 1.f, 170.f);
        const float nearPlane = std::max(0.01f, camera->nearPlane);
        const float farPlane = std::max(nearPlane * 2.f, camera->farPlane);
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
    std::vector<PointLightData> lamps;
    for (Light* light : runtime.findComponents<Light>()) {
        if (!light->isActiveAndEnabled()) continue;
        const SceneObject& o = light->object();
        if (light->kind == LightKind::Directional) {
            if (sunFound) continue;
            sunFound = true;
            Vec3 d = o.forward();
            if (glm::length(d) < 1e-4f) d = kForward;
            out.sunDirection = glm::normalize(d);
            out.sunColour = rgb(light->colour) * std::max(0.f, light->intensity);
        } else {
            lamps.push_back(
                {o.position(), rgb(light->colour) * std::max(0.f, light->intensity), std::max(0.01f, light->range)});
        }
    }
    std::sort(lamps.begin(), lamps.end(), [&](const PointLightData& a, const PointLightData& b) {
        return glm::distance(a.position, out.cameraPosition) < glm::distance(b.position, out.cameraPosition);
    });
    if (lamps.size() > SceneDrawList::kMaxPointLights) lamps.resize(SceneDrawList::kMaxPointLights);
    out.pointLights = std::move(lamps);

    if (!out.hasCamera) return;

    // Visuals: opaque casters, other opaque ones, then see-through back to front.
    std::vector<Item> casters, others, transparent;
    for (MeshVisual* v : runtime.findComponents<MeshVisual>()) {
        if (!v->isActiveAndEnabled()) continue;
        const bool seeThrough = v->colour.w < 0.999f || v->kind == MeshKind::BayHighlight;
        const float d = glm::distance(v->object().position(), out.cameraPosition);
        if (seeThrough)
            transparent.push_back({v, d});
        else if (v->castsShadow && !isFlat(v->kind))
            casters.push_back({v, d});
        else
            others.push_back({v, d});
    }
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });

    auto append = [&](const Item& item) {
        const MeshVisual& v = *item.visual;
        const MeshData& mesh = meshes_.mesh(v.kind, v.size);
        glm::mat4 model = v.object().worldMatrix();
        if (!mesh.builtAtSize) model = model * glm::scale(glm::mat4(1.f), v.size);
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        const bool glowing = lampOn(v.object());
        const Colour base = glowing ? v.glowColour : v.colour;
        float emission = (v.emissive || glowing || v.kind == MeshKind::BayHighlight) ? 1.f : 0.f;
        if (v.kind == MeshKind::SmokePuff) emission = 0.35f;

        const auto first = static_cast<std::uint32_t>(out.vertices.size());
        for (const MeshVertex& mv : mesh.vertices) {
            const glm::vec4 p = model * glm::vec4(mv.position, 1.f);
            Vec3 n = normalMatrix * mv.normal;
            const float len = glm::length(n);
            n = len > 1e-8f ? n / len : kUp;
            const glm::vec4 c = mv.tinted > 0.5f ? base * mv.colour : mv.colour * glm::vec4(1, 1, 1, base.w);
            out.vertices.push_back({{p.x, p.y, p.z},
                                    {n.x, n.y, n.z},
                                    {toByte(c.x), toByte(c.y), toByte(c.z), toByte(c.w)},
                                    mv.tinted > 0.5f ? emission : 0.f});
        }
        for (std::uint32_t i : mesh.indices) out.indices.push_back(first + i);
        ++out.visualCount;
    };
    for (auto& item : casters) append(item);
    out.shadowIndexCount = static_cast<std::uint32_t>(out.indices.size());
    for (auto& item : others) append(item);
    out.opaqueIndexCount = static_cast<std::uint32_t>(out.indices.size());
    for (auto& item : transparent) append(item);
    out.transparentIndexCount = static_cast<std::uint32_t>(out.indices.size()) - out.opaqueIndexCount;
}

}  // namespace quendrel::render
