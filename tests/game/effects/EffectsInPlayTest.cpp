// The effects on a real car of level 1 driven by the keys: tyre smoke and
// skid marks, sparks at a hit, and the celebration of each park.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/RigidBody.hpp"
#include "engine/view/EffectField.hpp"
#include "engine/view/GraphicsQuality.hpp"
#include "game/core/LevelState.hpp"
#include "game/effects/HitSparks.hpp"
#include "game/effects/ParkCelebration.hpp"
#include "game/effects/TyreEffects.hpp"
#include "game/hud/ParkFanfare.hpp"
#include "support/GameWorld.hpp"

namespace quendrel {
namespace {

// Runs a game world and checks which effects a car leaves behind. Each test loads a level, lets
// two frames pass, then drives with the keys, starts the cars in their bays or calls a burst
// directly. Results come from EffectField, whose running totals of particles and skid segments
// number its slots. A test notes a total before an event and looks only at what was added after
// it. Launch and stop runs share launchAndStop, and particles are sorted by kind in looksIn.
struct Looks {
    int smoke = 0, sparks = 0, confetti = 0, flashes = 0;
};

// Counts the particles emitted from number `from` up to now, by look. Emission numbers keep
// growing while the slots are reused, so number i is read from slot i % kMaxParticles. The counts
// hold only while no more than kMaxParticles were emitted since `from`, because older ones have
// been overwritten by then.
Looks looksIn(const EffectField& field, std::uint64_t from = 0) {
    Looks l;
    for (std::uint64_t i = from; i < field.particlesEmitted(); ++i) {
        switch (field.particleSlots()[i % EffectField::kMaxParticles].spawn.look) {
            case ParticleLook::Smoke: ++l.smoke; break;
            case ParticleLook::Spark: ++l.sparks; break;
            case ParticleLook::Confetti: ++l.confetti; break;
            case ParticleLook::Flash: ++l.flashes; break;
        }
    }
    return l;
}

// What one launch and stop left behind. marksWhileDriving is the field's total when the pedal is
// let go, so it is also the number of the first mark the stop lays.
struct Drive {
    std::uint64_t launchPuffs = 0, marksWhileDriving = 0, stopMarks = 0, stopPuffs = 0;
    Vec3 brakedAt{0.f}, stoppedAt{0.f};
    // Stays false if the effect field or the body is missing, or the car is still rolling when the
    // frame limit runs out.
    bool ok = false;
};

// Pulls away hard, drives to 5 m/s and lets go of the pedal: the hold brake
// stops the car. Each frame lasts as long as frameSeconds(i) says.
Drive launchAndStop(GameWorld& world, bool high, const std::function<double(int)>& frameSeconds = {}) {
    Drive d;
    world.loadLevel(1);
    world.frames(2);
    GraphicsQuality::of(*world.runtime).setHigh(high);
    EffectField* field = world.runtime->findComponent<EffectField>();
    RigidBody* body = world.car(0)->get<RigidBody>();
    if (!field || !body) return d;
    // Counts on through all three waits, so a varying frame pattern carries on from one wait to
    // the next instead of starting over.
    int frame = 0;
    // Steps one frame at a time until done() holds, for at most 1200 frames. It returns the same
    // way in both cases, which is why the end speed is tested again for d.ok.
    auto until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 1200 && !done(); ++i)
            world.frames(1, frameSeconds ? frameSeconds(frame++) : world.frameTime);
    };
    auto speed = [&] { return glm::length(body->velocity()); };
    world.input().keyDown(Key::W);
    until([&] { return speed() > 3.f; });
    d.launchPuffs = field->particlesEmitted();
    until([&] { return speed() > 5.f; });
    d.marksWhileDriving = field->skidsLaid();
    d.brakedAt = world.car(0)->position();
    // Taken before the key is released, so that smoke from the launch is not counted as smoke from
    // the stop.
    const std::uint64_t puffs = field->particlesEmitted();
    world.input().keyUp(Key::W);
    until([&] { return speed() < 0.05f; });
    d.stoppedAt = world.car(0)->position();
    d.stopMarks = field->skidsLaid() - d.marksWhileDriving;
    d.stopPuffs = field->particlesEmitted() - puffs;
    d.ok = speed() < 0.05f;
    return d;
}

TEST(EffectsInPlayTest, AHardStartSmokesAndAHardStopMarksAtEveryFrameTime) {
    const double jitter[] = {1.0 / 90.0, 1.0 / 40.0, 1.0 / 70.0, 1.0 / 55.0, 1.0 / 120.0};
    // The -1 is no frame time but selects the jittered run, which cycles through the five lengths
    // above: frame 7 lasts jitter[2], 1/70 s.
    for (double frame : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 120.0, -1.0}) {
        SCOPED_TRACE(frame > 0 ? "frame " + std::to_string(frame) : std::string("jittered frames"));
        GameWorld world;
        if (frame > 0) world.frameTime = frame;
        const Drive d = frame > 0 ? launchAndStop(world, true)
                                  : launchAndStop(world, true, [&](int i) { return jitter[i % 5]; });
        ASSERT_TRUE(d.ok) << "the car stops";
        EXPECT_GT(d.launchPuffs, 8u) << "pulling away from a standstill smokes";
        EXPECT_EQ(d.marksWhileDriving, 0u) << "driving on leaves no marks";
        EXPECT_GT(d.stopMarks, 8u) << "the locked stop marks the road";
        EXPECT_GT(d.stopPuffs, 8u) << "and smokes";
        // The marks lie on the stretch the car skidded over, nowhere else.
        EffectField* field = world.runtime->findComponent<EffectField>();
        // The direction from the braking point to the stopping point. It needs the two to differ,
        // which they do once the car has slowed from over 5 m/s to a standstill.
        const Vec3 way = glm::normalize(d.stoppedAt - d.brakedAt);
        const float skidded = glm::length(d.stoppedAt - d.brakedAt);
        for (std::uint64_t i = d.marksWhileDriving; i < field->skidsLaid(); ++i) {
            const SkidSegment& s = field->skidSlots()[i % EffectField::kMaxSkidSegments];
            // The middle of the mark, measured along the stop from the braking point. With a skid
            // of 2 m, values between -2.5 and 3.5 pass.
            const float along = glm::dot((s.from + s.to) * 0.5f - d.brakedAt, way);
            EXPECT_GT(along, -2.5f);
            EXPECT_LT(along, skidded + 1.5f);
            EXPECT_LT(std::abs(s.from.y), 0.1f) << "on the ground";
        }
    }
}

TEST(EffectsInPlayTest, OnLowGraphicsTheTyresLeaveNothing) {
    GameWorld world;
    const Drive d = launchAndStop(world, false);
    ASSERT_TRUE(d.ok);
    EffectField* field = world.runtime->findComponent<EffectField>();
    EXPECT_EQ(field->particlesEmitted(), 0u);
    EXPECT_EQ(field->skidsLaid(), 0u);
}

// Calls burst directly with no frame in between, so the particles added since `from` are that
// burst's alone.
TEST(EffectsInPlayTest, SparksGrowInNumberAndSpeedWithTheHitsStrength) {
    GameWorld world;
    world.loadLevel(1);
    world.frames(2);
    EffectField* field = world.runtime->findComponent<EffectField>();
    HitSparks* sparks = world.car(0)->get<HitSparks>();
    ASSERT_NE(sparks, nullptr);
    int last = -1;
    // Starting from 0 with a strict comparison means that even a hit of strength 0 must throw at
    // least one moving spark.
    float lastFastest = 0.f;
    for (float strength : {0.f, 0.3f, 0.6f, 1.f}) {
        const std::uint64_t from = field->particlesEmitted();
        sparks->burst({0.f, 0.5f, 0.f}, {1.f, 0.f, 0.f}, strength);
        const int count = looksIn(*field, from).sparks;
        float fastest = 0.f;
        for (std::uint64_t i = from; i < field->particlesEmitted(); ++i)
            fastest = std::max(fastest, glm::length(field->particleSlots()[i].spawn.velocity));
        EXPECT_EQ(count, HitSparks::sparksFor(strength));
        EXPECT_GT(count, last) << "strength " << strength;
        EXPECT_GT(fastest, lastFastest);
        last = count;
        lastFastest = fastest;
    }
    EXPECT_LT(HitSparks::strengthOf(0.5f), HitSparks::strengthOf(3.f));
    // Strength tops out at 1, so a hit this hard already gives the largest burst.
    EXPECT_EQ(HitSparks::strengthOf(20.f), 1.f);
}

// Backing into the wall behind the start: sparks fly where the car meets it.
TEST(EffectsInPlayTest, AHitThrowsSparksAtThePointOfContact) {
    GameWorld world;
    world.loadLevel(1);
    world.frames(2);
    EffectField* field = world.runtime->findComponent<EffectField>();
    world.input().keyDown(Key::DownArrow);
    // Lost health is the sign that the car has hit something; the wait gives up after 400 frames.
    world.framesUntil([&] { return CarController::healthValue(*world.runtime) < 1.f; }, 400);
    ASSERT_LT(CarController::healthValue(*world.runtime), 1.f) << "the car reaches the wall";
    world.frames(1);
    const Looks l = looksIn(*field);
    EXPECT_GE(l.sparks, HitSparks::sparksFor(0.f));
    const Vec3 car = world.car(0)->position();
    for (std::uint64_t i = 0; i < field->particlesEmitted(); ++i) {
        const ParticleSpawn& p = field->particleSlots()[i].spawn;
        if (p.look != ParticleLook::Spark) continue;
        EXPECT_LT(glm::length(p.position - car), 3.5f) << "at the car's edge";
        // The dot product with the forward direction is negative behind the car, so each spark
        // must start more than 1.5 m behind the car's position.
        EXPECT_LT(glm::dot(p.position - car, world.car(0)->forward()), -1.5f) << "at its tail, which it backed in";
    }
}

// Each park flashes its bay and sends up confetti over it; the last car's is bigger.
TEST(EffectsInPlayTest, EachParkIsCelebratedOverItsBayAndTheLastBiggest) {
    for (bool high : {true, false}) {
        SCOPED_TRACE(high ? "High" : "Low");
        GameWorld world;
        world.loadLevel(1, GameWorld::carsInTheirBays);
        world.frames(2);
        GraphicsQuality::of(*world.runtime).setHigh(high);
        EffectField* field = world.runtime->findComponent<EffectField>();
        ASSERT_NE(field, nullptr);
        LevelState& level = LevelState::of(*world.runtime);
        // Start of the window for the next park. It moves up after each park on High, so confetti
        // from an earlier car is not counted again.
        std::uint64_t from = field->particlesEmitted();
        for (int k = 0; k < 3; ++k) {
            // framesUntil gives the number of frames it ran, so reaching the limit of 1500 means
            // the car never parked.
            ASSERT_LT(world.framesUntil([&] { return level.carsParked > k; }, 1500), 1500) << "car " << k << " parks";
            world.frames(1);
            const Looks l = looksIn(*field, from);
            if (!high) {
                // Checks the total since the level was loaded, so on Low no particle at all may
                // have appeared, whatever its look.
                EXPECT_EQ(field->particlesEmitted(), 0u);
                continue;
            }
            const bool last = k == 2;
            EXPECT_EQ(l.confetti, last ? ParkCelebration::kLevelConfetti : ParkCelebration::kParkConfetti);
            EXPECT_GE(l.flashes, 1);
            // The flash lies on the car's own bay.
            const Vec3 bay = world.bay(k)->position();
            for (std::uint64_t i = from; i < field->particlesEmitted(); ++i) {
                const ParticleSpawn& p = field->particleSlots()[i % EffectField::kMaxParticles].spawn;
                if (p.look == ParticleLook::Flash) {
                    // The bay's height is replaced by 0 because the flash is expected at ground
                    // level under the bay's position.
                    EXPECT_LT(glm::length(p.position - Vec3{bay.x, 0.f, bay.z}), 0.01f);
                }
            }
            from = field->particlesEmitted();
        }
    }
}

}  // namespace
}  // namespace quendrel

namespace quendrel {
namespace {

// The multi-car drivers' parks reach the fanfare too: level 1's sequencer and
// level 2's pair checker, each car started in its own bay.
TEST(EffectsInPlayTest, TheMultiCarDriversParksChimeAndCelebrate) {
    for (int n : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(n));
        GameWorld world;
        world.loadLevel(n, [](content::LevelLayout& l) {
            // Car k takes the pose of bay k and loses its route, so the layout needs at least as
            // many bays as cars.
            for (std::size_t k = 0; k < l.cars.size(); ++k) {
                l.cars[k].start = l.bays[k].pose;
                l.cars[k].route.clear();
            }
        });
        world.frames(2);
        EffectField* field = world.runtime->findComponent<EffectField>();
        ParkFanfare* fanfare = world.runtime->findComponents<ParkFanfare>().front();
        LevelState& level = LevelState::of(*world.runtime);
        // Waits for exactly one parked car, since the confetti below is counted from the level's
        // start and must come from a single park.
        ASSERT_LT(world.framesUntil([&] { return level.carsParked == 1; }, 1200), 1200) << "the first car parks";
        world.frames(1);
        EXPECT_TRUE(fanfare->parkSound->isPlaying());
        EXPECT_EQ(looksIn(*field).confetti, ParkCelebration::kParkConfetti);
        // Taken from the game manager, so the same test serves levels with different numbers of
        // cars.
        const int cars = static_cast<int>(GameManager::Instance(*world.runtime)->playerCar.size());
        ASSERT_LT(world.framesUntil([&] { return level.carsParked == cars; }, 3000), 3000) << "every car parks";
        world.frames(1);
        EXPECT_TRUE(level.lastParkEndsLevel);
        EXPECT_TRUE(fanfare->levelSound->isPlaying()) << "the level's last car";
    }
}

}  // namespace
}  // namespace quendrel

namespace quendrel {
namespace {

// Full lock at speed scrubs the tyres into marks; full lock at parking pace does not.
TEST(EffectsInPlayTest, AHardTurnMarksTheRoadAndAParkingTurnDoesNot) {
    // One speed on each side of the 5 m/s that picks the expectation below: 7 must leave more than
    // 8 marks, 2.5 none.
    for (float speed : {7.f, 2.5f}) {
        SCOPED_TRACE("turning at " + std::to_string(speed) + " m/s");
        GameWorld world;
        world.loadLevel(1);
        world.frames(2);
        EffectField* field = world.runtime->findComponent<EffectField>();
        RigidBody* body = world.car(0)->get<RigidBody>();
        world.input().keyDown(Key::W);
        world.framesUntil([&] { return glm::length(body->velocity()) > speed; }, 600);
        // Marks laid while getting up to speed are left out by counting from here.
        const std::uint64_t before = field->skidsLaid();
        world.input().keyDown(Key::D);
        // W is still held, so the car turns under power for these 45 frames.
        world.frames(45);
        const std::uint64_t marks = field->skidsLaid() - before;
        if (speed > 5.f) {
            EXPECT_GT(marks, 8u);
        } else {
            EXPECT_EQ(marks, 0u);
        }
    }
}

}  // namespace
}  // namespace quendrel
