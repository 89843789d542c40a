// The shipped levels drawn through the whole program under SDL's offscreen
// driver: what a level file places must show where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/Program.hpp"
#include "content/LevelLayout.hpp"
#include "content/LevelNotice.hpp"
#include "engine/platform/AssetDirectory.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/GameplayScript.hpp"
#include "game/vehicle/CameraAim.hpp"
#include "game/vehicle/CameraController.hpp"
#include "render/Renderer.hpp"
#include "render/SceneDrawList.hpp"
#include "support/TempDir.hpp"

namespace quendrel {
namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class LevelScreenshot {
public:
    explicit LevelScreenshot(int level) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        {
            SettingsStore seed(dir_.path() / SettingsStore::kFileName);
            seed.setInt("Tutorial", 1);  // no tutorial overlay over the lot
        }
        app::AppOptions options;
        options.level = level;
        options.dataDir = dir_.path().string();
        options.screenshot = (dir_.path() / "unused.png").string();
        program_ = std::make_unique<app::Program>(options);
        std::string error;
        started_ = program_->start(error);
        EXPECT_TRUE(started_) << error;
        if (!started_) return;
        program_->setCaptureEveryFrame(true);
        program_->frame();
        PlatformServices::of(program_->runtime()).overlays().press(OverlayKind::SignInPrompt, "cancel");
        program_->frame();
    }
    bool started() const { return started_; }
    int width() const { return program_->width(); }
    int height() const { return program_->height(); }
    // A pixel given in screen heights from the centre of the screen (y up).
    Rgb fromCentre(glm::vec2 heights) const {
        const float h = static_cast<float>(program_->height());
        return pixel({static_cast<int>(program_->width() * 0.5f + heights.x * h),
                      static_cast<int>(h * 0.5f - heights.y * h)});
    }
    Runtime& runtime() { return program_->runtime(); }

    // Takes the camera off the car and points it at a spot from `from`.
    void lookAt(Vec3 from, Vec3 spot) {
        SceneObject* rig = runtime().findWithTag("MainCamera");
        ASSERT_NE(rig, nullptr);
        if (auto* follow = rig->get<CameraController>()) follow->setEnabled(false);
        if (auto* aim = rig->get<CameraAim>()) aim->setEnabled(false);
        const Vec3 to = spot - from;
        const float flat = std::sqrt(to.x * to.x + to.z * to.z);
        rig->setPosition(from);
        rig->setRotation(eulerDegrees({glm::degrees(std::atan2(-to.y, flat)), glm::degrees(std::atan2(to.x, to.z)), 0.f}));
    }
    void shot(const std::string& name) {
        program_->frame();
        pixels_ = program_->lastCapture();
        render::writePng(std::filesystem::path(QUENDREL_BINARY_DIR) / ("render_" + name + ".png"), program_->width(),
                         program_->height(), pixels_);
    }
    // The pixel a point of the scene lands on.
    Rgb pixelAt(Vec3 world) { return pixel(onScreen(world)); }
    // The colour a point of the scene is drawn in: the pixel of its 5 x 5
    // neighbourhood furthest from `against`, so a thin part still counts.
    Rgb colourAt(Vec3 world, Rgb against) {
        const glm::ivec2 c = onScreen(world);
        Rgb best = against;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (const Rgb p = pixel(c + glm::ivec2{dx, dy}); distance(p, against) > distance(best, against)) best = p;
        return best;
    }

private:
    glm::ivec2 onScreen(Vec3 world) {
        render::SceneCollector collector;
        render::SceneDrawList list;
        collector.collect(runtime(), {program_->width(), program_->height()}, list);
        const glm::vec4 clip = list.projection * list.view * glm::vec4(world, 1.f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * program_->width()),
                static_cast<int>((0.5f - ndc.y * 0.5f) * program_->height())};
    }
public:
    Rgb pixel(glm::ivec2 p) const {
        const int x = std::clamp(p.x, 0, program_->width() - 1);
        const int y = std::clamp(p.y, 0, program_->height() - 1);
        const std::size_t i = (static_cast<std::size_t>(y) * program_->width() + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }

private:
    TempDir dir_;
    std::unique_ptr<app::Program> program_;
    std::vector<std::uint8_t> pixels_;
    bool started_ = false;
};

// Every barrier of the levels that have them, seen square on from 8 m: its
// striped board stands out from the asphalt just in front of it.
TEST(LevelScreenshotTest, EveryBarrierOfALevelIsDrawnWhereItStands) {
    for (int level : {1, 2, 3, 5}) {
        std::string error;
        const auto layout = content::loadLevelLayout(content::levelFile(level), error);
        ASSERT_TRUE(layout) << error;
        LevelScreenshot game(level);
        ASSERT_TRUE(game.started());
        SceneObject* group = GameplayScript::Instance()->layoutGroup(level);
        ASSERT_NE(group, nullptr);
        int barriers = 0;
        for (std::size_t i = 0; i < layout->obstacles.size(); ++i) {
            const content::ObstacleLayout& o = layout->obstacles[i];
            if (o.kind != content::ObstacleKind::Barrier) continue;
            ++barriers;
            const std::string name = "Barrier" + std::to_string(i);
            EXPECT_NE(group->findChild(name), nullptr) << "level " << level << " has no object " << name;
            // Where the file puts it, whatever the built object is called.
            const Quat turn = eulerDegrees({0.f, o.pose.heading, 0.f});
            const Vec3 centre{o.pose.x, 0.f, o.pose.z};
            const Vec3 forward = turn * kForward, right = turn * kRight;
            // Square on to the board, from its sunlit side.
            const SceneObject* sun = game.runtime().findByName("Sun");
            ASSERT_NE(sun, nullptr);
            const Vec3 across = glm::dot(forward, sun->forward()) > 0.f ? forward : -forward;
            game.lookAt(centre - across * 8.f + Vec3{0.f, 3.f, 0.f}, centre + Vec3{0.f, 0.6f, 0.f});
            game.shot("level" + std::to_string(level) + "_" + name);
            const Rgb asphalt = game.pixelAt(centre - across * 1.5f);
            EXPECT_LT(std::abs(asphalt.r - asphalt.b), 40) << "level " << level << ": no asphalt in front of " << name;
            const float boardHeight = o.size.y * 0.78f;
            for (float along : {-0.25f, 0.f, 0.25f}) {
                const Vec3 spot = centre + right * (along * o.size.x) + Vec3{0.f, boardHeight, 0.f};
                const Rgb board = game.colourAt(spot, asphalt);
                EXPECT_GT(distance(board, asphalt), 90)
                    << "level " << level << ", " << name << " at " << along << " of its length: board (" << board.r
                    << ", " << board.g << ", " << board.b << ") against asphalt (" << asphalt.r << ", " << asphalt.g
                    << ", " << asphalt.b << ")";
            }
        }
        EXPECT_GT(barriers, 0) << "level " << level;
    }
}

// A level whose file is wrong: the panel that says so covers the middle of the
// screen, its Main Menu button below the reason.
TEST(LevelScreenshotTest, ALevelThatCannotBeLoadedShowsItsReasonInAPanel) {
    const std::filesystem::path saved = assetRoot();
    TempDir dir;
    std::filesystem::copy(saved, dir.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(dir.path() / "levels" / "level03.json");
    setAssetRoot(dir.path());
    {
        LevelScreenshot game(3);
        ASSERT_TRUE(game.started());
        game.shot("level_notice");
        const auto notice = content::shownLevelNotice(game.runtime());
        ASSERT_TRUE(notice);
        EXPECT_NE(notice->find("level03.json' does not exist."), std::string::npos) << *notice;
        // The panel's dark blue between the lines of text, and the blue button at its foot.
        const Rgb panel = game.fromCentre({0.7f, 0.f});
        EXPECT_LT(panel.r, 40);
        EXPECT_GT(panel.b, panel.r + 15);
        const Rgb button = game.fromCentre({0.2f, -0.3f});
        EXPECT_GT(button.b, button.r + 60);
        // The title's gold letters somewhere along its line.
        int gold = 0;
        for (int x = game.width() / 4; x < game.width() * 3 / 4; ++x) {
            const Rgb p = game.pixel({x, static_cast<int>(game.height() * (0.5f - 0.31f))});
            gold += p.r > 180 && p.g > 130 && p.b < 100;
        }
        EXPECT_GT(gold, 20);
    }
    setAssetRoot(saved);
}

}  // namespace
}  // namespace quendrel
