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
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/GameplayScript.hpp"
#include "game/vehicle/CameraAim.hpp"
#include "game/vehicle/CameraController.hpp"
#include "render/Renderer.hpp"
#include "render/SceneDrawList.hpp"
#include "render/LevelScreenshot.hpp"
#include "support/TempDir.hpp"

namespace quendrel {
namespace {

// Every barrier of the levels that have them, seen square on from 8 m: its
// striped board stands out from the asphalt just in front of it.
TEST(LevelScreenshotTest, EveryBarrierOfALevelIsDrawnWhereItStands) {
    for (int level : {1, 2, 3, 5}) {
        std::string error;
        const auto layout = content::loadLevelLayout(content::levelFile(level), error);
        ASSERT_TRUE(layout) << error;
        LevelScreenshot game(level);
        ASSERT_TRUE(game.started());
        SceneObject* group = GameplayScript::Instance(game.runtime())->layoutGroup(level);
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
            // Close to the board, so a barrier nearer the camera never hides the spot.
            const Rgb asphalt = game.pixelAt(centre - across * 0.6f);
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
