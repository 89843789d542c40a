// A gamepad in a level: plugged in mid-level it drives the car, its buttons look
// back, switch the camera and pause, the pause menu is walked with the D-pad,
// and unplugging the pad while driving pauses the level.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/input/Input.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/platform/services/Overlays.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/replay/InputTape.hpp"
#include "engine/ui/Button.hpp"
#include "game/hud/General.hpp"
#include "game/hud/ReplayControls.hpp"
#include "game/vehicle/CameraController.hpp"
#include "game/vehicle/CarController.hpp"
#include "support/MenuWorld.hpp"

using namespace quendrel;

namespace {

// Every helper advances the world in steps of this size, so frame counts below read as time: 90
// frames are 1.5 s, and 60 * 90 frames are 90 s.
constexpr double kFrame = 1.0 / 60.0;

// Each test starts in its own world with level 1 loaded and two frames run. No pad is plugged in
// yet, so a test that needs one calls padAdded() first.
class GamepadInLevelTest : public ::testing::Test {
public:  // the case table's steps call the helpers
    GamepadInLevelTest() {
        world.loadLevel(1);
        run(2);
    }
    void run(int n) { world.runtime->runFrames(n, kFrame); }
    // Holds the key for one frame and leaves it up for another, so a press costs two frames and a
    // second press of the same key starts from a released key.
    void press(Key key) {
        world.input().padKey(key, true);
        run(1);
        world.input().padKey(key, false);
        run(1);
    }
    bool shown(const Ref<SceneObject>& o) { return GameWorld::shown(o); }
    // Asks for the panel and the stopped clock together. This is not the opposite of driving():
    // with the tutorial open, for example, neither has to hold, so tests state which of the two
    // they expect.
    bool paused() { return shown(world.hub().pausePanel) && world.runtime->clock().timeScale() == 0.f; }
    bool driving() { return shown(world.hub().mainControls) && world.runtime->clock().timeScale() == 1.f; }
    // Returns the first focused button's name, or an empty string when nothing has focus.
    std::string focused() {
        std::vector<Button*> buttons;
        world.runtime->collectComponents(buttons);
        for (Button* b : buttons)
            if (b->focused()) return b->object().name();
        return "";
    }
    // Past the full-screen ads a pause or a resume may bring.
    void skipAds() {
        // Three rounds with a frame after each, so an ad that opens once another has gone is met
        // in a later round. In a round each modal overlay is pressed once: "close" is tried only
        // when "skip" is refused, and the break leaves just that inner loop. An ad that refuses
        // both stays up.
        for (int i = 0; i < 3; ++i) {
            for (const Overlay* o : world.services().overlays().all())
                if (o->modal)
                    for (const char* way : {"skip", "close"})
                        if (world.services().overlays().press(o->id, way)) break;
            run(1);
        }
    }
    // Start, and B on an ad that cannot be skipped yet: the pause menu in sight.
    void pause() {
        press(Key::Pause);
        skipAds();
        // B goes out only while an ad is still modal. With the pause menu on top, the same key
        // would resume the level.
        if (world.services().overlays().anyModal()) press(Key::Back);
    }

    MenuWorld world;
};

TEST_F(GamepadInLevelTest, APadPluggedInMidLevelDrivesAndSteersTheCar) {
    ASSERT_TRUE(driving());
    Input& input = world.input();
    input.padAdded();
    input.padAxis(PadAxis::Gas, 1.f);
    input.padAxis(PadAxis::SteerX, 1.f);
    run(40);
    CarController& car = world.controller(0);
    EXPECT_GT(car.frontLeftWheel->steerAngle, 20.f) << "the stick turns the wheels right";
    EXPECT_GT(glm::length(world.car(0)->get<RigidBody>()->velocity()), 0.5f) << "the right trigger is gas";
    // The wheels stand more than 20 degrees to the right here, so these 40 frames must bring them
    // back through the middle and over to the left.
    input.padAxis(PadAxis::SteerX, -0.5f);
    run(40);
    EXPECT_LT(car.frontLeftWheel->steerAngle, -5.f);
    EXPECT_GT(car.frontLeftWheel->steerAngle, -30.f) << "half a stick is less than a full turn";
}

TEST_F(GamepadInLevelTest, TheTutorialClosesWithTheDpadAndA) {
    world.loadLevel(1, {}, true);
    run(2);
    ASSERT_TRUE(shown(world.hub().tutorialPanel));
    world.input().padAdded();
    // The D-pad has to come first: it gives the close button the focus, and A presses whatever is
    // focused.
    press(Key::DownArrow);
    EXPECT_EQ(focused(), "CloseTutorialButton");
    press(Key::Confirm);
    EXPECT_FALSE(shown(world.hub().tutorialPanel));
    EXPECT_TRUE(driving());
}

// An attempt driven with the stick part way over (and the triggers) until the
// meter is empty: its replay must steer the same, frame by frame.
TEST_F(GamepadInLevelTest, AStickDrivenAttemptReplaysStepForStep) {
    std::vector<std::uint64_t> played, replayed;
    // Appends one value per physics step to the given vector. Setting a listener replaces the one
    // before, so only one vector grows at a time.
    auto listen = [&](std::vector<std::uint64_t>& into) {
        world.runtime->system<PhysicsWorld>()->setStepListener([&into](std::uint64_t h) { into.push_back(h); });
    };
    // The fixture has already run two frames of its own load. Without a new load those steps would
    // be missing from the played list.
    world.loadLevel(1);  // afresh, heard from its first step
    listen(played);
    InputTape& tape = InputTape::of(*world.runtime);
    ASSERT_TRUE(tape.recording());
    Input& input = world.input();
    input.padAdded();
    input.padAxis(PadAxis::Gas, 1.f);
    input.padAxis(PadAxis::SteerX, 0.7f);
    // One bump is one hit: after each hit the car backs off for 1.5 s before it drives on into the next.
    float health = CarController::healthValue(*world.runtime);
    int backingUntil = -1;
    // Ends when the continue offer shows, or after 90 s of frames, in which case the assertion
    // below fails with the health left.
    for (int i = 0; i < 60 * 90 && !shown(world.hub().beforeGameOverPanel); ++i) {
        if (CarController::healthValue(*world.runtime) < health) {
            health = CarController::healthValue(*world.runtime);
            // A hit noticed at i = 300 brakes through frame 389 and puts the gas back at 390. A
            // further hit while backing moves that end later.
            backingUntil = i + 90;
            input.padAxis(PadAxis::Gas, 0.f);
            input.padAxis(PadAxis::Brake, 1.f);
        }
        if (i == backingUntil) {
            input.padAxis(PadAxis::Brake, 0.f);
            input.padAxis(PadAxis::Gas, 1.f);
        }
        run(1);
    }
    ASSERT_TRUE(shown(world.hub().beforeGameOverPanel)) << "health " << CarController::healthValue(*world.runtime);
    input.padAxis(PadAxis::Gas, 0.f);
    input.padAxis(PadAxis::Brake, 0.f);
    input.padAxis(PadAxis::SteerX, 0.f);
    world.duringFrame([&] { world.hub().ContinueNoButton(); });
    // Giving up has its own waits before the game-over panel, so frames run until the tape stops
    // recording, for 20 s at most.
    for (int i = 0; i < 60 * 20 && tape.recording(); ++i) run(1);
    ASSERT_TRUE(shown(world.hub().gameoverPanel));

    // Set before the replay starts, so its first step is heard and the played list stops growing.
    listen(replayed);
    world.duringFrame([&] { world.hub().object().get<ReplayControls>()->ReplayButton(); });
    // The attempt lasts at most about 90 + 20 = 110 s, so 120 s leaves room for the whole replay.
    for (int i = 0; i < 60 * 120 && tape.playing(); ++i) run(1);
    // The vectors are locals of this test while the world belongs to the fixture, so the listener
    // must not keep its reference to them.
    world.runtime->system<PhysicsWorld>()->setStepListener({});
    // Two empty lists would compare equal, so a minimum length comes first.
    ASSERT_GT(played.size(), 50u);
    EXPECT_EQ(replayed, played);
    EXPECT_FALSE(tape.divergedAt());
}

struct LevelKeyCase {
    const char* name;
    std::function<void(GamepadInLevelTest&)> act;
    std::function<void(GamepadInLevelTest&)> expect;
};

// The base is already a test fixture, so only the parameter interface is added.
class GamepadLevelKeysTest : public GamepadInLevelTest, public ::testing::WithParamInterface<LevelKeyCase> {};

TEST_P(GamepadLevelKeysTest, DoesWhatTheHudButtonDoes) {
    world.input().padAdded();
    run(1);
    GetParam().act(*this);
    GetParam().expect(*this);
}

const LevelKeyCase kLevelKeys[] = {
    {"startPauses", [](GamepadInLevelTest& t) { t.press(Key::Pause); }, [](GamepadInLevelTest& t) { EXPECT_TRUE(t.paused()); }},
    {"startAgainResumes",
     [](GamepadInLevelTest& t) {
         t.pause();
         t.pause();
     },
     [](GamepadInLevelTest& t) { EXPECT_TRUE(t.driving()); }},
    {"unpluggingPauses", [](GamepadInLevelTest& t) { t.world.input().padRemoved(); t.run(1); },
     [](GamepadInLevelTest& t) { EXPECT_TRUE(t.paused()); }},
    {"unpluggingWhilePausedStaysPaused",
     [](GamepadInLevelTest& t) {
         t.pause();
         // Would fail if unplugging toggled the pause instead of only setting it.
         t.world.input().padRemoved();
         t.run(2);
     },
     [](GamepadInLevelTest& t) { EXPECT_TRUE(t.paused()); }},
    {"xLooksBack", [](GamepadInLevelTest& t) { t.press(Key::LookBack); },
     [](GamepadInLevelTest& t) { EXPECT_TRUE(CarController::reverse(*t.world.runtime)); }},
    {"xTwiceLooksAhead",
     [](GamepadInLevelTest& t) {
         t.press(Key::LookBack);
         t.press(Key::LookBack);
     },
     [](GamepadInLevelTest& t) { EXPECT_FALSE(CarController::reverse(*t.world.runtime)); }},
    {"ySwitchesTheCamera",
     [](GamepadInLevelTest& t) {
         // Fixes the starting view, so the expected true can only come from the key.
         CameraController::TopCamera(*t.world.runtime) = false;
         t.press(Key::Camera);
     },
     [](GamepadInLevelTest& t) { EXPECT_TRUE(CameraController::TopCamera(*t.world.runtime)); }},
    {"lookBackDoesNothingWhilePaused",
     [](GamepadInLevelTest& t) {
         t.pause();
         t.press(Key::LookBack);
     },
     [](GamepadInLevelTest& t) { EXPECT_FALSE(CarController::reverse(*t.world.runtime)); }},
    {"bResumesFromThePauseMenu",
     [](GamepadInLevelTest& t) {
         t.press(Key::Pause);
         t.skipAds();
         // The first B closes an ad still over the pause menu, if one is.
         if (t.world.services().overlays().anyModal()) t.press(Key::Back);
         // Proves the menu is still up before the next B, so the resume is that key's doing and
         // not the ad's closing.
         EXPECT_TRUE(t.paused());
         t.press(Key::Back);
         t.skipAds();
     },
     [](GamepadInLevelTest& t) { EXPECT_TRUE(t.driving()); }},
    {"aPressesTheFocusedResume",
     [](GamepadInLevelTest& t) {
         t.pause();
         t.press(Key::DownArrow);
         EXPECT_EQ(t.focused(), "ResumeButton");
         t.press(Key::Confirm);
     },
     [](GamepadInLevelTest& t) { EXPECT_TRUE(t.driving()); }},
    {"theDpadWalksThePauseMenu",
     [](GamepadInLevelTest& t) {
         t.pause();
         t.press(Key::DownArrow);
         t.press(Key::DownArrow);
     },
     [](GamepadInLevelTest& t) {
         // The third press: the first one only gives focus to ResumeButton, as the case above
         // shows, and the later ones move on from there.
         t.press(Key::DownArrow);
         EXPECT_EQ(t.focused(), "PauseRestartButton");
         EXPECT_TRUE(t.paused());
     }},
    {"aWhileDrivingPressesNothing", [](GamepadInLevelTest& t) { t.press(Key::Confirm); t.press(Key::DownArrow); },
     [](GamepadInLevelTest& t) {
         EXPECT_TRUE(t.driving());
         EXPECT_EQ(t.focused(), "");
     }},
};

// The case names become part of the test names, so each must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Pad, GamepadLevelKeysTest, ::testing::ValuesIn(kLevelKeys),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
