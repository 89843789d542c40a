// The parking sensors on the real physics of a level: gaps to what stands
// before a bumper, the beeps and the steady tone, the haptic ticks, the switch.
#include <gtest/gtest.h>

#include <map>

#include "game/assists/AssistsWorld.hpp"
#include "engine/audio/SensorClips.hpp"
#include "game/parking/BayLineUp.hpp"

using namespace quendrel;
using quendrel::content::ObstacleKind;

namespace {

TEST(ParkingSensorsTest, GapToWhatStandsBeforeABumperOnTheRealPhysics) {
    struct Case {
        const char* name;
        AssistsWorld::Obstacle obstacle;
        bool front;  // which end should see it
    } cases[] = {
        {"wall 1.2 m ahead", {ObstacleKind::Wall, 1.2f, 1.f}, true},
        {"wall 0.8 m ahead", {ObstacleKind::Wall, 0.8f, 1.f}, true},
        {"wall 0.25 m ahead", {ObstacleKind::Wall, 0.25f, 1.f}, true},
        {"wall 0.6 m behind", {ObstacleKind::Wall, 0.6f, -1.f}, false},
        {"wall 1.4 m behind", {ObstacleKind::Wall, 1.4f, -1.f}, false},
        {"cone 0.5 m ahead", {ObstacleKind::Cone, 0.5f, 1.f}, true},
        {"kerb 0.7 m behind, below the body line", {ObstacleKind::Kerb, 0.7f, -1.f}, false},
        {"parked car 0.9 m ahead", {ObstacleKind::ParkedCar, 0.9f, 1.f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssistsWorld world;
        world.start(c.obstacle);
        const float end = c.front ? 1.f : -1.f;
        // The car settles a little on its springs: measure from where it stands.
        const float faceZ = AssistsWorld::kCarZ + end * (AssistsWorld::kBumper + c.obstacle.gap);
        const float expected = world.gapTo(faceZ, end);
        EXPECT_NEAR(expected, c.obstacle.gap, 0.05f) << "the car stands where it was put";
        const CarGaps& gaps = world.sensors().gaps();
        const EndGaps& seen = c.front ? gaps.front : gaps.rear;
        const EndGaps& other = c.front ? gaps.rear : gaps.front;
        ASSERT_TRUE(seen.nearest) << "nothing seen";
        EXPECT_NEAR(*seen.nearest, expected, 0.03f);
        ASSERT_TRUE(seen.sectors[1]);
        EXPECT_NEAR(*seen.sectors[1], expected, 0.03f) << "the middle ray";
        EXPECT_FALSE(other.nearest) << "the other end has open ground";
    }
}

// The bay before the first car is a trigger volume with trigger markers: the
// sensors pass through them, and through the car itself.
TEST(ParkingSensorsTest, BaysAndTheCarItselfAreNoObstacles) {
    AssistsWorld world;
    world.loadLevel(1, [](content::LevelLayout& layout) {
        if (layout.level != 1) return;
        // The front bumper 0.2 short of the bay's back marker (its outer face is the
        // far end of a marker from the bay's centre), which lies outside the bay's volume.
        const BayGeometry bay;
        const float markerEnd = bay.markerNear + bay.markerDepth;
        layout.cars[0].start = {layout.bays[0].pose.x, layout.bays[0].pose.z - markerEnd - 0.2f - 2.1f, 0.f};
    });
    world.frames(30);
    const CarGaps& gaps = world.sensors().gaps();
    EXPECT_FALSE(gaps.front.nearest) << *gaps.front.nearest;
    EXPECT_FALSE(gaps.rear.nearest) << *gaps.rear.nearest;
}

TEST(ParkingSensorsTest, BeepsQuickenAsTheGapClosesAndTurnSteadyUnderThirtyCentimetres) {
    struct Case {
        float gap;
        float interval;  // 0: the steady tone
    } cases[] = {{1.3f, 0.8f}, {1.0f, 0.55f}, {0.7f, 0.35f}, {0.45f, 0.2f}, {0.2f, 0.f}};
    int previous = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        AssistsWorld world;
        world.start(AssistsWorld::Obstacle{ObstacleKind::Wall, c.gap, 1.f});
        const int before = world.sensors().beepsPlayed();
        world.play(4.0);
        const int beeps = world.sensors().beepsPlayed() - before;
        if (c.interval > 0.f) {
            EXPECT_NEAR(beeps, 4.f / c.interval, 1.5f);
            EXPECT_GT(beeps, previous);
            EXPECT_FALSE(world.sensors().steadyTone());
        } else {
            EXPECT_EQ(beeps, 0);
            EXPECT_TRUE(world.sensors().steadyTone());
            ASSERT_NE(world.sensors().tone.get(), nullptr);
            EXPECT_EQ(world.sensors().tone->clip, SensorClips::steadyTone());
        }
        previous = beeps;
    }
}

// Beeps follow the end the car is heading for: the gas looks ahead, the brake behind.
TEST(ParkingSensorsTest, TheEndThatBeepsIsTheOneThePedalDrivesToward) {
    AssistsWorld world;
    world.start(AssistsWorld::Obstacle{ObstacleKind::Wall, 0.5f, -1.f});
    EXPECT_EQ(world.sensors().heading(), TravelDirection::Forward);
    EXPECT_EQ(world.sensors().step(), 0) << "nothing ahead";
    world.hold({Key::DownArrow});
    world.frames(1);
    world.hold({});
    world.frames(5);
    EXPECT_EQ(world.sensors().heading(), TravelDirection::Backward) << "the brake was the last pedal";
    EXPECT_EQ(world.sensors().step(), 4);
    const int before = world.sensors().beepsPlayed();
    world.frames(50);
    EXPECT_GE(world.sensors().beepsPlayed() - before, 4);
}

TEST(ParkingSensorsTest, EachStepCloserSendsOneHapticTick) {
    AssistsWorld world;
    world.start(AssistsWorld::Obstacle{ObstacleKind::Wall, 3.f, 1.f});
    SceneObject* wall = world.placed("Wall");
    ASSERT_NE(wall, nullptr);
    Haptics& haptics = Haptics::of(*world.runtime);
    const float bumper = world.car(0)->position().z + AssistsWorld::kBumper;
    const auto gapAt = [&](float gap) {
        wall->setPosition({AssistsWorld::kCarX, 0.f, bumper + gap + 0.2f});
        world.frames(3);
    };
    struct Move {
        float gap;
        int ticks;  // pulses sent by this move
    } moves[] = {
        {1.4f, 1}, {1.1f, 1}, {1.05f, 0}, {0.8f, 1}, {0.5f, 1}, {0.2f, 1},  // closing in, step by step
        {1.0f, 0},                                                          // backing off: quiet
        {0.4f, 1},                                                          // closer again: one tick
        {3.f, 0},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.gap);
        const int pulses = haptics.pulseCount();
        gapAt(m.gap);
        EXPECT_EQ(haptics.pulseCount() - pulses, m.ticks);
    }
    EXPECT_FLOAT_EQ(CarController::healthValue(*world.runtime), 1.f) << "no hit counted among the ticks";
}

// Moves its object toward -z by `perStep` at each physics step, as a game script would.
class Closer : public Cloneable<Closer> {
public:
    float perStep = 0.01f;
    void onPhysicsStep() override { object().setPosition(object().position() - Vec3{0.f, 0.f, perStep}); }
};

// A wall closes in on the car. However many frames fall between the steps, the sensors read
// the same gaps and take the same steps at each physics step, and what they
// report after a step is what fresh rays measure then.
TEST(ParkingSensorsTest, TheSameClearanceGivesTheSameStepAtAnyFrameRate) {
    struct Rate {
        const char* name;
        double frame;  // seconds a frame
    } rates[] = {{"one frame a step", 0.02}, {"60 Hz", 1.0 / 60.0}, {"144 Hz", 1.0 / 144.0}, {"30 Hz", 1.0 / 30.0}};
    struct Seen {
        int step;
        float gap;  // -1: nothing in range
    };
    std::map<long, Seen> reference;  // by physics step since the wall started
    for (const Rate& r : rates) {
        SCOPED_TRACE(r.name);
        AssistsWorld world;
        world.start(AssistsWorld::Obstacle{ObstacleKind::Wall, 1.6f, 1.f});
        SceneObject* wall = world.placed("Wall");
        ASSERT_NE(wall, nullptr);
        PhysicsWorld& physics = *world.runtime->system<PhysicsWorld>();
        const long start = physics.stepCount();
        wall->add<Closer>();  // 1.5 m over 150 steps: from 1.6 m to 0.1 m
        std::map<long, Seen> seen;
        long last = 0;
        while (last < 150) {
            world.runtime->runFrame(r.frame);
            const long now = physics.stepCount() - start;
            if (now == last) continue;
            last = now;
            const CarGaps& gaps = world.sensors().gaps();
            const CarGaps fresh = measureGaps(*world.car(0), world.car(0)->get<RigidBody>());
            ASSERT_EQ(gaps.front.nearest.has_value(), fresh.front.nearest.has_value()) << "step " << now;
            if (gaps.front.nearest) {
                EXPECT_FLOAT_EQ(*gaps.front.nearest, *fresh.front.nearest) << "step " << now;
            }
            seen[now] = {world.sensors().step(), gaps.front.nearest.value_or(-1.f)};
        }
        EXPECT_EQ(seen.rbegin()->second.step, kSteadyStep) << "the wall ends 0.1 m away";
        if (reference.empty()) {
            reference = seen;
            continue;
        }
        // At 30 Hz two steps may fall in one frame: compare the steps both runs saw after.
        int compared = 0;
        for (const auto& [step, s] : seen) {
            const auto ref = reference.find(step);
            if (ref == reference.end()) continue;
            EXPECT_EQ(s.step, ref->second.step) << "physics step " << step;
            EXPECT_FLOAT_EQ(s.gap, ref->second.gap) << "physics step " << step;
            ++compared;
        }
        EXPECT_GT(compared, 60);
    }
}

// The arcs lie on the ground just past the bumper they speak for, and go with
// the car when it moves.
TEST(ParkingSensorsTest, ArcsLieBeforeTheirBumperAndGoWithTheCar) {
    AssistsWorld world;
    world.start(AssistsWorld::Obstacle{ObstacleKind::Wall, 0.6f, 1.f});
    SceneObject& car = *world.car(0);
    const auto check = [&] {
        const Vec3 f = glm::normalize(Vec3{car.forward().x, 0.f, car.forward().z});
        const Vec3 r{f.z, 0.f, -f.x};
        const auto& pieces = world.sensors().arcPieces;
        ASSERT_EQ(pieces.size(), 6u * ParkingSensors::kArcPieces);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(i);
            const bool front = i < pieces.size() / 2;
            EXPECT_EQ(pieces[i]->activeSelf(), front) << "only the front arc has something to show";
            if (!front) continue;
            const Vec3 d = pieces[i]->position() - car.position();
            EXPECT_GT(glm::dot(d, f), AssistsWorld::kBumper);
            EXPECT_LT(glm::dot(d, f), AssistsWorld::kBumper + 0.6f);
            EXPECT_LT(std::fabs(glm::dot(d, r)), 0.95f);
            EXPECT_LT(pieces[i]->position().y, 0.1f) << "on the ground";
        }
    };
    check();
    const Vec3 before = world.sensors().arcPieces[4]->position();
    // Half a metre to the side: the wall still spans the bumper.
    car.setPosition(car.position() + Vec3{0.5f, 0.f, 0.f});
    world.frames(5);
    check();
    EXPECT_NEAR(world.sensors().arcPieces[4]->position().x - before.x, 0.5f, 0.05f);
}

TEST(ParkingSensorsTest, SwitchedOffTheyStaySilentAndDrawNothing) {
    AssistsWorld world;
    world.store().setInt("Sensors", 0);
    const int pulses = Haptics::of(*world.runtime).pulseCount();
    world.start(AssistsWorld::Obstacle{ObstacleKind::Wall, 0.2f, 1.f});
    EXPECT_EQ(world.sensors().beepsPlayed(), 0);
    EXPECT_FALSE(world.sensors().steadyTone());
    EXPECT_EQ(Haptics::of(*world.runtime).pulseCount(), pulses);
    for (const Ref<SceneObject>& piece : world.sensors().arcPieces) EXPECT_FALSE(piece->activeSelf());

    // Switched on in mid-level (the store is read every frame): the wall is heard at once.
    world.store().setInt("Sensors", 1);
    world.frames(2);
    EXPECT_TRUE(world.sensors().steadyTone());
    int shown = 0;
    for (const Ref<SceneObject>& piece : world.sensors().arcPieces) shown += piece->activeSelf();
    EXPECT_EQ(shown, 3 * ParkingSensors::kArcPieces) << "the front arc, all three sectors";
}

TEST(ParkingSensorsTest, PausedTheyFallSilent) {
    AssistsWorld world;
    world.start(AssistsWorld::Obstacle{ObstacleKind::Wall, 0.2f, 1.f});
    ASSERT_TRUE(world.sensors().steadyTone());
    world.duringFrame([&] { world.hub().PauseGameButton(); });
    world.frames(2);
    EXPECT_FALSE(world.sensors().steadyTone());
    world.duringFrame([&] { world.hub().ResumeGameButton(); });
    const int pulses = Haptics::of(*world.runtime).pulseCount();
    world.frames(2);
    EXPECT_TRUE(world.sensors().steadyTone());
    EXPECT_EQ(Haptics::of(*world.runtime).pulseCount(), pulses) << "the same gap ticks no second time";
}

}  // namespace
