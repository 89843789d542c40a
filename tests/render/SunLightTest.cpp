// The sun's shadows: a caster darkens the ground on its far side from the sun
// and not on the near side, and the shadow map's box moves in whole texels so
// the edges stay put while the camera follows a car.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/Program.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/view/Camera.hpp"
#include "engine/view/Light.hpp"
#include "engine/view/MeshVisual.hpp"
#include "engine/view/Sky.hpp"
#include "render/Renderer.hpp"
#include "render/SceneDrawList.hpp"
#include "render/SunShadow.hpp"
#include "support/TempDir.hpp"

namespace quendrel {
namespace {

constexpr int kSunScene = 7;

// Ground, one car-sized block and a camera straight above it; the sun shines
// from the west (travelling +x) at 45 degrees, so the block's shadow reaches
// 1.4 m past its east side and none past its west side.
void buildSunLot(Runtime& rt) {
    SceneObject& sun = rt.createObject("Sun");
    sun.setLocalEulerDegrees({45.f, 90.f, 0.f});
    Light& light = sun.add<Light>();
    light.kind = LightKind::Directional;
    sun.add<Sky>();
    SceneObject& ground = rt.createObject("Ground");
    MeshVisual& asphalt = ground.add<MeshVisual>();
    asphalt.kind = MeshKind::AsphaltPlane;
    asphalt.size = {40.f, 0.f, 40.f};
    asphalt.colour = {0.5f, 0.5f, 0.5f, 1.f};
    asphalt.castsShadow = false;
    SceneObject& block = rt.createObject("Car");
    block.setPosition({0.f, 0.7f, 0.f});
    MeshVisual& body = block.add<MeshVisual>();
    body.kind = MeshKind::Box;
    body.size = {1.8f, 1.4f, 4.2f};
    body.colour = {0.8f, 0.1f, 0.1f, 1.f};
    SceneObject& camera = rt.createObject("MainCamera");
    camera.setPosition({0.f, 14.f, 0.f});
    camera.setLocalEulerDegrees({90.f, 0.f, 0.f});
    camera.add<Camera>().fieldOfView = 40.f;
}

class SunLightTest : public ::testing::Test {
protected:
    void SetUp() override { start("high"); }
    void start(const std::string& graphics) {
        program_.reset();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        app::AppOptions options;
        options.headless = true;
        options.width = 640;
        options.height = 360;
        options.screenshot = (dir_.path() / "unused.png").string();
        options.dataDir = dir_.path().string();
        options.graphics = graphics;
        program_ = std::make_unique<app::Program>(options);
        std::string error;
        ASSERT_TRUE(program_->start(error)) << error;
        program_->setCaptureEveryFrame(true);
        Runtime& rt = program_->runtime();
        rt.scenes().add(kSunScene, "sun lot", [](SceneBuild& b) { buildSunLot(b.runtime()); });
        rt.loadScene(kSunScene);
        program_->frame();
        PlatformServices::of(rt).overlays().press(OverlayKind::SignInPrompt, "cancel");
    }
    void shot(const std::string& name) {
        program_->frame();
        pixels_ = program_->lastCapture();
        render::writePng(std::filesystem::path(QUENDREL_BINARY_DIR) / ("render_" + name + ".png"), program_->width(),
                         program_->height(), pixels_);
    }
    // The brightness (sum of the channels) of the pixel a ground point lands on.
    int brightnessAt(Vec3 world) {
        render::SceneCollector collector;
        render::SceneDrawList list;
        collector.collect(program_->runtime(), {program_->width(), program_->height()}, list);
        const glm::vec4 clip = list.projection * list.view * glm::vec4(world, 1.f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * program_->width());
        const int y = static_cast<int>((0.5f - ndc.y * 0.5f) * program_->height());
        const std::size_t i = (static_cast<std::size_t>(y) * program_->width() + x) * 4;
        return pixels_[i] + pixels_[i + 1] + pixels_[i + 2];
    }

    TempDir dir_;
    std::unique_ptr<app::Program> program_;
    std::vector<std::uint8_t> pixels_;
};

TEST_F(SunLightTest, TheGroundOnTheCarsFarSideFromTheSunIsInShadow) {
    ASSERT_TRUE(program_->renderer()->shadows());
    shot("sun_shadow");
    const Vec3 farSide{1.6f, 0.f, 0.f}, nearSide{-1.6f, 0.f, 0.f}, open{6.f, 0.f, 0.f};
    const int shaded = brightnessAt(farSide), lit = brightnessAt(nearSide), away = brightnessAt(open);
    EXPECT_LT(shaded, lit * 0.7) << "the ground past the car's east side should be in its shadow";
    EXPECT_NEAR(lit, away, 40) << "the ground on the sun's side should be lit as the open ground is";
    // Along the car, the whole of the far side is shaded: front, middle and back.
    for (float z : {-1.8f, 0.f, 1.8f}) EXPECT_LT(brightnessAt({1.3f, 0.f, z}), lit * 0.7) << "at z " << z;

    // Without the shadow map both sides look alike.
    program_->renderer()->setShadows(false);
    shot("sun_no_shadow");
    EXPECT_NEAR(brightnessAt(farSide), brightnessAt(nearSide), 40);
}

// A still lot keeps the sun's map from frame to frame; once the car moves, the
// map is drawn again and the shadow goes with it.
TEST_F(SunLightTest, TheSunsMapIsKeptWhileNothingMovesAndRedrawnWhenACarDoes) {
    shot("sun_still_1");
    shot("sun_still_2");
    EXPECT_GT(program_->renderer()->lastFrame().keptShadowDraws, 0);
    const int shadedBefore = brightnessAt({1.6f, 0.f, 0.f});
    SceneObject* car = program_->runtime().findByName("Car");
    ASSERT_NE(car, nullptr);
    car->setPosition({-4.f, 0.7f, 0.f});
    shot("sun_moved");
    EXPECT_EQ(program_->renderer()->lastFrame().keptShadowDraws, 0);
    const int lit = brightnessAt({-5.6f, 0.f, 0.f});
    EXPECT_LT(brightnessAt({-2.4f, 0.f, 0.f}), lit * 0.7) << "the shadow should follow the car";
    EXPECT_GT(brightnessAt({1.6f, 0.f, 0.f}), shadedBefore * 1.3) << "no shadow should stay where the car was";
}

// The low setting, for small GPUs: no shadow map is drawn, so the frame has
// fewer draw calls and the car's far side is as light as its near side.
TEST_F(SunLightTest, TheLowSettingDrawsNoShadowMap) {
    shot("sun_high");
    const int highCalls = program_->renderer()->lastFrame().fullDrawCalls();
    start("low");
    ASSERT_FALSE(program_->renderer()->shadows());
    shot("sun_low");
    EXPECT_LT(program_->renderer()->lastFrame().fullDrawCalls(), highCalls);
    EXPECT_NEAR(brightnessAt({1.6f, 0.f, 0.f}), brightnessAt({-1.6f, 0.f, 0.f}), 40);
}

TEST(SunShadowFit, TheMapMovesInWholeTexelsAndKeepsTheCameraGroundInside) {
    const Vec3 sun = glm::normalize(Vec3{0.35f, -1.f, 0.45f});
    constexpr int kTexels = 1024;
    constexpr float kHalf = 30.f;
    const Vec3 forward = glm::normalize(Vec3{0.2f, -0.5f, 1.f});
    const Vec3 point{3.7f, 0.f, 11.2f};  // a fixed spot of the ground
    const render::SunShadowView first = render::fitSunShadow({0.f, 6.f, 0.f}, forward, sun, kHalf, kTexels);
    const glm::vec4 a = first.lookup * glm::vec4(point, 1.f);
    // Camera moves of all sizes, as a following camera makes them frame by frame.
    for (const float step : {0.013f, 0.29f, 1.f, 3.7f}) {
        const Vec3 camera{step, 6.f, step * 0.6f};
        const render::SunShadowView moved = render::fitSunShadow(camera, forward, sun, kHalf, kTexels);
        const glm::vec4 b = moved.lookup * glm::vec4(point, 1.f);
        for (int axis = 0; axis < 2; ++axis) {
            const double shift = (b[axis] - a[axis]) * kTexels;
            EXPECT_NEAR(shift, std::round(shift), 1e-2) << "step " << step << " axis " << axis;
        }
        // The ground under the camera lies inside the map.
        const glm::vec4 under = moved.lookup * glm::vec4(camera.x, 0.f, camera.z, 1.f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GT(under[axis], 0.f);
            EXPECT_LT(under[axis], 1.f);
        }
    }
    EXPECT_NEAR(first.texelWorld, 2.f * kHalf / kTexels, 1e-6f);
}

}  // namespace
}  // namespace quendrel
