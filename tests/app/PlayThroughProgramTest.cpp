// Level 1 played through the whole program under SDL's offscreen driver: SDL
// finger events on the drawn controls, the renderer's pixels, the complete panel.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Program.hpp"
#include "engine/input/ControlKit.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameplayScript.hpp"
#include "game/hud/General.hpp"
#include "game/vehicle/CarController.hpp"
#include "game/parking/ParkingAutopilot.hpp"
#include "render/Renderer.hpp"
#include "render/SceneDrawList.hpp"
#include "support/TempDir.hpp"

namespace quendrel {
namespace {

// Channels are held as int, so failed comparisons print numbers rather than characters.
struct Rgb {
    int r, g, b;
};

class PlayThroughProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        {
            SettingsStore seed(dir_.path() / SettingsStore::kFileName);
            seed.setInt("Tutorial", 1);  // straight to the driving controls
        }
        app::AppOptions options;
        options.level = 1;
        options.dataDir = dir_.path().string();
        options.screenshot = (dir_.path() / "unused.png").string();
        // A whole level drawn in software: the light look keeps it cheap, and
        // the pictures kept for the documentation get the full one.
        options.graphics = std::getenv("QUENDREL_DOCS") ? "high" : "low";
        program_ = std::make_unique<app::Program>(options);
        std::string error;
        ASSERT_TRUE(program_->start(error)) << error;
        runtime().app().setReachabilityOverride(Reachability::ViaLocalArea);
        frames(2);
        // "Not now" on the sign-in prompt, tapped like any button.
        const Overlay* prompt = services().overlays().topmost(OverlayKind::SignInPrompt);
        ASSERT_NE(prompt, nullptr);
        for (const OverlayButton& b : prompt->buttons)
            if (b.id == "cancel") tap(b.rect.pixels(screen()).center());
        frames(2);
        ASSERT_EQ(services().overlays().topmost(OverlayKind::SignInPrompt), nullptr);
    }

    Runtime& runtime() { return program_->runtime(); }
    LocalPlatformServices& services() { return LocalPlatformServices::of(runtime()); }
    glm::vec2 screen() const { return {static_cast<float>(program_->width()), static_cast<float>(program_->height())}; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) program_->frame();
    }
    // A frame whose pixels are read back for pixelAt() and keepShot(); the
    // other frames are drawn but not read (a read-back is a good part of a frame).
    void capturedFrame() {
        program_->setCaptureEveryFrame(true);
        program_->frame();
        program_->setCaptureEveryFrame(false);
    }
    // A pass of the autopilot's long drive: the program's own catch-up frames
    // run undrawn, then one is drawn, so the whole level still goes through the
    // renderer at a quarter of the cost. Returns the game frames it ran.
    static constexpr int kFramesPerDrawn = 4;
    int drive() {
        program_->frame(kFramesPerDrawn - 1);
        return kFramesPerDrawn;
    }
    // A finger event as SDL delivers it: normalised, top-left origin.
    void finger(Uint32 type, SDL_FingerID id, glm::vec2 pixel) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = pixel.x / screen().x;
        e.tfinger.y = 1.f - pixel.y / screen().y;
        SDL_PushEvent(&e);
    }
    void tap(glm::vec2 pixel) {
        finger(SDL_FINGERDOWN, 77, pixel);
        frames(1);
        finger(SDL_FINGERUP, 77, pixel);
        frames(1);
    }
    glm::vec2 controlCentre(const std::string& name) {
        TouchControl* c = ControlKit::of(runtime()).find(name);
        return c ? c->rect(screen()).center() : glm::vec2{-1.f};
    }
    Rgb pixelAt(glm::vec2 bottomLeft) const {
        const auto& p = program_->lastCapture();
        const int x = static_cast<int>(bottomLeft.x), y = program_->height() - 1 - static_cast<int>(bottomLeft.y);
        const std::size_t i = (static_cast<std::size_t>(y) * program_->width() + x) * 4;
        return {p[i], p[i + 1], p[i + 2]};
    }
    // Where a point of the scene lands on the screen (pixels, bottom-left origin).
    glm::vec2 project(Vec3 world) {
        render::SceneCollector collector;
        render::SceneDrawList list;
        collector.collect(runtime(), {program_->width(), program_->height()}, list);
        const glm::vec4 clip = list.projection * list.view * glm::vec4(world, 1.f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return (ndc * 0.5f + 0.5f) * screen();
    }
    void keepShot(const std::string& name) {
        render::writePng(std::filesystem::path(QUENDREL_BINARY_DIR) / ("play_" + name + ".png"), program_->width(),
                         program_->height(), program_->lastCapture());
        // QUENDREL_DOCS=folder keeps the pictures for the README.
        if (const char* docs = std::getenv("QUENDREL_DOCS"))
            render::writePng(std::filesystem::path(docs) / (name + ".png"), program_->width(), program_->height(),
                             program_->lastCapture());
    }

    // Declared before the program so that it is destroyed after it: the folder outlives whatever
    // the program still does with its files while closing.
    TempDir dir_;
    std::unique_ptr<app::Program> program_;
};

TEST_F(PlayThroughProgramTest, AFingerOnTheGasPedalDrivesTheCarAndThePedalShowsPressed) {
    SceneObject* car = entry(GameManager::Instance(runtime())->playerCar, 0);
    ASSERT_NE(car, nullptr);
    const glm::vec2 gas = controlCentre("Gas");
    ASSERT_GT(gas.x, 0.f) << "the gas pedal is on screen";
    capturedFrame();
    const Rgb released = pixelAt(gas);
    const Vec3 start = car->position();

    finger(SDL_FINGERDOWN, 5, gas);
    frames(89);
    capturedFrame();
    const Rgb held = pixelAt(gas);
    EXPECT_GT(glm::distance(car->position(), start), 2.f) << "1.5 s of gas moves the car";
    EXPECT_GT(glm::dot(car->position() - start, car->forward()), 0.f) << "forward";
    EXPECT_NE(held.g, released.g) << "the held pedal is drawn differently";

    finger(SDL_FINGERUP, 5, gas);
    frames(90);
    const Vec3 stopped = car->position();
    frames(30);
    EXPECT_LT(glm::distance(car->position(), stopped), 0.05f) << "released, the brake holds the car";
}

TEST_F(PlayThroughProgramTest, LevelOneFromTheFirstCarToTheCompletePanel) {
    ParkingAutopilot& driver = runtime().createObject("driver").add<ParkingAutopilot>();
    // The gold of the full star meter, top left.
    General& hub = *General::Instance(runtime());
    const ScreenRect meter = hub.starsFG->rect(screen());
    // Car 0 a few metres before its bay, the bay glowing ahead.
    int n = 0;
    while (!(driver.targetBay() && driver.remaining() < 6.f) && n < 60 * 30) n += drive();
    capturedFrame();
    keepShot("gameplay");
    // The free bay ahead glows green.
    const glm::vec2 bay = project(driver.targetBay()->position());
    const Rgb glow = pixelAt(bay);
    EXPECT_GT(glow.g, glow.r + 40) << "at pixel " << bay.x << ", " << bay.y;
    EXPECT_GT(glow.g, glow.b + 20);
    const Rgb star = pixelAt({meter.x + meter.width / 6.f, meter.y + meter.height / 2.f});
    EXPECT_GT(star.r, 180);
    EXPECT_LT(star.b, 110);

    n = 0;
    while (!(hub.completePanel->activeInHierarchy()) && n < 60 * 120) n += drive();
    ASSERT_TRUE(hub.completePanel->activeInHierarchy()) << "all three cars parked within two minutes";
    // The end-of-level ad comes first; the player skips or watches it.
    n = 0;
    while (services().overlays().anyModal() && n++ < 60 * 10) {
        services().overlays().press(OverlayKind::PlacementVideo, "skip");
        frames(1);
    }
    frames(1);
    capturedFrame();
    keepShot("level-complete");
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(
            GameManager::Instance(runtime())->playerCar[static_cast<std::size_t>(k)]->get<RigidBody>()->constraints(),
            RigidBody::FreezeAll)
            << "level 1's sequencer leaves car " << k << " frozen in its bay";
    EXPECT_EQ(hub.scoreText->text, "+ 1000");
    // The panel covers the middle of the screen.
    const Rgb centre = pixelAt(screen() * 0.5f);
    EXPECT_LT(centre.r + centre.g + centre.b, 200) << "the dark panel, not the bright lot";
}

}  // namespace
}  // namespace quendrel
