// Where a car stands decides whether it is parked, and the same way under every
// driver: only a car standing inside its bay (both bumpers in the bay's own end
// zones, straight enough, its sides within the lines) and still is taken. The
// level's lot is built by the level builder from an edited layout, a row of
// bays 3 m apart, with car 0 starting where each row puts it. Played at the
// program's own 1/60 s a frame.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <nlohmann/json.hpp>

#include "content/GameplayScene.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;
using content::GroundPose;
using content::LevelDriver;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// The row of bays: bay i at x = kRowX + 3 i, z = kRowZ, facing +z, 2.8 x 5.4.
constexpr float kRowX = -4.5f;
constexpr float kRowZ = 8.f;
constexpr float kWidth = 2.8f;
constexpr float kLength = 5.4f;

struct Driver {
    const char* name;
    LevelDriver driver;
    int level;  // 1: three cars, 3: four
};

const Driver kDrivers[] = {
    {"bays", LevelDriver::Bays, 3},
    {"sequencer", LevelDriver::Sequencer, 1},
    {"three-car checker", LevelDriver::ThreeCarChecker, 1},
    {"four-car checker", LevelDriver::FourCarChecker, 3},
};

struct Pose {
    const char* name;
    GroundPose start;
    float rolling = 0.f;    // held along +z, m/s
    bool neighbourTaken = false;  // bay 1 already has a car parked in it (bay detectors)
    bool parks;
};

const float kBay0 = kRowX, kBay1 = kRowX + 3.f;
const Pose kPoses[] = {
    {"straight in its bay", {kBay0, kRowZ, 0.f}, 0.f, false, true},
    {"sideways across two bays' mouths", {(kBay0 + kBay1) * 0.5f, kRowZ - kLength * 0.5f, 90.f}, 0.f, false, false},
    {"three quarters outside", {kBay0, kRowZ - 3.75f, 0.f}, 0.f, false, false},
    {"20 degrees crooked", {kBay0, kRowZ, 20.f}, 0.f, false, false},
    {"0.3 m over a side line", {kBay0 + kWidth * 0.5f + 0.3f - 0.9f, kRowZ, 0.f}, 0.f, false, false},
    {"in a neighbour's bay", {kBay1, kRowZ, 0.f}, 0.f, true, false},
    {"rolling through at 2 m/s", {kBay0, kRowZ - 5.f, 0.f}, 2.f, false, false},
};

void layOut(content::LevelLayout& l, LevelDriver driver, GroundPose carZero) {
    l.driver = driver;
    l.obstacles.clear();
    l.traffic.clear();
    const int cars = static_cast<int>(l.cars.size());
    l.bays.clear();
    for (int i = 0; i < cars; ++i) {
        content::BayLayout bay;
        bay.pose = {kRowX + 3.f * static_cast<float>(i), kRowZ, 0.f};
        bay.width = kWidth;
        bay.length = kLength;
        l.bays.push_back(bay);
    }
    for (int k = 0; k < cars; ++k) {
        l.cars[static_cast<std::size_t>(k)].start = {-9.f + 6.f * static_cast<float>(k), -14.f, 0.f};
        l.cars[static_cast<std::size_t>(k)].route.clear();
    }
    l.cars[0].start = carZero;
}

// Car 0 is taken as parked: counted by the bay detectors, a sequencer bar full,
// frozen by a driver, or the banner up.
bool parked(GameWorld& w) {
    General& hub = w.hub();
    for (const Ref<Image>* bar : {&hub.parkingOneBar, &hub.parkingTwoBar, &hub.parkingThreeBar})
        if (*bar && (*bar)->fillAmount() >= 1.f) return true;
    const RigidBody* body = w.car(0)->get<RigidBody>();
    return GameplayScript::ParkedCounter(*w.runtime) > 0 || body->constraints() == RigidBody::FreezeAll ||
           GameWorld::shown(hub.carParkedImage);
}

TEST(BayPosesTest, OnlyACarStandingStillInsideItsOwnBayParksUnderEveryDriver) {
    Log::setEcho(false);  // the sequencer writes a line every frame
    for (const Driver& d : kDrivers) {
        for (const Pose& p : kPoses) {
            SCOPED_TRACE(testing::Message() << d.name << ", " << p.name);
            GameWorld w;
            w.loadLevel(d.level, [&](content::LevelLayout& l) {
                if (l.level == d.level) layOut(l, d.driver, p.start);
            });
            if (p.neighbourTaken && d.driver == LevelDriver::Bays) w.bayVolume(1)->setEnabled(false);
            RigidBody* body = w.car(0)->get<RigidBody>();
            bool taken = false;
            // Long enough for the slowest rule: the bay detectors' 101 steps of
            // 0.02 s, the sequencer's 2 s bar.
            for (int i = 0; i < 270 && !taken; ++i) {
                if (p.rolling > 0.f) body->setVelocity({0.f, 0.f, p.rolling});
                w.runtime->runFrames(1, kFrame);
                taken = parked(w);
            }
            EXPECT_EQ(taken, p.parks);
            if (p.rolling > 0.f) {
                EXPECT_GT(w.car(0)->position().z, kRowZ + 2.f) << "it went through";
            }
        }
    }
}

// The hint line under the bar, when it is shown.
std::string hintShown(GameWorld& w) {
    std::function<SceneObject*(SceneObject*, const std::string&)> under = [&](SceneObject* o, const std::string& name) {
        if (!o || o->name() == name) return o;
        for (SceneObject* c : o->children())
            if (SceneObject* found = under(c, name)) return found;
        return static_cast<SceneObject*>(nullptr);
    };
    SceneObject* canvas = w.runtime->findByName("Canvas");
    SceneObject* group = under(canvas, "ParkingHint");
    SceneObject* words = under(canvas, "ParkingHintText");
    if (!group || !group->activeInHierarchy() || !words) return "";
    return words->get<Text>()->text;
}

// A car refused by any driver is told what is off, from that driver's own
// check; a lined-up one is told to hold still.
TEST(BayPosesTest, TheHintLineSaysWhatEachDriverFindsOff) {
    Log::setEcho(false);
    struct Row {
        const char* name;
        GroundPose start;
        const char* hint;
        bool multiCarOnly;
    } rows[] = {
        {"straight in its bay", {kBay0, kRowZ, 0.f}, "Hold still", false},
        {"20 degrees crooked", {kBay0, kRowZ, 20.f}, "Straighten up: nose left", false},
        {"0.3 m over the right side line", {kBay0 + kWidth * 0.5f + 0.3f - 0.9f, kRowZ, 0.f}, "Move left", false},
        {"short of its bay", {kBay0, kRowZ - 1.2f, 0.f}, "Drive forward a little", false},
        {"in a neighbour's bay", {kBay1, kRowZ, 0.f}, "Not this car's bay", true},
    };
    for (const Driver& d : kDrivers) {
        for (const Row& r : rows) {
            if (r.multiCarOnly && d.driver == LevelDriver::Bays) continue;  // any free bay is the car's own
            SCOPED_TRACE(testing::Message() << d.name << ", " << r.name);
            GameWorld w;
            w.loadLevel(d.level, [&](content::LevelLayout& l) {
                if (l.level == d.level) layOut(l, d.driver, r.start);
            });
            w.runtime->runFrames(10, kFrame);
            EXPECT_EQ(hintShown(w), r.hint);
        }
    }
}

// The same car in a level file, as a player's --level-file would give it: level
// 10's lot with car 0 standing sideways across the mouths of bays 0 and 1 (each
// of its rays reaches a marker of another bay, and it touches bay 1's volume) is
// never parked; standing in bay 0 it is.
TEST(BayPosesTest, ALevelFileCarAcrossTwoBaysMouthsIsNotParkedButInABayItIs) {
    struct Row {
        const char* name;
        float x, z, heading;
        bool parks;
    } rows[] = {
        {"across the mouths of bays 0 and 1", -2.4f, 3.3f, 90.f, false},
        {"in bay 0", -3.6f, 6.f, 180.f, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GameWorld w;
        nlohmann::json level;
        std::ifstream(content::levelFile(10)) >> level;
        level["cars"][0]["position"] = {r.x, r.z};
        level["cars"][0]["heading"] = r.heading;
        level["cars"][0].erase("route");
        const std::filesystem::path file = w.dir.path() / "my-lot.json";
        std::ofstream(file) << level.dump(1);

        w.store().setInt("LevelNumber", 10);
        w.store().setInt("Tutorial", 1);
        w.runtime->scenes().add(1, "gameplay", [file](SceneBuild& build) {
            content::buildGameplayScene(build, content::levelFilesWith(file, 10));
        });
        w.runtime->loadScene(1);
        ASSERT_NE(w.car(0), nullptr);
        int frames = 0;
        while (frames < 200 && GameplayScript::ParkedCounter(*w.runtime) == 0) {
            w.runtime->runFrames(1, kFrame);
            ++frames;
        }
        EXPECT_EQ(GameplayScript::ParkedCounter(*w.runtime), r.parks ? 1 : 0);
        EXPECT_EQ(GameWorld::shown(w.hub().carParkedImage), r.parks);
    }
}

}  // namespace
