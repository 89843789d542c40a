#include "content/GameplayScene.hpp"

#include <filesystem>
#include <string>

#include "content/GameplayHud.hpp"
#include "content/LevelBuilder.hpp"
#include "content/LevelLayout.hpp"
#include "content/ServiceObjects.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/platform/Log.hpp"
#include "engine/ui/Camera.hpp"
#include "engine/ui/Light.hpp"
#include "engine/view/MeshVisual.hpp"
#include "engine/view/Sky.hpp"
#include "game/core/GameplayScript.hpp"
#include "game/hud/General.hpp"
#include "game/props/PropBuilders.hpp"
#include "game/vehicle/CameraAim.hpp"
#include "game/vehicle/CameraController.hpp"

namespace quendrel::content {
namespace {

constexpr float kLotHalfSize = 40.f;

void buildWorld(Runtime& rt) {
    SceneObject& sun = rt.createObject("Sun");
    sun.setLocalEulerDegrees({55.f, 30.f, 0.f});
    Light& light = sun.add<Light>();
    light.kind = LightKind::Directional;
    light.colour = Colour{1.f, 0.97f, 0.9f, 1.f};
    light.intensity = 1.f;
    sun.add<Sky>();

    SceneObject& ground = rt.createObject("Ground");
    ground.add<BoxCollider>(Vec3{2.f * kLotHalfSize, 1.f, 2.f * kLotHalfSize}, Vec3{0.f, -0.5f, 0.f});
    MeshVisual& asphalt = ground.add<MeshVisual>();
    asphalt.kind = MeshKind::AsphaltPlane;
    asphalt.size = {2.f * kLotHalfSize, 0.f, 2.f * kLotHalfSize};
    asphalt.colour = Colour{0.22f, 0.23f, 0.25f, 1.f};
    asphalt.castsShadow = false;
}

// Traffic on the road round the lot: it takes no part in the game.
void buildAmbientTraffic(Runtime& rt) {
    const float x = 23.f, z = 25.f;
    SceneObject& road = buildRoute(rt, "RingRoad", {{-x, 0.f, -z}, {x, 0.f, -z}, {x, 0.f, z}, {-x, 0.f, z}});
    buildPropCar(rt, "PassingCar", road, Colour{0.2f, 0.45f, 0.8f, 1.f}, {5.f, 6.f, 0.f});
    buildPropCar(rt, "PassingVan", road, Colour{0.9f, 0.9f, 0.85f, 1.f}, {5.f, 6.f, 2.f});
}

SceneObject& buildCamera(Runtime& rt) {
    SceneObject& rig = rt.createObject("Main Camera");
    rig.setTag("MainCamera");
    rig.setPosition({0.f, 12.f, -20.f});
    rig.add<Camera>().fieldOfView = 55.f;
    CameraController& follow = rig.add<CameraController>();
    // At rest the camera settles 20 stand-off steps behind the car.
    follow.topCameraHeight = 14;
    follow.topCameraDistance = 0;
    follow.backCameraHeight = 5;
    follow.backCameraDistance = 1;
    rig.add<CameraAim>();
    return rig;
}

}  // namespace

LevelSource levelFiles() {
    return [](int level, std::string& error) -> std::optional<LevelLayout> {
        const std::filesystem::path file = levelFile(level);
        if (!std::filesystem::exists(file)) return std::nullopt;
        return loadLevelLayout(file, error);
    };
}

void buildGameplayScene(SceneBuild& build, const LevelSource& levels) {
    Runtime& rt = build.runtime();
    addServiceObjects(build);
    buildWorld(rt);
    buildAmbientTraffic(rt);
    SceneObject& camera = buildCamera(rt);
    GameplayHud hud = buildGameplayHud(build);

    GameplayScript& setup = rt.createObject("GamePlayScript").add<GameplayScript>();
    Ref<SceneObject>* groups[] = {&setup.L1, &setup.L2, &setup.L3, &setup.L4, &setup.L5,
                                  &setup.L6, &setup.L7, &setup.L8, &setup.L9, &setup.L10};
    const LevelHud levelHud{&hud.parkingBar, hud.hub.carParkedImage.get(), &camera};
    for (int n = 1; n <= 10; ++n) {
        SceneObject* group = nullptr;
        std::string error;
        if (auto layout = levels(n, error)) {
            group = &buildLevelGroup(build, *layout, levelHud);
        } else if (!error.empty()) {
            build.error(error);
        }
        if (!group) {  // a level still to be laid out: an empty group
            group = &rt.createObject("L" + std::to_string(n));
            group->setActive(false);
        }
        *groups[n - 1] = group;
    }
}

}  // namespace quendrel::content
