// Two games alive at once, as tests make them (the next game is built before the
// last one goes): each game's car reads its own pedals, its rays hit its own
// world's walls and bay markers, its pulses go to its own haptics, and its
// health, crash, coins and leaderboard scores are its own, whichever game was
// made last.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "engine/platform/services/Haptics.hpp"
#include "engine/ui/Text.hpp"
#include "game/assists/AssistsWorld.hpp"
#include "game/hud/General.hpp"
#include "game/hud/ShowMe.hpp"
#include "game/parking/ParkingManager.hpp"
#include "game/vehicle/CarController.hpp"

using namespace quendrel;
using quendrel::content::ObstacleKind;

namespace {

// Runs both games frame by frame, the older first, as a test that steps two games would.
void bothFrames(GameWorld& older, GameWorld& newer, int n) {
    for (int i = 0; i < n; ++i) {
        older.frames(1);
        newer.frames(1);
    }
}

TEST(TwoGamesAtOnceTest, EachCarDrivesOnlyOnItsOwnGamesGas) {
    for (int holder : {0, 1}) {
        SCOPED_TRACE(holder == 0 ? "the older game holds the gas" : "the newer game holds the gas");
        std::array<AssistsWorld, 2> games;
        for (AssistsWorld& g : games) g.start();
        const std::array<float, 2> startZ{games[0].car(0)->position().z, games[1].car(0)->position().z};
        games[static_cast<std::size_t>(holder)].hold({Key::UpArrow});
        bothFrames(games[0], games[1], 60);
        for (int k : {0, 1}) {
            const float moved = games[static_cast<std::size_t>(k)].car(0)->position().z - startZ[static_cast<std::size_t>(k)];
            if (k == holder) {
                EXPECT_GT(moved, 1.f) << "game " << k << "'s car did not go on its own gas";
            } else {
                EXPECT_NEAR(moved, 0.f, 0.05f) << "game " << k << "'s car went on the other game's gas";
            }
        }
    }
}

// A wall 0.8 m before the first car's front bumper in one game only: that game's
// sensors see it and tick its haptics; the other game's see open ground. Both
// games exist before either loads its level, so every frame of each runs while
// the other is alive.
TEST(TwoGamesAtOnceTest, EachCarsSensorsHitOnlyTheirOwnWorldsWalls) {
    constexpr float kGap = 0.8f;
    for (int walled : {0, 1}) {
        SCOPED_TRACE(walled == 0 ? "the wall in the older game" : "the wall in the newer game");
        std::array<AssistsWorld, 2> games;
        for (int k : {0, 1}) {
            std::optional<AssistsWorld::Obstacle> wall;
            if (k == walled) wall = AssistsWorld::Obstacle{ObstacleKind::Wall, kGap, 1.f};
            games[static_cast<std::size_t>(k)].start(wall);
        }
        bothFrames(games[0], games[1], 5);
        for (int k : {0, 1}) {
            AssistsWorld& g = games[static_cast<std::size_t>(k)];
            SCOPED_TRACE("game " + std::to_string(k));
            const int pulses = Haptics::of(*g.runtime).pulseCount();
            EXPECT_EQ(pulses, g.sensors().ticksSent()) << "each of its ticks reached its own haptics";
            EXPECT_EQ(pulses > 0, k == walled);
            const CarGaps& gaps = g.sensors().gaps();
            EXPECT_FALSE(gaps.rear.nearest);
            if (k == walled) {
                ASSERT_TRUE(gaps.front.nearest) << "its own wall not seen";
                EXPECT_NEAR(*gaps.front.nearest, kGap, 0.05f);
            } else {
                EXPECT_FALSE(gaps.front.nearest) << "saw the other world's wall at " << *gaps.front.nearest;
            }
        }
    }
}

// One game's first car starts in its bay; in the other the bays lie 20 m to the
// side, so no marker stands where the first game's car is. Only the parked car's
// bay detector finds markers ahead and behind.
TEST(TwoGamesAtOnceTest, EachBayDetectorFindsOnlyItsOwnWorldsMarkers) {
    for (int inBay : {0, 1}) {
        SCOPED_TRACE(inBay == 0 ? "the older game's car in its bay" : "the newer game's car in its bay");
        std::array<GameWorld, 2> games;
        for (int k : {0, 1}) {
            games[static_cast<std::size_t>(k)].loadLevel(1, [k, inBay](content::LevelLayout& layout) {
                if (k == inBay) return GameWorld::carsInTheirBays(layout);
                GameWorld::byBayDetectors(layout);
                for (content::BayLayout& bay : layout.bays) bay.pose.x += 20.f;
            });
        }
        bothFrames(games[0], games[1], 10);
        for (int k : {0, 1}) {
            ParkingManager& detector = games[static_cast<std::size_t>(k)].parking(0);
            const bool expected = k == inBay;
            EXPECT_EQ(detector.hit_ray, expected) << "game " << k << ", the ray ahead";
            EXPECT_EQ(detector.hit_ray2, expected) << "game " << k << ", the ray behind";
        }
    }
}

// "Show me" pressed in one game from outside any frame (as a test or a host
// calls a button): the autopilot takes that game's own car, never the car of
// the game made last.
TEST(TwoGamesAtOnceTest, ShowMeDrivesItsOwnGamesCar) {
    for (int pressed : {0, 1}) {
        SCOPED_TRACE(pressed == 0 ? "pressed in the older game" : "pressed in the newer game");
        std::array<GameWorld, 2> games;
        for (GameWorld& g : games) g.loadLevel(1);
        bothFrames(games[0], games[1], 5);
        GameWorld& in = games[static_cast<std::size_t>(pressed)];
        ShowMe* showMe = in.runtime->findComponent<ShowMe>();
        ASSERT_NE(showMe, nullptr);
        showMe->ShowMeButton();
        EXPECT_TRUE(showMe->driving());
        for (int k : {0, 1}) {
            SceneObject* car = games[static_cast<std::size_t>(k)].hub().activeCarController.get();
            ASSERT_NE(car, nullptr);
            EXPECT_EQ(car->get<CarController>()->drivenByAutopilot, k == pressed) << "game " << k << "'s car";
        }
    }
}

// The program's own frame time, for the tests below.
constexpr double kFrame = 1.0 / 60.0;

void playBoth(GameWorld& older, GameWorld& newer, int n) {
    for (int i = 0; i < n; ++i) {
        older.runtime->runFrame(kFrame);
        newer.runtime->runFrame(kFrame);
    }
}

// What a car's hit does to its game: a third off the health, shown on the meter.
void hit(GameWorld& game) {
    float& health = CarController::healthValue(*game.runtime);
    health -= CarController::kHit;
    game.hub().showHealth(health);
}

bool shownWithText(const Ref<SceneObject>& banner, const std::string& words) {
    if (!GameWorld::shown(banner)) return false;
    for (SceneObject* child : banner->children())
        if (const Text* text = child->get<Text>(); text && text->text == words) return true;
    return false;
}

// Three hits in one game: its meter is empty and "CRASHED!" shows there only;
// the other game's car drives on with a full meter.
TEST(TwoGamesAtOnceTest, OnlyTheGameWhoseMeterRanEmptyCrashes) {
    for (int crashed : {0, 1}) {
        SCOPED_TRACE(crashed == 0 ? "the older game crashes" : "the newer game crashes");
        std::array<GameWorld, 2> games;
        for (GameWorld& g : games) g.loadLevel(1);
        playBoth(games[0], games[1], 3);
        for (int i = 0; i < 3; ++i) hit(games[static_cast<std::size_t>(crashed)]);
        playBoth(games[0], games[1], 3);
        for (int k : {0, 1}) {
            SCOPED_TRACE("game " + std::to_string(k));
            GameWorld& g = games[static_cast<std::size_t>(k)];
            const bool own = k == crashed;
            EXPECT_EQ(shownWithText(g.hub().crashedImage, "CRASHED!"), own);
            EXPECT_EQ(General::beforeGameOver(*g.runtime), own);
            EXPECT_EQ(g.controller(0).enabled(), !own) << "only the crashed game's car stops";
            EXPECT_EQ(CarController::healthValue(*g.runtime) == 1.f, !own);
        }
    }
}

// Each game's win pays for its own health (1000, 667 or 333 coins) into its own
// store, and the new total goes to its own games services' leaderboard; a game
// that is not won gets no coins and no score.
TEST(TwoGamesAtOnceTest, EachGameEarnsAndPostsItsOwnCoins) {
    struct Case {
        const char* what;
        std::array<int, 2> hits;
        std::array<bool, 2> won;
    } cases[] = {
        {"a hit in the older game, both won", {1, 0}, {true, true}},
        {"a hit in the newer game, both won", {0, 1}, {true, true}},
        {"two hits in the newer game, both won", {0, 2}, {true, true}},
        {"only the older game won", {0, 0}, {true, false}},
        {"only the newer game won", {0, 0}, {false, true}},
    };
    constexpr int kPay[] = {1000, 667, 333};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<GameWorld, 2> games;
        for (GameWorld& g : games) {
            g.loadLevel(1);
            g.signIn();
        }
        playBoth(games[0], games[1], 2);
        for (int k : {0, 1})
            for (int i = 0; i < c.hits[static_cast<std::size_t>(k)]; ++i) hit(games[static_cast<std::size_t>(k)]);
        playBoth(games[0], games[1], 1);
        for (int k : {0, 1})
            if (c.won[static_cast<std::size_t>(k)]) games[static_cast<std::size_t>(k)].hub().finishLevel();
        playBoth(games[0], games[1], 30);  // the games services answer on each game's frame loop
        for (int k : {0, 1}) {
            SCOPED_TRACE("game " + std::to_string(k));
            GameWorld& g = games[static_cast<std::size_t>(k)];
            const std::size_t i = static_cast<std::size_t>(k);
            const int coins = c.won[i] ? kPay[c.hits[i]] : 0;
            EXPECT_EQ(g.store().getInt("TotalCoins"), coins);
            const auto scores = g.services().localGamesServices().scores("quendrel.coins");
            if (c.won[i]) {
                ASSERT_EQ(scores.size(), 1u) << "its own win's score, and only that";
                EXPECT_EQ(scores.front().score, coins);
            } else {
                EXPECT_TRUE(scores.empty()) << "the other game's score landed here: " << scores.front().score;
            }
        }
    }
}

}  // namespace
