// The car in play: pedals, steering, lights, engine pitch and hits.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/Collider.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

// Presses keys in a loaded level and reads back what the car does: wheel torques and angles,
// lights, sounds, haptic pulses and health. The first group of tests shares a fixture with level 1
// loaded; its hit tests either hand contacts straight to the car or let the physics produce them.
// The reverse flag and the health are reached through the runtime, not the car object, so tests
// set and read them there. The last group repeats the hit rule at several frame times, with a
// world of its own in each test.
class CarControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CarController::reverse(*world.runtime) = false;
        world.loadLevel(1);
        world.frames(1);
    }
    // Sets the state of all four arrow keys: those missing from the set are released, so hold({})
    // lets go of everything.
    void hold(std::set<Key> keys) {
        for (Key k : {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow})
            keys.count(k) ? world.input().keyDown(k) : world.input().keyUp(k);
    }
    CarController& car() { return world.controller(0); }
    std::vector<VehicleWheel*> wheels() {
        return {car().frontLeftWheel.get(), car().frontRightWheel.get(), car().rearLeftWheel.get(),
                car().rearRightWheel.get()};
    }
    void expectAllWheels(float motor, float brake) {
        for (VehicleWheel* w : wheels()) {
            EXPECT_FLOAT_EQ(w->motorTorque, motor);
            EXPECT_FLOAT_EQ(w->brakeTorque, brake);
        }
    }
    GameWorld world;
};

TEST_F(CarControllerTest, PedalsGiveTorquesAndTheReverseFlag) {
    struct Case {
        const char* name;
        std::set<Key> keys;
        float motor, brake;
        bool reverseAfterASecond;
    } cases[] = {
        {"gas", {Key::UpArrow}, 1200.f, 0.f, false},
        {"brake", {Key::DownArrow}, -1200.f, 0.f, true},
        {"gas wins over brake", {Key::UpArrow, Key::DownArrow}, 1200.f, 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hold({Key::UpArrow});  // a fresh start: the gas clears the reverse state
        world.frames(2);
        hold(c.keys);
        world.frames(2);
        expectAllWheels(c.motor, c.brake);
        world.play(1.0);
        EXPECT_EQ(CarController::reverse(*world.runtime), c.reverseAfterASecond);
    }
}

TEST_F(CarControllerTest, NoPedalBrakesHardAndKeepsTheLastMotorTorque) {
    hold({Key::DownArrow});
    world.frames(2);
    hold({});
    world.frames(2);
    // Letting go leaves the -1200 on the wheels and the 50000 brake holds against it, so a motor
    // torque other than 0 does not mean that a pedal is down.
    expectAllWheels(-1200.f, 50000.f);
}

TEST_F(CarControllerTest, ABrakeTapBeforeTheGasStillReversesAtTheEndOfItsSecond) {
    hold({Key::DownArrow});
    world.frames(5);
    hold({Key::UpArrow});
    world.frames(5);
    hold({});
    world.frames(20);
    // The second that began with the brake press is not up yet, so the flag is still clear. The
    // gas pressed meanwhile has not cancelled the wait, as the next check shows.
    EXPECT_FALSE(CarController::reverse(*world.runtime));
    world.play(0.6);  // one second after the brake went down
    EXPECT_TRUE(CarController::reverse(*world.runtime));
    hold({Key::DownArrow});
    world.frames(5);
    hold({});
    world.frames(60);
    EXPECT_TRUE(CarController::reverse(*world.runtime)) << "stays until the gas is held";
    hold({Key::UpArrow});
    world.frames(2);
    EXPECT_FALSE(CarController::reverse(*world.runtime));
}

TEST_F(CarControllerTest, ButtonsSteerTowardTheirTargetAtTwoHundredDegreesASecond) {
    struct Case {
        std::set<Key> keys;
        float target;
    } cases[] = {
        {{Key::RightArrow}, 35.f}, {{Key::LeftArrow}, -35.f}, {{Key::LeftArrow, Key::RightArrow}, 35.f}, {{}, 0.f}};
    // The rows run on from each other: going from 35 to -35 is 70 degrees, or 0.35 s at 200 a
    // second, and has to fit in the row's 32 frames.
    for (const Case& c : cases) {
        hold(c.keys);
        world.frames(1);
        world.frames(1);
        const float afterOne = car().frontLeftWheel->steerAngle;
        world.frames(30);
        EXPECT_FLOAT_EQ(car().frontLeftWheel->steerAngle, c.target);
        EXPECT_FLOAT_EQ(car().frontRightWheel->steerAngle, c.target);
        EXPECT_LE(std::fabs(afterOne), 35.f);
        // The steering pivot shows the wheel's angle.
        EXPECT_NEAR(car().flParent->localEulerDegrees().y, c.target, 1e-3f);
    }
}

TEST_F(CarControllerTest, TheScreensOfALevelEndFreezeTheControls) {
    for (const Ref<SceneObject>* screen : {&world.hub().successImage, &world.hub().crashedImage,
                                           &world.hub().beforeGameOverPanel, &world.hub().gameoverPanel}) {
        hold({});
        world.frames(2);
        (*screen)->setActive(true);
        hold({Key::UpArrow, Key::RightArrow});
        world.frames(3);
        // The motor torque is compared with the front left wheel's own, so its value is left open
        // as long as the four agree; the brake is what must be on.
        expectAllWheels(car().frontLeftWheel->motorTorque, 50000.f);
        EXPECT_FLOAT_EQ(car().frontLeftWheel->steerAngle, 0.f);
        (*screen)->setActive(false);
    }
}

TEST_F(CarControllerTest, LightsBeepAndEnginePitchFollowTheSpeed) {
    struct Case {
        bool reverse;
        float bodySpeed;  // backwards
        bool brakeLights, reverseLights, beep;
    } cases[] = {
        {false, 0.f, true, false, false},  // standing
        {true, 8.f, false, true, true},    // reversing fast
        {true, 3.f, false, false, false},  // reversing between 1.25 and 5: neither
        {false, 8.f, false, false, false},
    };
    RigidBody& body = *car().thisrb;
    AudioSource& beep = *car().reverseBeep;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reverse " << c.reverse << " speed " << c.bodySpeed);
        hold({Key::DownArrow});  // keeps the car rolling instead of the hold brake
        // Flag and velocity are written again before each frame, because the held brake pedal
        // would otherwise change the speed and, after its second, set the flag.
        for (int i = 0; i < 3; ++i) {
            CarController::reverse(*world.runtime) = c.reverse;
            body.setVelocity(-c.bodySpeed * world.car(0)->forward());
            world.frames(1);
        }
        EXPECT_EQ(car().brakeLight01->enabled(), c.brakeLights);
        EXPECT_EQ(car().brakeLight02->enabled(), c.brakeLights);
        EXPECT_EQ(car().revereLight01->enabled(), c.reverseLights);
        EXPECT_EQ(car().reverseLight02->enabled(), c.reverseLights);
        EXPECT_EQ(beep.isPlaying(), c.beep);
        EXPECT_FLOAT_EQ(car().engineSound->pitch(), 0.2f) << "no gas";
    }
    hold({Key::UpArrow});
    world.frames(30);
    EXPECT_TRUE(car().engineSound->isPlaying()) << "the engine loop runs from the start";
    // With the gas held the pitch rises with the speed: a speed of 4 gives 4 / 10 + 0.25 = 0.65.
    EXPECT_NEAR(car().engineSound->pitch(), car().currentSpeed / 10.f + 0.25f, 1e-5f);
    EXPECT_GT(car().currentSpeed, 0.f);
}

TEST_F(CarControllerTest, EachHitOnAnObstacleOrACarCostsAThird) {
    SceneObject& wall = world.runtime->createObject("wall");
    wall.setTag("Obstacle");
    BoxCollider& wallCollider = wall.add<BoxCollider>();
    // A second wall: a touch of the first one again so soon would be the same bump.
    SceneObject& otherWall = world.runtime->createObject("other wall");
    otherWall.setTag("Obstacle");
    BoxCollider& otherWallCollider = otherWall.add<BoxCollider>();
    SceneObject& marker = world.runtime->createObject("marker");
    marker.setTag("col1");
    BoxCollider& markerCollider = marker.add<BoxCollider>();
    Collider& otherCarBody = *world.car(1)->findChild("Body")->get<BoxCollider>();
    // Calls the car's contact handler directly with a hand-made contact. No frame runs in this
    // test, so the physics adds no hits of its own and no game time passes between touches.
    auto touch = [&](Collider& c) {
        Contact contact;
        contact.otherCollider = &c;
        contact.otherObject = &c.reportingObject();
        car().onContactStart(contact);
    };
    const int pulses = Haptics::of(*world.runtime).pulseCount();
    touch(markerCollider);
    EXPECT_FLOAT_EQ(CarController::healthValue(*world.runtime), 1.f) << "a bay marker costs nothing";
    touch(wallCollider);
    touch(otherCarBody);
    EXPECT_FLOAT_EQ(CarController::healthValue(*world.runtime), 1.f - 2.f * CarController::kHit);
    EXPECT_LT(world.hub().starsFG->fillAmount(), 1.f / 3.f);
    EXPECT_GT(world.hub().starsFG->fillAmount(), 0.f);
    touch(otherWallCollider);
    EXPECT_LT(CarController::healthValue(*world.runtime), 0.f) << "three single-precision thirds leave it just below 0";
    // The bar stops at empty although the health itself has gone slightly negative, so a check for
    // a health of exactly 0 would miss the third hit.
    EXPECT_FLOAT_EQ(world.hub().starsFG->fillAmount(), 0.f);
    EXPECT_EQ(Haptics::of(*world.runtime).pulseCount(), pulses + 3);
    EXPECT_TRUE(car().crashSound->isPlaying());
}

TEST_F(CarControllerTest, BackingIntoTheWallIsOneHitOnTheRealPhysics) {
    hold({Key::DownArrow});
    const int frames = world.framesUntil([&] { return CarController::healthValue(*world.runtime) < 1.f; }, 400);
    ASSERT_LT(frames, 400) << "the car reaches the wall behind it";
    // The pedal stays down here, so the car keeps pushing against the wall and still pays only
    // once.
    world.frames(30);
    EXPECT_FLOAT_EQ(CarController::healthValue(*world.runtime), 1.f - CarController::kHit)
        << "contact-start once per touch";
}

TEST_F(CarControllerTest, ACarTakenOutOfPlayLetsGoOfItsPedals) {
    hold({Key::UpArrow});
    world.frames(3);
    car().setEnabled(false);
    // Checked with no frame in between: switching the car off has to zero the motor and set the
    // brake at once, whereas letting go of the pedals keeps the last motor torque.
    expectAllWheels(0.f, 50000.f);
    const Vec3 before = world.car(0)->position();
    world.frames(100);
    EXPECT_LT(glm::distance(world.car(0)->position(), before), 1.f) << "it does not drive on by itself";
}

}  // namespace

// One bump, one hit, at every frame time: the car backs into the wall behind it
// for a moment, bounces off and touches it again; that costs one third. Two
// touches of the same wall a second apart are two hits.
namespace bumps {

struct FrameTimes {
    const char* name;
    double seconds;
    float jitter;  // +- this fraction of it, seeded
};

const FrameTimes kFrameTimes[] = {
    {"30fps", 1.0 / 30.0, 0.f}, {"60fps", 1.0 / 60.0, 0.f}, {"120fps", 1.0 / 120.0, 0.f}, {"jittered60fps", 1.0 / 60.0, 0.4f}};

// Hands out frame times and runs a world on them. The seed is fixed, so a jittered pace repeats
// the same sequence in each test; one object serves a whole test, and the sequence carries on from
// one run to the next.
class Clocked {
public:
    explicit Clocked(const FrameTimes& t) : t_(t), seed_(12345u) {}
    double next() {
        if (t_.jitter <= 0.f) return t_.seconds;
        // Unsigned arithmetic wraps at 32 bits, as the generator needs. The top 24 bits make unit
        // run from 0 to just under 1, so a jitter of 0.4 at 60 fps gives frames from 16.7 x 0.6 =
        // 10 ms to just under 23.3 ms.
        seed_ = seed_ * 1664525u + 1013904223u;
        const double unit = static_cast<double>(seed_ >> 8) / static_cast<double>(1u << 24);  // 0..1
        return t_.seconds * (1.0 + t_.jitter * (2.0 * unit - 1.0));
    }
    // Runs frames until `seconds` of game time have passed.
    void run(GameWorld& w, double seconds) {
        // Only whole frames are run, so the end can overshoot by up to one frame. Game time has to
        // advance, or the loop would not end.
        const double until = w.runtime->clock().gameTime() + seconds;
        while (w.runtime->clock().gameTime() < until) w.runtime->runFrame(next());
    }

private:
    FrameTimes t_;
    std::uint32_t seed_;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FrameTimes; failures then show the pace's name rather than raw bytes.
void PrintTo(const FrameTimes& t, std::ostream* out) { *out << t.name; }

class OneBumpTest : public ::testing::TestWithParam<FrameTimes> {};

TEST_P(OneBumpTest, ABounceOffTheWallAndBackIsOneHit) {
    GameWorld world;
    world.loadLevel(1);
    Clocked clock(GetParam());
    clock.run(world, 0.05);
    SceneObject& car = *world.car(0);
    // A wall 0.1 m behind the car's tail: held for a second, the reverse pushes,
    // bounces off and touches it again, several times.
    SceneObject& wall = world.runtime->createObject("test wall");
    wall.setTag("Obstacle");
    // The box is 0.4 deep, so its near face is 2.4 - 0.2 = 2.2 m behind the car's position. The
    // wall is not turned to match the car, so this counts on the car facing along z.
    wall.setPosition(car.position() - 2.4f * car.forward());
    wall.add<BoxCollider>(Vec3{6.f, 1.5f, 0.4f}, Vec3{0.f, 0.75f, 0.f});
    world.input().keyDown(Key::DownArrow);
    clock.run(world, 1.0);
    world.input().keyUp(Key::DownArrow);
    clock.run(world, 1.5);
    EXPECT_FLOAT_EQ(CarController::healthValue(*world.runtime), 1.f - CarController::kHit);
}

TEST_P(OneBumpTest, TwoTouchesOfTheSameWallASecondApartAreTwoHits) {
    GameWorld world;
    world.loadLevel(1);
    Clocked clock(GetParam());
    clock.run(world, 0.05);
    SceneObject& wall = world.runtime->createObject("test wall");
    wall.setTag("Obstacle");
    BoxCollider& box = wall.add<BoxCollider>();
    CarController& car = world.controller(0);
    Contact touch;
    touch.otherCollider = &box;
    touch.otherObject = &wall;
    car.onContactStart(touch);
    clock.run(world, 0.1);
    car.onContactEnd(touch);
    clock.run(world, 0.3);
    car.onContactStart(touch);  // bounced back onto it
    EXPECT_FLOAT_EQ(CarController::healthValue(*world.runtime), 1.f - CarController::kHit) << "the bounce is the same bump";
    car.onContactEnd(touch);
    clock.run(world, 1.0);
    // Touching again about 0.3 s after letting go was still the same bump; 1.0 s after, it is a
    // new one. The limit lies somewhere between, and this test does not pin it down further.
    car.onContactStart(touch);
    EXPECT_FLOAT_EQ(CarController::healthValue(*world.runtime), 1.f - 2.f * CarController::kHit) << "a second later: a new hit";
}

// Each test runs once per frame time. The names become part of the test names, so they have to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(FrameTimes, OneBumpTest, ::testing::ValuesIn(kFrameTimes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace bumps
