// The pieces of the browser host that do not need a browser: the canvas's
// drawing size, and the status the page and its tests read.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CanvasSize.hpp"
#include "app/StatusReport.hpp"
#include "game/hud/General.hpp"
#include "support/GameWorld.hpp"

namespace quendrel {
namespace {

TEST(CanvasSizeTest, PixelRatioIsCappedAndBigScreensStayUnderTheirPixelBudget) {
    struct Case {
        glm::dvec2 css;
        double ratio;
        glm::ivec2 pixels;
    };
    const Case cases[] = {
        {{915, 412}, 1.0, {915, 412}},     // a desktop window at 1x
        {{915, 412}, 2.0, {1830, 824}},    // a phone at 2x keeps every pixel
        {{915, 412}, 2.625, {1830, 824}},  // 2.625x is drawn at 2x
        {{640, 360}, 1.5, {960, 540}},
        {{1920, 1080}, 1.0, {1920, 1080}},  // 2.07 MP: under the budget
        {{0, 0}, 0.0, {1, 1}},              // a hidden page or a browser that reports nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::canvasPixels(c.css, c.ratio), c.pixels) << c.css.x << "x" << c.css.y << " @" << c.ratio;
    }
    // A big screen at 2x would be 8.3 MP: it keeps its shape at about 2.4 MP.
    const glm::ivec2 big = app::canvasPixels({1920, 1080}, 2.0);
    EXPECT_LE(double(big.x) * big.y, app::kMaxCanvasPixels);
    EXPECT_GE(double(big.x) * big.y, 0.99 * app::kMaxCanvasPixels);
    EXPECT_NEAR(double(big.x) / big.y, 1920.0 / 1080.0, 0.01);
}

TEST(StatusReportTest, TellsTheSceneLevelCarUnlockedLevelsAndTheCompletePanel) {
    GameWorld world;
    world.store().setInt("TotalCoins", 120);
    world.store().setInt("LEVEL03", 1);
    world.loadLevel(1, GameWorld::carsInTheirBays);
    world.frames(2);

    nlohmann::json status = nlohmann::json::parse(app::statusJson(*world.runtime, "idb"));
    EXPECT_EQ(status["scene"]["name"], "gameplay");
    EXPECT_EQ(status["scene"]["index"], 1);
    EXPECT_EQ(status["frame"], 2);
    EXPECT_EQ(status["level"], 1);
    EXPECT_EQ(status["totalCoins"], 120);
    EXPECT_EQ(status["unlocked"], nlohmann::json::array({1, 3}));
    EXPECT_EQ(status["storage"], "idb");
    EXPECT_TRUE(status["panel"].is_null());
    ASSERT_TRUE(status["carInPlay"].is_object());
    const glm::vec3 start = world.car(0)->position();
    EXPECT_NEAR(status["carInPlay"]["x"].get<float>(), start.x, 1e-3);
    EXPECT_NEAR(status["carInPlay"]["z"].get<float>(), start.z, 1e-3);
    EXPECT_GE(status["carInPlay"]["speed"].get<float>(), 0.f);

    // Every car starts in its bay: the level completes by itself.
    world.framesUntil([&] { return GameWorld::shown(world.hub().completePanel); }, 60 * 60);
    ASSERT_TRUE(GameWorld::shown(world.hub().completePanel));
    status = nlohmann::json::parse(app::statusJson(*world.runtime, "memory"));
    EXPECT_EQ(status["panel"], "complete");
    EXPECT_EQ(status["unlocked"], nlohmann::json::array({1, 2, 3}));
    EXPECT_GT(status["totalCoins"].get<int>(), 120);
    EXPECT_EQ(status["storage"], "memory");
    world.store().flush();
    world.store().setInt("TotalCoins", status["totalCoins"].get<int>() + 5);
    EXPECT_FALSE(nlohmann::json::parse(app::statusJson(*world.runtime, "idb"))["saved"])
        << "a change waits for the next flush";
    world.store().flush();
    EXPECT_TRUE(nlohmann::json::parse(app::statusJson(*world.runtime, "idb"))["saved"]);
    EXPECT_FALSE(nlohmann::json::parse(app::statusJson(*world.runtime, "idb", false))["saved"])
        << "written to the file, still being copied to the browser's storage";
}

// A hidden page, a call or the phone turned upright pauses a car being driven,
// and only then: the tutorial, a paused level and the end panels stay as they are.
TEST(StatusReportTest, AnInterruptedLevelPausesOnlyWhileACarIsDriven) {
    GameWorld world;
    world.loadLevel(1);
    world.frames(3);
    General& hub = world.hub();
    if (GameWorld::shown(hub.tutorialPanel)) {
        EXPECT_FALSE(hub.PauseForInterruption()) << "the tutorial is not play";
        hub.CloseTutorial();
        world.frames(2);
    }
    ASSERT_TRUE(GameWorld::shown(hub.mainControls));
    EXPECT_TRUE(hub.PauseForInterruption());
    EXPECT_TRUE(GameWorld::shown(hub.pausePanel));
    EXPECT_FALSE(GameWorld::shown(hub.mainControls));
    EXPECT_EQ(world.runtime->clock().timeScale(), 0.f);
    EXPECT_EQ(nlohmann::json::parse(app::statusJson(*world.runtime, "idb"))["panel"], "pause");
    EXPECT_FALSE(hub.PauseForInterruption()) << "already paused";
    hub.ResumeGameButton();
    world.frames(2);
    EXPECT_EQ(world.runtime->clock().timeScale(), 1.f);

    world.loadLevel(1, GameWorld::carsInTheirBays);
    world.framesUntil([&] { return GameWorld::shown(world.hub().completePanel); }, 60 * 60);
    ASSERT_TRUE(GameWorld::shown(world.hub().completePanel));
    EXPECT_FALSE(world.hub().PauseForInterruption()) << "nothing to pause under the level-complete panel";
    EXPECT_FALSE(GameWorld::shown(world.hub().pausePanel));
}

}  // namespace
}  // namespace quendrel
