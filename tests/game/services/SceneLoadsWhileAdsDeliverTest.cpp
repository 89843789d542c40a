// Scene loads while the ad network's worker thread delivers its events: the menu
// scene asks for ads as it starts, the loading screen's wait is cut by ad
// callbacks, and every scene load destroys and builds the components those
// callbacks reach. Nothing here waits for the worker between loads; under
// ThreadSanitizer (scripts/thread-check.sh) a data race fails the run.
#include <gtest/gtest.h>

#include "game/menus/LevelsManager.hpp"
#include "game/menus/LoadingScript.hpp"
#include "game/services/AdsManager.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

TEST(SceneLoadsWhileAdsDeliverTest, MenuLoadingAndGameplayScenesLoadWhileTheAdWorkerDelivers) {
    Log::setEcho(false);
    for (AdFill fill : {AdFill::Always, AdFill::Random, AdFill::Never}) {
        SCOPED_TRACE(static_cast<int>(fill));
        ServiceSettings settings = GameWorld::quickServices();
        settings.adFill = fill;
        GameWorld world(settings);
        LoadingScript::Timer(*world.runtime) = LoadingScript::kWaitSeconds;
        for (int level = 1; level <= 3; ++level) {
            world.runtime->loadScene(0);
            world.frames(2);
            ASSERT_TRUE(AdsManager::Instance);
            world.store().setInt("LevelNumber", level);
            world.store().setInt("Tutorial", 1);
            LevelsManager::levelToLoad(*world.runtime) = 1;
            world.runtime->loadScene(2);
            // The loading screen opens the level within its five seconds.
            const int limit = GameWorld::framesFor(6.0);
            const int frames = world.framesUntil([&] { return world.runtime->loadedSceneIndex() == 1; }, limit);
            ASSERT_LT(frames, limit) << "the loading screen did not open level " << level;
            world.frames(5);
            EXPECT_EQ(world.level(), level);
        }
        world.services().waitForDeliveries();
    }
}

}  // namespace
