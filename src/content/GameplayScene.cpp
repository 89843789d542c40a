#include "content/GameplayScene.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "content/AssistsBuilder.hpp"
#include "content/EffectsBuilder.hpp"
#include "content/GameplayHud.hpp"
#include "content/LevelBuilder.hpp"
#include "content/LevelLayout.hpp"
#include "content/LevelNotice.hpp"
#include "content/LotScenery.hpp"
#include "content/PracticeLot.hpp"
#include "content/ServiceObjects.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/platform/AssetDirectory.hpp"
#include "engine/platform/Log.hpp"
#include "engine/view/Camera.hpp"
#include "engine/view/Light.hpp"
#include "engine/view/MeshVisual.hpp"
#include "engine/view/Sky.hpp"
#include "game/core/GameplayScript.hpp"
#include "game/core/Practice.hpp"
#include "game/hud/CameraShake.hpp"
#include "game/hud/General.hpp"
#include "game/props/PropBuilders.hpp"
#include "game/vehicle/CameraAim.hpp"
#include "game/vehicle/CameraController.hpp"
#include "game/vehicle/TopViewFraming.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace quendrel::content {
namespace {

// The lot is at least this big; a level that asks for more ground gets it, so
// nothing its file places stands off the edge.
constexpr float kLotHalfSize = 40.f;

void buildWorld(Runtime& rt, float lotHalfSize) {
    SceneObject& sun = rt.createObject("Sun");
    sun.setLocalEulerDegrees({42.f, 30.f, 0.f});
    Light& light = sun.add<Light>();
    light.kind = LightKind::Directional;
    light.colour = Colour{1.f, 0.97f, 0.9f, 1.f};
    light.intensity = 1.f;
    sun.add<Sky>();

    SceneObject& ground = rt.createObject("Ground");
    ground.add<BoxCollider>(Vec3{2.f * lotHalfSize, 1.f, 2.f * lotHalfSize}, Vec3{0.f, -0.5f, 0.f});
    // The asphalt ends where each level's paving and lawns begin (LotScenery).
    MeshVisual& asphalt = ground.add<MeshVisual>();
    asphalt.kind = MeshKind::AsphaltPlane;
    const float asphaltHalf = asphaltHalfSize(lotHalfSize);
    asphalt.size = {2.f * asphaltHalf, 0.f, 2.f * asphaltHalf};
    asphalt.colour = Colour{0.22f, 0.23f, 0.25f, 1.f};
    asphalt.castsShadow = false;
}

// Traffic on the road round the lot: it takes no part in the game.
void buildAmbientTraffic(Runtime& rt) {
    const float x = kRingRoadX, z = kRingRoadZ;
    SceneObject& road = buildRoute(rt, "RingRoad", {{-x, 0.f, -z}, {x, 0.f, -z}, {x, 0.f, z}, {-x, 0.f, z}});
    buildPropCar(rt, "PassingCar", road, Colour{0.2f, 0.45f, 0.8f, 1.f}, {5.f, 6.f, 0.f});
    buildPropCar(rt, "PassingVan", road, Colour{0.9f, 0.9f, 0.85f, 1.f}, {5.f, 6.f, 2.f});
}

// The top view keeps the car and its bay clear of every driving control and its caption, in any mode.
void keepTopViewClearOf(SceneObject& rig, SceneObject* controls) {
    TopViewFraming* framing = rig.get<TopViewFraming>();
    if (!framing || !controls) return;
    std::vector<SceneObject*> open{controls};
    while (!open.empty()) {
        SceneObject* o = open.back();
        open.pop_back();
        if (Button* b = o->get<Button>()) framing->keepClear.emplace_back(b);
        if (TouchControl* c = o->get<TouchControl>()) framing->keepClear.emplace_back(c);
        if (Text* words = o->get<Text>()) framing->keepClear.emplace_back(words);  // the captions too
        for (SceneObject* child : o->children()) open.push_back(child);
    }
}

SceneObject& buildCamera(Runtime& rt) {
    SceneObject& rig = rt.createObject("Main Camera");
    rig.setTag("MainCamera");
    rig.setPosition({0.f, 12.f, -20.f});
    Camera& lens = rig.add<Camera>();
    lens.fieldOfView = 55.f;
    lens.widestAspect = 16.f / 9.f;  // on wider phones the car keeps its size
    CameraController& follow = rig.add<CameraController>();
    // At rest the camera settles 20 stand-off steps behind the car's camera
    // point, which leads the car in the back view (CameraLead): about 7 m behind.
    // A level opens there, already at rest, with the car and the bays ahead in
    // view; the top view keeps north up, so reversing on it reads as on a map.
    follow.topCameraHeight = 14;
    follow.topCameraDistance = 0;
    follow.backCameraHeight = 4;
    follow.backCameraDistance = 1;
    follow.startInTopView = false;
    follow.northUpTopView = true;
    follow.startAtRest = true;
    rig.add<TopViewFraming>().lens = &lens;  // the HUD's controls are listed once the HUD is built
    rig.add<CameraAim>();
    rig.add<CameraShake>();  // after the follow camera and the aim: it jolts where they put the rig
    return rig;
}

}  // namespace

LevelSource levelFiles() {
    return [](int level, std::string& error) -> std::optional<LevelLayout> {
        if (assetRoot().empty()) {
            error = assetRootProblem();
            return std::nullopt;
        }
        return loadLevelLayout(levelFile(level), error);
    };
}

LevelSource levelFilesWith(const std::filesystem::path& file, int level) {
    return [file, level, shipped = levelFiles()](int n, std::string& error) -> std::optional<LevelLayout> {
        return n == level ? loadLevelLayout(file, error) : shipped(n, error);
    };
}

void buildGameplayScene(SceneBuild& build, const LevelSource& levels) {
    struct Source {
        std::optional<LevelLayout> layout;
        std::string error;
    };
    std::vector<Source> sources(10);
    float lotHalfSize = kLotHalfSize;
    for (int n = 1; n <= 10; ++n) {
        Source& s = sources[static_cast<std::size_t>(n - 1)];
        s.layout = levels(n, s.error);
        if (s.layout) lotHalfSize = std::max(lotHalfSize, s.layout->groundHalfSize);
    }

    Runtime& rt = build.runtime();
    addServiceObjects(build);
    buildWorld(rt, lotHalfSize);
    buildAmbientTraffic(rt);
    SceneObject& camera = buildCamera(rt);
    GameplayHud hud = buildGameplayHud(build);
    keepTopViewClearOf(camera, hud.hub.mainControls.get());
    buildDrivingAssists(build);

    GameplayScript& setup = rt.createObject("GamePlayScript").add<GameplayScript>();
    Ref<SceneObject>* groups[] = {&setup.L1, &setup.L2, &setup.L3, &setup.L4, &setup.L5,
                                  &setup.L6, &setup.L7, &setup.L8, &setup.L9, &setup.L10};
    const LevelHud levelHud{&hud.parkingBar, hud.hub.carParkedImage.get(), &camera, asphaltHalfSize(lotHalfSize)};
    std::string lastError;
    for (int n = 1; n <= 10; ++n) {
        Source& s = sources[static_cast<std::size_t>(n - 1)];
        SceneObject* group = nullptr;
        if (s.layout) {
            group = &buildLevelGroup(build, *s.layout, levelHud);
            if (Practice::active(rt) && Practice::level(rt) == n) buildPracticeLot(*group, rt.settings());
        } else {
            group = &rt.createObject("L" + std::to_string(n));
            group->setActive(false);
            // A faulty file is a fault of the game's data: logged, and shown in
            // words where the lot would be. (One missing asset folder is logged once.)
            if (!s.error.empty()) {
                if (s.error != lastError) build.error(s.error);
                lastError = s.error;
                buildLevelNotice(rt, *group, n, s.error, hud.hub);
            }
        }
        *groups[n - 1] = group;
    }
    SceneObject* levelGroups[10];
    for (int n = 0; n < 10; ++n) levelGroups[n] = groups[n]->get();
    buildEffects(build, levelGroups);
}

}  // namespace quendrel::content
