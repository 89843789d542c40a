// The second driving component: pedals and brake button, steering by mode,
// pivots and wheel meshes, reverse indication, engine pitch and crash tags.
#include <gtest/gtest.h>

#include <set>
#include <span>

#include "engine/audio/ClipLibrary.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/physics/Contact.hpp"
#include "game/extras/ExtrasWorld.hpp"
#include "game/vehicle/VehicleController.hpp"

using namespace quendrel;

namespace {

// A steering-wheel control held at a fixed turn.
struct HeldWheel : Cloneable<HeldWheel, TouchControl> {
    // The test writes it between frames and axis hands it out as "Horizontal"; any other axis name
    // reads 0. Touch updates and resets are empty, so the turn stays until the test changes it.
    float value = 0.f;
    HeldWheel() { name = "SteeringWheel"; }
    float axis(const std::string& axisName) const override { return axisName == "Horizontal" ? value : 0.f; }
    void updateControl(std::span<const Touch* const>, const ScreenRect&, float) override {}
    void resetControl() override {}
};

// Counts the contacts its car starts with one object.
struct ContactProbe : Cloneable<ContactProbe> {
    Ref<SceneObject> watched;
    int count = 0;
    void onContactStart(const Contact& c) override {
        if (c.otherObject && watched == c.otherObject) ++count;
    }
};

// A car of the player's build, driven by a VehicleController, standing at the origin facing +Z.
VehicleController& buildCar(Runtime& rt) {
    SceneObject& car = rt.createObject("TestCar");
    car.setPosition({0.f, 0.55f, 0.f});
    RigidBody& body = car.add<RigidBody>(1300.f);
    body.setDrag(1.f);
    body.setAngularDrag(0.5f);
    SceneObject& hull = rt.createObject("Body", &car);
    hull.setTag("Cars");
    hull.add<BoxCollider>(Vec3{1.8f, 0.9f, 4.2f}, Vec3{0.f, 0.2f, 0.f});

    VehicleController& vc = car.add<VehicleController>();
    vc.thisrb = &body;
    const char* names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
    const Vec3 at[] = {{-0.8f, 0.f, 1.35f}, {0.8f, 0.f, 1.35f}, {-0.8f, 0.f, -1.35f}, {0.8f, 0.f, -1.35f}};
    // Pointers to the controller's own Ref fields, so the loop fills them by index. names, at,
    // wheels and meshes must keep the same order: front left, front right, rear left, rear right;
    // i < 2 then means front.
    Ref<VehicleWheel>* wheels[] = {&vc.frontLeftWheel, &vc.frontRightWheel, &vc.rearLeftWheel, &vc.rearRightWheel};
    Ref<SceneObject>* meshes[] = {&vc.wheelFrontLeft, &vc.wheelFrontRight, &vc.wheelRearLeft, &vc.WheelRearRight};
    for (int i = 0; i < 4; ++i) {
        SceneObject& w = rt.createObject(std::string(names[i]) + "Wheel", &car);
        w.setLocalPosition(at[i]);
        *wheels[i] = &w.add<VehicleWheel>();
        // A front mesh hangs under a pivot that carries its offset, 0.2 below the wheel, so
        // turning the pivot steers the mesh while the mesh itself can roll. A rear mesh hangs on
        // the car and takes the same offset itself: rear left at {-0.8, -0.2, -1.35}.
        SceneObject* holder = &car;
        if (i < 2) {
            SceneObject& pivot = rt.createObject(std::string(names[i]) + "Pivot", &car);
            pivot.setLocalPosition(at[i] - Vec3{0.f, 0.2f, 0.f});
            (i == 0 ? vc.flParent : vc.frParent) = &pivot;
            holder = &pivot;
        }
        SceneObject& mesh = rt.createObject(std::string(names[i]) + "Mesh", holder);
        if (i >= 2) mesh.setLocalPosition(at[i] - Vec3{0.f, 0.2f, 0.f});
        *meshes[i] = &mesh;
    }
    Ref<Light>* lights[] = {&vc.brakeLight01, &vc.brakeLight02, &vc.revereLight01, &vc.reverseLight02};
    for (Ref<Light>* l : lights) {
        Light& light = rt.createObject("Lamp", &car).add<Light>();
        light.setEnabled(false);
        *l = &light;
    }
    SceneObject& sounds = rt.createObject("Sounds", &car);
    AudioSource& engine = sounds.add<AudioSource>();
    engine.clip = ClipLibrary::engineLoop();
    engine.loop = true;
    AudioSource& crash = sounds.add<AudioSource>();
    crash.clip = ClipLibrary::crash();
    AudioSource& beep = sounds.add<AudioSource>();
    beep.clip = ClipLibrary::reverseBeep();
    beep.loop = true;
    vc.engineSound = &engine;
    vc.crashSound = &crash;
    vc.reverseBeep = &beep;
    return vc;
}

class VehicleControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This controller works in the physics steps: one step a frame lets a
        // test read each step's torques and turns after a frame.
        world.frameTime = FrameClock::kFixedStep;
    }
    // more runs inside the same load, after the car is built, so it can use vc, and what it
    // creates exists before the first frame. State that the controller should meet at its start
    // has to be set before this call, because the first frame is already over on return.
    void start(std::function<void(Runtime&)> more = {}) {
        world.load([this, more](Runtime& rt) {
            vc = &buildCar(rt);
            if (more) more(rt);
        });
        world.frames(1);
    }
    // Sets all four arrow keys, not just the ones named: those missing from the set are released,
    // and hold({}) lets go of whatever the last case held.
    void hold(std::set<Key> keys) {
        for (Key k : {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow})
            keys.count(k) ? world.input().keyDown(k) : world.input().keyUp(k);
    }
    std::vector<VehicleWheel*> wheels() const {
        return {vc->frontLeftWheel.get(), vc->frontRightWheel.get(), vc->rearLeftWheel.get(), vc->rearRightWheel.get()};
    }
    ExtrasWorld world;
    VehicleController* vc = nullptr;
};

TEST_F(VehicleControllerTest, ClearsTheSharedReverseFlagBeforeItsFirstFrame) {
    CarController::reverse(*world.runtime) = true;
    start();
    EXPECT_FALSE(CarController::reverse(*world.runtime));
    // Only read from then on: a long brake does not turn it on as the player's car would.
    hold({Key::DownArrow});
    world.frames(80);
    EXPECT_FALSE(CarController::reverse(*world.runtime));
}

TEST_F(VehicleControllerTest, PedalsGiveTorquesAndTheBrakeLights) {
    // The flag turns the sign of the motor torque alone; the brake torque is 1000 in both
    // directions, and the pedals do not exclude each other, so gas and brake in reverse give -500
    // and 1000 together. The lights follow the brake pedal.
    struct Case {
        const char* name;
        std::set<Key> keys;
        bool reverse;
        float motor, brake;
        bool brakeLights;
    } cases[] = {
        {"gas", {Key::UpArrow}, false, 500.f, 0.f, false},
        {"gas in reverse", {Key::UpArrow}, true, -500.f, 0.f, false},
        {"brake", {Key::DownArrow}, false, 0.f, 1000.f, true},
        {"gas and brake", {Key::UpArrow, Key::DownArrow}, false, 500.f, 1000.f, true},
        {"gas and brake in reverse", {Key::UpArrow, Key::DownArrow}, true, -500.f, 1000.f, true},
        {"no pedal rolls freely", {}, false, 0.f, 0.f, false},
        {"no pedal in reverse", {}, true, 0.f, 0.f, false},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarController::reverse(*world.runtime) = c.reverse;
        hold(c.keys);
        world.frames(1);
        for (VehicleWheel* w : wheels()) {
            EXPECT_FLOAT_EQ(w->motorTorque, c.motor);
            EXPECT_FLOAT_EQ(w->brakeTorque, c.brake);
        }
        EXPECT_EQ(vc->brakeLight01->enabled(), c.brakeLights);
        EXPECT_EQ(vc->brakeLight02->enabled(), c.brakeLights);
    }
}

TEST_F(VehicleControllerTest, SteersTowardTheTargetOfItsMode) {
    using Mode = VehicleController::ControllerType;
    // The targets follow from the inputs: a button asks for 35 degrees to its side, the wheel for
    // ten times its axis (-0.5 gives -5), tilt for fifty times the sensor value (0.4 gives 20).
    // The angle moves by a fixed step a frame, 1 for buttons and 1.6 for the other modes.
    struct Case {
        const char* name;
        Mode mode;
        std::set<Key> keys;
        float tilt, wheelAxis;
        float target, stepPerFrame;
    } cases[] = {
        {"right button", Mode::buttons, {Key::RightArrow}, 0.f, 0.f, 35.f, 1.f},
        {"left button", Mode::buttons, {Key::LeftArrow}, 0.f, 0.f, -35.f, 1.f},
        {"both buttons: right wins", Mode::buttons, {Key::LeftArrow, Key::RightArrow}, 0.f, 0.f, 35.f, 1.f},
        {"steering wheel", Mode::steering, {}, 0.f, -0.5f, -5.f, 1.6f},
        {"tilt", Mode::tilt, {}, 0.4f, 0.f, 20.f, 1.6f},
        {"an unknown mode steers by tilt", static_cast<Mode>(7), {}, 0.4f, 0.f, 20.f, 1.6f},
    };
    HeldWheel* wheel = nullptr;
    start([&](Runtime& rt) { wheel = &rt.createObject("SteeringWheel").add<HeldWheel>(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to straight ahead.
        vc->thisController = Mode::buttons;
        hold({});
        world.input().sensorAccelerationX(0.f);
        wheel->value = 0.f;
        // From 35 degrees at 1 a frame the way back takes 35 frames, so 60 are enough. The
        // assertion after it matters because the first step is measured from 0.
        world.frames(60);
        ASSERT_FLOAT_EQ(vc->frontLeftWheel->steerAngle, 0.f);

        vc->thisController = c.mode;
        hold(c.keys);
        world.input().sensorAccelerationX(c.tilt);
        wheel->value = c.wheelAxis;
        world.frames(1);
        EXPECT_NEAR(std::fabs(vc->frontLeftWheel->steerAngle), c.stepPerFrame, 1e-4f);
        EXPECT_GT(vc->frontLeftWheel->steerAngle * c.target, 0.f) << "turns toward the target";
        // The slowest case needs 35 frames and the tilt 20 / 1.6 = 12.5, so 13. The rest of the 60
        // show that the angle stops at its target and does not swing past it.
        world.frames(60);
        EXPECT_NEAR(vc->frontLeftWheel->steerAngle, c.target, 1e-4f);
        EXPECT_NEAR(vc->frontRightWheel->steerAngle, c.target, 1e-4f);
        EXPECT_NEAR(vc->flParent->localEulerDegrees().y, c.target, 1e-3f);
        EXPECT_NEAR(vc->frParent->localEulerDegrees().y, c.target, 1e-3f);
    }
}

TEST_F(VehicleControllerTest, PivotsAndWheelMeshesFollowTheFrontLeftWheel) {
    start();
    // A hard right turn: the wheels roll at different speeds.
    hold({Key::UpArrow, Key::RightArrow});
    world.frames(150);
    vc->frontRightWheel->steerAngle = 10.f;  // a right wheel of its own mind: the right pivot ignores it
    const float leadRpm = vc->frontLeftWheel->rpm();
    const float rearRightRpm = vc->rearRightWheel->rpm();
    // Without a clear difference between the wheels, the mesh turns below could not tell whose rpm
    // was used.
    ASSERT_GT(std::fabs(leadRpm - rearRightRpm), 0.02f * std::fabs(leadRpm)) << "the test needs differing wheels";
    const SceneObject* meshes[] = {vc->wheelFrontLeft.get(), vc->wheelFrontRight.get(), vc->wheelRearLeft.get(),
                                   vc->WheelRearRight.get()};
    Quat before[4];
    for (int i = 0; i < 4; ++i) before[i] = meshes[i]->localRotation();
    world.frames(1);  // its physics step uses the rpm of the step before
    // All four meshes roll by the front left rpm times the 0.02 s step times 2: 100 rpm would give
    // 4 a step. The rear right mesh uses it too, although its own wheel turns at another speed.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(turnAboutX(before[i], meshes[i]->localRotation()), leadRpm * 0.02f * 2.f, 1e-2f) << "mesh " << i;
    EXPECT_NEAR(vc->frParent->localEulerDegrees().y, vc->frontLeftWheel->steerAngle, 1e-3f);
}

TEST_F(VehicleControllerTest, ReverseFlagAloneRunsTheBeepAndLights) {
    start();
    world.frames(100);  // settled on its springs
    // On, off and on again, so both changes are seen, and a second start too. No key is held and
    // the car stands, which leaves the flag as the cause.
    for (bool reverse : {true, false, true}) {
        SCOPED_TRACE(reverse);
        CarController::reverse(*world.runtime) = reverse;
        world.frames(2);
        EXPECT_LT(vc->thisrb->speed(), 0.1f) << "standing still";
        EXPECT_EQ(vc->reverseBeep->isPlaying(), reverse);
        EXPECT_EQ(vc->revereLight01->enabled(), reverse);
        EXPECT_EQ(vc->reverseLight02->enabled(), reverse);
    }
}

TEST_F(VehicleControllerTest, EnginePitchFollowsTheSpeedWhileTheGasIsHeld) {
    start();
    hold({Key::UpArrow});
    world.frames(100);
    const float speed = vc->thisrb->speed();
    ASSERT_GT(speed, 1.f);
    // 3.6 turns metres a second into km/h: at 5 m/s the pitch is 18 / 10 + 0.25 = 2.05.
    EXPECT_NEAR(vc->engineSound->pitch(), 3.6f * speed / 10.f + 0.25f, 1e-4f);
    hold({});
    world.frames(1);
    // Without gas the pitch drops to a fixed 0.2 within one frame, although the car is still
    // rolling.
    EXPECT_FLOAT_EQ(vc->engineSound->pitch(), 0.2f);
}

TEST_F(VehicleControllerTest, OnlyItsOwnObstacleTagsPlayTheCrashSound) {
    struct Case {
        const char* tag;
        bool crash;
    } cases[] = {{"Obstacles", true}, {"VLC", true},       {"Box", true},   {"RoadBlock", true},
                 {"Barrier", true},   {"Obstacle", false}, {"Cars", false}, {"Untagged", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // A world of its own for each case, so sound, health and pulses start fresh; the fixture's
        // world is not used here. SetUp's frame time was set on that one and does not apply to w.
        ExtrasWorld w;
        CarController::healthValue(*w.runtime) = 1.f;  // no hub here to start the attempt
        VehicleController* car = nullptr;
        ContactProbe* probe = nullptr;
        w.load([&](Runtime& rt) {
            car = &buildCar(rt);
            SceneObject& wall = rt.createObject("Wall");
            wall.setTag(c.tag);
            wall.setPosition({0.f, 1.f, 6.f});
            wall.add<BoxCollider>(Vec3{6.f, 2.f, 1.f});
            // The probe sits on the same object as the controller, so the contact it counts is one
            // the controller's car is part of.
            probe = &car->object().add<ContactProbe>();
            probe->watched = &wall;
        });
        w.frames(1);
        car->thisrb->setVelocity({0.f, 0.f, 5.f});
        w.input().keyDown(Key::UpArrow);
        ASSERT_LT(w.framesUntil([&] { return probe->count > 0; }, 200), 200) << "the car reaches the wall";
        // Read right after the first contact, while a sound started by it is still playing.
        EXPECT_EQ(car->crashSound->isPlaying(), c.crash);
        EXPECT_FLOAT_EQ(CarController::healthValue(*w.runtime), 1.f) << "a crash costs no health";
        EXPECT_EQ(Haptics::of(*w.runtime).pulseCount(), 0) << "and sends no pulse";
    }
}

}  // namespace
