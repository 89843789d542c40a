// The level-complete panel reveals the stars the level kept, one after another,
// through the star effect players and the "Stars" key; the best stars per level
// are kept and summed in the gem count.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/input/Input.hpp"
#include "game/core/BestStars.hpp"
#include "game/hud/StarRevealClock.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

// The stars of the effect on screen: its copy is the one active "StarRow".
int starsLit(Runtime& rt) {
    SceneObject* row = rt.findByName("StarRow");
    if (!row) return -1;
    int lit = 0;
    for (const char* name : {"Star1", "Star2", "Star3"})
        if (SceneObject* star = row->findChild(name); star && star->activeInHierarchy()) ++lit;
    return lit;
}

class StarRevealTest : public ::testing::Test {
protected:
    // Level 1 parks itself; hits taken before its last car is parked.
    void playLevelOne(int hits) {
        world.loadLevel(1, GameWorld::carsInTheirBays);
        world.frames(1);
        for (int i = 0; i < hits; ++i) CarController::healthValue(*world.runtime) -= CarController::kHit;
        world.hub().starsFG->setFillAmount(CarController::healthValue(*world.runtime));
        ASSERT_LT(world.framesUntil([&] { return GameWorld::shown(world.hub().completePanel); }, 3000), 3000);
    }
    // Closes the services' screens over the panel (the level's end brings an ad), as a player would.
    void closeTheScreensOver() {
        Overlays& overlays = world.services().overlays();
        for (int i = 0; i < 600 && overlays.anyModal(); ++i) {
            for (const Overlay* o : overlays.all())
                if (o->modal) {
                    for (const char* way : {"skip", "close", "cancel"})
                        if (overlays.press(o->id, way)) break;
                    break;
                }
            world.frames(1);
        }
        ASSERT_FALSE(overlays.anyModal());
    }
    // Frames until the reveal is over; records the stars lit in each.
    std::vector<int> watchReveal() {
        std::vector<int> seen;
        world.frames(1);
        for (int i = 0; i < 400 && StarRevealClock::revealing(*world.runtime); ++i) {
            seen.push_back(starsLit(*world.runtime));
            world.frames(1);
        }
        EXPECT_FALSE(StarRevealClock::revealing(*world.runtime)) << "the reveal ends";
        world.frames(1);  // the panel's clock sees it the frame after
        return seen;
    }
    void pressKey(Key key) {
        world.input().keyDown(key);
        world.frames(1);
        world.input().keyUp(key);
    }

    GameWorld world;
};

TEST_F(StarRevealTest, ThePanelRevealsTheKeptStarsOneByOneThenTheWorldStandsStill) {
    const struct Case {
        int hits, stars, coins;
    } cases[] = {{0, 3, 1000}, {1, 2, 667}, {2, 1, 333}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hits) + " hits");
        world.restart();
        const int coins = world.store().getInt("TotalCoins");
        playLevelOne(c.hits);
        EXPECT_EQ(world.store().getInt("TotalCoins") - coins, c.coins);
        EXPECT_EQ(world.store().getInt("Stars"), c.stars) << "the effect is driven through its key";
        EXPECT_EQ(world.runtime->clock().timeScale(), 0.f) << "the panel comes up on a stopped world";
        closeTheScreensOver();

        const std::vector<int> seen = watchReveal();
        ASSERT_FALSE(seen.empty()) << "the panel's star effect runs";
        EXPECT_EQ(starsLit(*world.runtime), c.stars);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        for (int n = 0; n <= c.stars; ++n)
            EXPECT_NE(std::find(seen.begin(), seen.end(), n), seen.end()) << n << " stars lit for a while";
        EXPECT_EQ(world.runtime->clock().timeScale(), 0.f) << "still again once the stars are out";
        world.frames(100);
        EXPECT_EQ(starsLit(*world.runtime), c.stars) << "and they stay";
    }
}

// The level's end brings a full-screen ad, which may still be up when the panel
// comes: the reveal waits under it, the world held still, and plays once the
// player has closed it.
TEST_F(StarRevealTest, TheRevealWaitsForTheAdOverThePanel) {
    world.loadLevel(1, GameWorld::carsInTheirBays);
    world.frames(1);
    Overlays& overlays = world.services().overlays();
    // The panel comes with the ad still up (the ad of the level's end stays until closed).
    ASSERT_LT(world.framesUntil([&] { return GameWorld::shown(world.hub().completePanel); }, 3000), 3000);
    ASSERT_TRUE(overlays.anyModal()) << "the level's end shows an ad";
    world.frames(GameWorld::framesFor(3.0));
    EXPECT_EQ(starsLit(*world.runtime), -1) << "no star shows under the ad";
    EXPECT_FALSE(StarRevealClock::revealing(*world.runtime));
    EXPECT_EQ(world.runtime->clock().timeScale(), 0.f);

    closeTheScreensOver();
    const std::vector<int> seen = watchReveal();
    ASSERT_FALSE(seen.empty()) << "the reveal plays once the ad is closed";
    EXPECT_EQ(seen.front(), 0) << "from its start, not its end";
    EXPECT_EQ(starsLit(*world.runtime), 3);
}

// The digit keys play the effect for their count again, as the effect player
// does; they change neither the level's best nor the gems.
TEST_F(StarRevealTest, DigitKeysReplayTheEffectForTheirCount) {
    playLevelOne(0);
    closeTheScreensOver();
    watchReveal();
    ASSERT_EQ(starsLit(*world.runtime), 3);

    pressKey(Key::Digit1);
    EXPECT_EQ(world.store().getInt("Stars"), 1);
    watchReveal();
    EXPECT_EQ(starsLit(*world.runtime), 1);
    EXPECT_EQ(world.runtime->findAllWithTag("Effects").size(), 2u) << "one row and its burst; the old ones are gone";

    pressKey(Key::Digit2);
    watchReveal();
    EXPECT_EQ(starsLit(*world.runtime), 2);
    EXPECT_EQ(world.store().getInt("BestStars01"), 3);
    EXPECT_EQ(world.store().getInt("GEM"), 3);
}

// No reveal during play: the star count a level stored before plays only on
// the next level's complete panel.
TEST_F(StarRevealTest, NoStarsShowWhileALevelIsPlayed) {
    world.store().setInt("Stars", 3);
    world.loadLevel(1);
    world.frames(100);
    EXPECT_EQ(starsLit(*world.runtime), -1);
    EXPECT_EQ(world.runtime->clock().timeScale(), 1.f);
}

TEST(KeptStarsTest, HitsAndContinuesGiveTheStarsOfTheCoins) {
    const float hit = CarController::kHit;
    const struct Case {
        const char* what;
        float health;
        int stars;
    } cases[] = {{"no hit", 1.f, 3},
                 {"one hit", 1.f - hit, 2},
                 {"two hits", 1.f - hit - hit, 1},
                 {"three hits and a continue", 1.f - hit - hit - hit + hit, 1},
                 {"hits on an empty meter, then a continue", 1.f - 5 * hit + hit, 1}};
    for (const Case& c : cases) EXPECT_EQ(keptStars(c.health), c.stars) << c.what;
}

TEST(BestStarsTest, ABestIsOnlyRaisedAndTheGemsAreTheirSum) {
    SettingsStore store;
    const struct Step {
        int level, stars;
        bool raised;
        int best, gems;
    } steps[] = {{1, 2, true, 2, 2},  {1, 1, false, 2, 2}, {1, 3, true, 3, 3},
                 {4, 1, true, 1, 4},  {4, 1, false, 1, 4}, {10, 3, true, 3, 7},
                 {11, 3, false, 0, 7}, {2, 0, false, 0, 7}, {2, 4, false, 0, 7}};
    for (const Step& s : steps) {
        SCOPED_TRACE("level " + std::to_string(s.level) + ", " + std::to_string(s.stars) + " stars");
        EXPECT_EQ(recordStars(store, s.level, s.stars), s.raised);
        EXPECT_EQ(bestStars(store, s.level), s.best);
        EXPECT_EQ(store.getInt("GEM"), s.gems);
    }
    // A damaged value counts for nothing and is beaten by any win.
    store.setInt("BestStars05", 9);
    EXPECT_EQ(bestStars(store, 5), 0);
    EXPECT_EQ(bestStarsTotal(store), 7);
    EXPECT_TRUE(recordStars(store, 5, 1));
    EXPECT_EQ(store.getInt("GEM"), 8);
}

}  // namespace
