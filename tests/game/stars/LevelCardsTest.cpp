// The level selection after a restart of the program: each card shows its
// level's best stars, the gem counter their sum, and the pages end with the
// last level.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.hpp"
#include "game/menus/LevelCardStars.hpp"
#include "support/MenuWorld.hpp"

using namespace quendrel;

namespace {

LevelCardStars* card(Runtime& rt, int level) {
    SceneObject* o = rt.findByName("CardStars" + std::to_string(level));
    return o ? o->get<LevelCardStars>() : nullptr;
}

TEST(LevelCardsTest, AWonLevelsStarsAreOnItsCardAfterARestart) {
    MenuWorld world;
    world.loadLevel(1, GameWorld::carsInTheirBays);
    world.frames(1);
    CarController::healthValue(*world.runtime) -= CarController::kHit;  // one hit: two stars
    world.hub().starsFG->setFillAmount(CarController::healthValue(*world.runtime));
    ASSERT_LT(world.framesUntil([&] { return GameWorld::shown(world.hub().completePanel); }, 3000), 3000);

    // A new run of the program on the same data folder.
    world.restart();
    MainScript::Once(*world.runtime) = false;
    LevelsManager::levelToLoad(*world.runtime) = 0;
    world.runtime->app().setLinkOpener([](const std::string&) { return true; });
    world.runtime->loadScene(0);
    world.signIn();
    ASSERT_TRUE(world.tap("PlayButton"));
    ASSERT_NE(card(*world.runtime, 1), nullptr);
    EXPECT_EQ(card(*world.runtime, 1)->litCount(), 2);
    EXPECT_EQ(card(*world.runtime, 2)->litCount(), 0) << "level 2 is open but not won";
    for (int i = 1; i <= 3; ++i) {
        SceneObject* star = world.runtime->findByName("CardStar1_" + std::to_string(i));
        ASSERT_NE(star, nullptr) << "star " << i << " of card 1 shows";
    }
    EXPECT_EQ(world.menu().diamondsText->text, "2");
}

// Next leads through the pages that hold levels and stops at the last of them;
// every level has its card on one of them.
TEST(LevelCardsTest, ThePagesEndWithTheLastLevel) {
    MenuWorld world;
    world.runtime->loadScene(0);
    world.signIn();
    ASSERT_TRUE(world.tap("PlayButton"));
    int levelsSeen = 0;
    for (int page = 1; page <= 8; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        int onPage = 0;
        for (int level = 1; level <= 10; ++level) {
            const std::string n = (level < 10 ? "SelectLevel0" : "SelectLevel") + std::to_string(level);
            if (SceneObject* b = world.runtime->findByName(n)) {
                ++onPage;
                EXPECT_NE(b->get<Button>(), nullptr);
            }
        }
        EXPECT_GT(onPage, 0) << "no empty page";
        levelsSeen += onPage;
        if (!world.tap("Chapter" + std::to_string(page) + "Next")) break;
    }
    EXPECT_EQ(levelsSeen, 10);
    EXPECT_TRUE(GameWorld::shown(world.menu().chapter5));
}

}  // namespace
