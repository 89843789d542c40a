// The stars and the practice lot drawn through the whole program under SDL's
// offscreen driver, at several screen shapes: the complete panel's revealed
// stars, the best stars on the level cards, and the practice HUD.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/Program.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/Practice.hpp"
#include "game/hud/General.hpp"
#include "game/hud/StarRevealClock.hpp"
#include "game/hud/StarEffectStock.hpp"
#include "game/menus/MainScript.hpp"
#include "game/vehicle/CarController.hpp"
#include "render/Renderer.hpp"
#include "render/DocsPicture.hpp"
#include "render/ProgramOnLevel.hpp"
#include "support/TempDir.hpp"

namespace quendrel {
namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};
// The limit on blue keeps white out: a colour of 1, 0.8, 0.1 gives about 255, 204, 26 and passes,
// while white fails.
bool gold(Rgb c) { return c.r > 200 && c.g > 140 && c.b < 110; }
// Not simply the opposite of gold: a half-bright pixel is neither, so a star caught between the
// two states fails either check.
bool dim(Rgb c) { return c.r < 130 && c.g < 130 && c.b < 160; }

// One whole program run at a given size and level, with its own data directory. If the start fails
// there is no program behind it, so a test must check started() before calling anything else.
class Screen {
public:
    Screen(int width, int height, int level, const std::function<void(SettingsStore&)>& seed) {
        app::AppOptions options;
        options.level = level;
        options.width = width;
        options.height = height;
        program_ = startOnLevel(options, dir_.path(), {.captureEveryFrame = false, .seed = seed});
        started_ = program_ != nullptr;
        if (!started_) return;
        program_->frame();
    }
    bool started() const { return started_; }
    Runtime& runtime() { return program_->runtime(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) program_->frame();
    }
    // Tests the condition before each frame and once more after the last, so a condition that
    // already holds costs no frame, and one met by the final frame still counts.
    bool framesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            program_->frame();
        }
        return done();
    }
    void shot(const std::string& name) {
        // Capturing is off from the start and has to be switched on before the frame that is to be
        // kept. The size goes into the file name so that shapes running side by side do not
        // overwrite each other's pictures.
        program_->setCaptureEveryFrame(true);
        program_->frame();
        const std::string file = name + "-" + std::to_string(program_->width()) + "x" +
                                 std::to_string(program_->height()) + ".png";
        render::writePng(std::filesystem::path(QUENDREL_BINARY_DIR) / ("render_" + file), program_->width(),
                         program_->height(), program_->lastCapture());
        if (name == "complete-stars" || name == "level-cards" || name == "practice")
            render::keepForDocs(name, program_->width(), program_->height(), program_->lastCapture());
    }
    // Refers to pixels held by the program, so copy them if they are needed after this Screen is
    // gone.
    const std::vector<std::uint8_t>& lastPixels() const { return program_->lastCapture(); }
    // A pixel given in screen heights from the centre of the screen (y up).
    Rgb fromCentre(glm::vec2 heights) const {
        // Both axes use the height as their unit, so a point keeps its place on centred UI at
        // every shape. At 1280x720, (-0.16, 0.14) gives x 640 - 115.2 = 524 and y 360 - 100.8 =
        // 259, since rows count down from the top. The point must lie inside the picture.
        const float h = static_cast<float>(program_->height());
        const int x = static_cast<int>(program_->width() * 0.5f + heights.x * h);
        const int y = static_cast<int>(h * 0.5f - heights.y * h);
        const std::size_t i = (static_cast<std::size_t>(y) * program_->width() + x) * 4;
        const auto& p = program_->lastCapture();
        return {p[i], p[i + 1], p[i + 2]};
    }

private:
    // Declared before the program so that it is destroyed after it, and the data directory
    // outlasts its user.
    TempDir dir_;
    std::unique_ptr<app::Program> program_;
    bool started_ = false;
};

// 16:9, 4:3 and 20:9. The practice test picks entries 0 and 2 by index, so keep the order.
const glm::ivec2 kShapes[] = {{1280, 720}, {960, 720}, {2400, 1080}};

// One case per screen shape, so that the shapes' whole-program runs go side by side.
class CompletePanelStarsTest : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(CompletePanelStarsTest, TheCompletePanelShowsTheStarsKept) {
    for (glm::ivec2 shape : {GetParam()}) {
        SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
        Screen screen(shape.x, shape.y, 1, [](SettingsStore&) {});
        ASSERT_TRUE(screen.started());
        General* hub = General::Instance(screen.runtime());
        ASSERT_NE(hub, nullptr);
        CarController::healthValue(screen.runtime()) -= CarController::kHit;  // one hit: two stars
        // The meter is set by hand to the reduced health, so the two agree when the level is
        // finished.
        hub->starsFG->setFillAmount(CarController::healthValue(screen.runtime()));
        hub->finishLevel();
        // The reveal has to be seen starting first. It is also not revealing before it begins, so
        // the second wait alone would return at once, with no star shown yet.
        ASSERT_TRUE(screen.framesUntil([&] { return StarRevealClock::revealing(screen.runtime()); }, 400));
        ASSERT_TRUE(screen.framesUntil([&] { return !StarRevealClock::revealing(screen.runtime()); }, 400));
        screen.frames(2);
        screen.shot("complete-stars");
        EXPECT_TRUE(gold(screen.fromCentre({-0.16f, 0.14f}))) << "the first star is lit";
        EXPECT_TRUE(gold(screen.fromCentre({0.f, 0.16f}))) << "the second star is lit";
        EXPECT_TRUE(dim(screen.fromCentre({0.16f, 0.14f}))) << "the third star's slot stays dim";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CompletePanelStarsTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             // Test names allow no punctuation such as a dash or a space, hence
                             // forms like 1280x720.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

// The win takes star effects copied ahead of time; they must draw exactly as
// copies made at the win would, stacked in the same order.
TEST(StarsScreenshotTest, StockedStarEffectsDrawAsCopiesMadeAtTheWinWould) {
    // Runs the same win with or without the stock and returns the pixels. ASSERT macros cannot be
    // used in a lambda that returns a value, so each failure is recorded with EXPECT and an empty
    // picture is returned.
    auto panel = [](bool stocked) {
        Screen screen(1280, 720, 1, [](SettingsStore&) {});
        EXPECT_TRUE(screen.started());
        if (!screen.started()) return std::vector<std::uint8_t>{};
        auto* stock = screen.runtime().findComponent<StarEffectStock>();
        EXPECT_NE(stock, nullptr) << "the complete panel keeps a stock of star effects";
        if (!stock) return std::vector<std::uint8_t>{};
        if (!stocked) screen.runtime().destroy(stock->object());  // the win then copies afresh
        General::Instance(screen.runtime())->finishLevel();
        EXPECT_TRUE(screen.framesUntil([&] { return StarRevealClock::revealing(screen.runtime()); }, 400));
        // Both runs count their frames from the start of the reveal, so the two pictures show the
        // same moment of the animation and can be compared byte by byte.
        screen.frames(20);  // the burst and the first star are on screen
        screen.shot(stocked ? "stars-stocked" : "stars-fresh");
        return screen.lastPixels();
    };
    const std::vector<std::uint8_t> stocked = panel(true);
    const std::vector<std::uint8_t> fresh = panel(false);
    ASSERT_EQ(stocked.size(), fresh.size());
    std::size_t differ = 0;
    // Each comparison adds 0 or 1. The sizes were asserted equal above, which keeps the index
    // inside both pictures.
    for (std::size_t i = 0; i < stocked.size(); ++i) differ += stocked[i] != fresh[i];
    EXPECT_EQ(differ, 0u) << "bytes that differ between the stocked and the fresh effects";
}

TEST(StarsScreenshotTest, LevelCardsShowTheirBestStars) {
    for (glm::ivec2 shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
        Screen screen(shape.x, shape.y, 0, [](SettingsStore& s) {
            s.setInt("LEVEL02", 1);
            // These two counts are what the probes below expect: three gold stars on card 1, then
            // one gold and two dim on card 2.
            s.setInt("BestStars01", 3);
            s.setInt("BestStars02", 1);
            s.setInt("GEM", 4);
        });
        ASSERT_TRUE(screen.started());
        // The menu script is used without a null check on the next line, so the wait must be
        // asserted.
        ASSERT_TRUE(screen.framesUntil([&] { return screen.runtime().findComponent<MainScript>() != nullptr; }, 600));
        screen.runtime().findComponent<MainScript>()->PlayGameButton();
        screen.frames(2);
        screen.shot("level-cards");
        // Card 1 at (-0.27, -0.04), its stars along its top edge; card 2 at (0.27, -0.04).
        for (float x : {-0.36f, -0.27f, -0.18f}) EXPECT_TRUE(gold(screen.fromCentre({x, 0.11f}))) << "card 1, x " << x;
        // The stars sit 0.09 apart around the card's centre: 0.27 - 0.09 = 0.18 for the first.
        EXPECT_TRUE(gold(screen.fromCentre({0.18f, 0.11f})));
        EXPECT_TRUE(dim(screen.fromCentre({0.27f, 0.11f})));
        EXPECT_TRUE(dim(screen.fromCentre({0.36f, 0.11f})));
    }
}

TEST(StarsScreenshotTest, APracticeLotSaysItIsPractice) {
    for (glm::ivec2 shape : {kShapes[0], kShapes[2]}) {
        SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
        Screen screen(shape.x, shape.y, 2, [](SettingsStore& s) { s.setInt("LEVEL02", 1); });
        ASSERT_TRUE(screen.started());
        // Level 2's lot again, as its practice button opens it.
        Practice::start(screen.runtime(), 2);
        // Comes after Practice::start, so that practice is already chosen when the scene is built.
        // The load only takes effect at the end of a frame, so frames must pass before the label
        // can be looked up.
        screen.runtime().loadScene(1);
        screen.frames(30);
        screen.shot("practice");
        EXPECT_NE(screen.runtime().findByName("PracticeLabel"), nullptr);
    }
}

}  // namespace
}  // namespace quendrel
