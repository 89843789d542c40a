// Draws the showcase parking lot through the whole program under SDL's
// offscreen driver and probes the pixels of things that must show.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/Program.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "render/Renderer.hpp"
#include "render/SceneDrawList.hpp"
#include "render/ShowcaseScene.hpp"
#include "support/TempDir.hpp"

namespace quendrel {
namespace {

constexpr int kShowcaseScene = 7;

struct Rgb {
    int r, g, b;
};

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        app::AppOptions options;
        options.headless = true;
        options.screenshot = (dir_.path() / "unused.png").string();
        options.dataDir = dir_.path().string();
        program_ = std::make_unique<app::Program>(options);
        std::string error;
        ASSERT_TRUE(program_->start(error)) << error;
        program_->setCaptureEveryFrame(true);
        Runtime& rt = program_->runtime();
        rt.scenes().add(kShowcaseScene, "showcase", [this](SceneBuild& b) { handles_ = showcase::build(b.runtime()); });
        rt.loadScene(kShowcaseScene);
        program_->frame();  // the load takes effect at the end of this frame
        // The games services ask the player to sign in at start; say "Not now".
        PlatformServices::of(rt).overlays().press(OverlayKind::SignInPrompt, "cancel");
        shot("first");
    }

    // Draws a frame and keeps its pixels (also written next to the test binary to look at).
    void shot(const std::string& name) {
        program_->frame();
        pixels_ = program_->lastCapture();
        render::writePng(std::filesystem::path(QUENDREL_BINARY_DIR) / ("render_" + name + ".png"), program_->width(),
                         program_->height(), pixels_);
    }
    // Pixel at image coordinates (top-left origin).
    Rgb at(glm::ivec2 p) const {
        const std::size_t i = (static_cast<std::size_t>(p.y) * program_->width() + p.x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // Where a point of the scene lands in the image.
    glm::ivec2 project(Vec3 world) {
        render::SceneCollector collector;
        render::SceneDrawList list;
        collector.collect(program_->runtime(), {program_->width(), program_->height()}, list);
        const glm::vec4 clip = list.projection * list.view * glm::vec4(world, 1.f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * program_->width()),
                static_cast<int>((0.5f - ndc.y * 0.5f) * program_->height())};
    }
    // A UI point given in screen heights from the bottom-left corner.
    glm::ivec2 screenPoint(glm::vec2 heights) const {
        const float h = static_cast<float>(program_->height());
        return {static_cast<int>(heights.x * h), static_cast<int>(h - heights.y * h)};
    }

    TempDir dir_;
    std::unique_ptr<app::Program> program_;
    showcase::Handles handles_;
    std::vector<std::uint8_t> pixels_;
};

TEST_F(ScreenshotTest, FrameIsTheWindowSizeAndNotBlank) {
    ASSERT_EQ(program_->width(), 1280);
    ASSERT_EQ(program_->height(), 720);
    ASSERT_EQ(pixels_.size(), 1280u * 720u * 4u);
    std::set<int> colours;
    for (std::size_t i = 0; i < pixels_.size(); i += 4 * 97)
        colours.insert(pixels_[i] << 16 | pixels_[i + 1] << 8 | pixels_[i + 2]);
    EXPECT_GT(colours.size(), 200u);
    EXPECT_LE(program_->renderer()->lastFrame().fullDrawCalls(), 60);
    EXPECT_EQ(program_->renderer()->lastFrame().visuals,
              static_cast<int>(program_->runtime().findComponents<MeshVisual>().size()));
}

TEST_F(ScreenshotTest, MoreConesCostNoDrawCallsAndNoUploadsYetAllShow) {
    const render::FrameStats before = program_->renderer()->lastFrame();
    ASSERT_GT(before.meshesUploaded, 0u);
    Runtime& rt = program_->runtime();
    // Two rows in the open between the car and the controls, the rest behind the camera.
    std::vector<Vec3> spots;
    for (int i = 0; i < 40; ++i) {
        SceneObject& cone = rt.createObject("ExtraCone");
        const Vec3 spot = i < 16 ? Vec3{-1.5f + (i % 8) * 1.f, 0.35f, -4.f - (i / 8) * 1.5f}
                                 : Vec3{-12.f + (i - 16) * 1.f, 0.35f, -20.f};
        cone.setPosition(spot);
        showcase::visual(cone, MeshKind::Cone, {0.5f, 0.7f, 0.5f}, {1.f, 0.45f, 0.05f, 1.f});
        if (i < 16) spots.push_back(spot);
    }
    shot("many_cones");
    const render::FrameStats after = program_->renderer()->lastFrame();
    EXPECT_EQ(after.fullDrawCalls(), before.fullDrawCalls());
    EXPECT_EQ(after.meshesUploaded, before.meshesUploaded);
    EXPECT_EQ(after.meshBytesUploaded, before.meshBytesUploaded);
    EXPECT_EQ(after.visuals, before.visuals + 40);
    // Each new cone in view is drawn: orange low on its body.
    int orange = 0;
    for (const Vec3& spot : spots) {
        const Rgb p = at(project(spot - Vec3{0.f, 0.2f, 0.f}));
        orange += p.r > 150 && p.g > 50 && p.g < p.r - 60 && p.b < 80;
    }
    EXPECT_EQ(orange, 16);
}

TEST_F(ScreenshotTest, HighlightedBayGlowsGreenWhileItsNeighboursShowAsphalt) {
    const Rgb bay = at(project({0.f, 0.f, 8.6f}));
    const Rgb neighbour = at(project({3.f, 0.f, 8.6f}));
    EXPECT_GT(bay.g, bay.r + 60);
    EXPECT_GT(bay.g, bay.b + 60);
    EXPECT_LT(std::abs(neighbour.g - neighbour.r), 25);

    handles_.highlight->setEnabled(false);
    shot("no_highlight");
    const Rgb off = at(project({0.f, 0.f, 8.6f}));
    EXPECT_LT(std::abs(off.g - off.r), 25);
}

TEST_F(ScreenshotTest, StarMeterShowsTwoOfThreeStarsFilled) {
    // Star centres of the meter: 0.42 wide at x 0.25, 0.08 below the top.
    const float y = 1.f - 0.08f;
    const Rgb first = at(screenPoint({0.25f - 0.14f, y}));
    const Rgb second = at(screenPoint({0.25f, y}));
    const Rgb third = at(screenPoint({0.25f + 0.14f, y}));
    for (const Rgb& gold : {first, second}) {
        EXPECT_GT(gold.r, 200);
        EXPECT_GT(gold.g, 150);
        EXPECT_LT(gold.b, 90);
    }
    EXPECT_LT(third.r, 110);  // the empty star of the background meter

    handles_.stars->setFillAmount(1.f / 3.f);
    shot("one_star");
    EXPECT_LT(at(screenPoint({0.25f, y})).r, 110);
    EXPECT_GT(at(screenPoint({0.25f - 0.14f, y})).r, 200);
}

TEST_F(ScreenshotTest, PressedPedalChangesColour) {
    const glm::ivec2 probe = screenPoint({1280.f / 720.f - 0.15f, 0.2f + 0.05f});
    const Rgb up = at(probe);
    EXPECT_GT(up.g, 150);
    handles_.pedalButton->setPressed(true);
    shot("pedal_pressed");
    const Rgb down = at(probe);
    EXPECT_LT(down.g, up.g - 40);
}

TEST_F(ScreenshotTest, BrakeLampGlowsOnlyWhileItsLightIsOn) {
    const glm::ivec2 lamp = project(handles_.brakeLight->object().position());
    handles_.brakeLight->setEnabled(true);
    shot("lamp_on");
    const Rgb on = at(lamp);
    handles_.brakeLight->setEnabled(false);
    shot("lamp_off");
    const Rgb off = at(lamp);
    EXPECT_GT(on.r, 200);
    EXPECT_LT(off.r, on.r - 80);
}

TEST_F(ScreenshotTest, TouchOnTheLeftArrowDrawsItHeld) {
    const glm::vec2 centre{0.15f * 720.f, 0.15f * 720.f};
    const glm::ivec2 probe{static_cast<int>(centre.x) - 20, 720 - static_cast<int>(centre.y)};
    const Rgb released = at(probe);
    Input::of(program_->runtime()).touchDown(1, centre);
    shot("left_held");
    const Rgb held = at(probe);
    EXPECT_GT(released.r, 200);
    EXPECT_LT(held.r, released.r - 50);
}

TEST_F(ScreenshotTest, ServiceScreenCoversTheGameAndItsButtonTakesTheTap) {
    const Rgb before = at(project({0.f, 0.f, 8.6f}));
    Overlay card;
    card.kind = OverlayKind::SignInPrompt;
    card.rect.size = {1.f, 0.6f};
    card.title = "Sign in";
    card.modal = true;
    OverlayButton ok;
    ok.id = "ok";
    ok.label = "OK";
    ok.rect.offset = {0.f, -0.15f};
    ok.rect.size = {0.4f, 0.12f};
    card.buttons.push_back(ok);
    std::string pressed;
    PlatformServices::of(program_->runtime()).overlays().open(card, [&](const std::string& id) { pressed = id; });
    shot("overlay");
    const Rgb covered = at(project({0.f, 0.f, 8.6f}));
    EXPECT_LT(covered.g, before.g / 2);  // under the modal shade
    const Rgb button = at(screenPoint({640.f / 720.f, 0.5f - 0.15f + 0.03f}));
    EXPECT_GT(button.b, button.r + 60);

    // A finger on the button, through SDL's event queue as a player's would come.
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 5;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.65f;
    SDL_PushEvent(&e);
    e.type = SDL_FINGERUP;
    SDL_PushEvent(&e);
    shot("overlay_tapped");
    EXPECT_EQ(pressed, "ok");
}

}  // namespace
}  // namespace quendrel
