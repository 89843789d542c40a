// Repeatable runs and replays: the same level, input and frame times give the
// same world after every physics step, and an attempt played back in its scene
// comes out step for step as it was played.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/physics/PhysicsWorld.hpp"
#include "engine/replay/InputTape.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/AttemptReplay.hpp"
#include "game/core/Practice.hpp"
#include "game/hud/ReplayControls.hpp"
#include "game/parking/ParkingAutopilot.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

constexpr int kFrameLimit = 60 * 200;

// Frame times a real display gives: uneven, some longer than a physics step.
double unevenFrame(int i) {
    constexpr double kTimes[] = {1.0 / 60.0, 1.0 / 60.0, 0.0213, 1.0 / 30.0, 0.0091, 1.0 / 60.0, 0.0402};
    return kTimes[i % 7];
}

struct Steps {
    std::vector<std::uint64_t> hashes;
    void listen(GameWorld& world) {
        world.runtime->system<PhysicsWorld>()->setStepListener([this](std::uint64_t h) { hashes.push_back(h); });
    }
};

// Taps a HUD button where it is drawn, as a finger would: down in one frame, up in the next.
void tap(GameWorld& world, const std::string& name, int& frame) {
    SceneObject* o = world.runtime->findByName(name);
    ASSERT_NE(o, nullptr) << name;
    const glm::vec2 at = o->get<Button>()->rect(world.runtime->screenSize()).center();
    world.input().touchDown(99, at);
    world.runtime->runFrame(unevenFrame(frame++));
    world.input().touchUp(99, at);
    world.runtime->runFrame(unevenFrame(frame++));
}

ReplayControls& replayControls(GameWorld& world) { return *world.hub().object().get<ReplayControls>(); }

// Plays level `level` with the autopilot at uneven frame times, pausing and
// resuming once on the way, until the complete panel shows; returns the frames run.
int playRecorded(GameWorld& world, int level, Steps& steps) {
    world.loadLevel(level);
    world.runtime->createObject("driver").add<ParkingAutopilot>();
    steps.listen(world);
    InputTape& tape = InputTape::of(*world.runtime);
    int frame = 0;
    while (frame < kFrameLimit && tape.recording()) {
        if (frame == 150) {
            tap(world, "PauseButton", frame);
            for (int i = 0; i < 20; ++i) world.runtime->runFrame(unevenFrame(frame++));
            tap(world, "ResumeButton", frame);
        }
        world.runtime->runFrame(unevenFrame(frame++));
    }
    world.runtime->system<PhysicsWorld>()->setStepListener({});
    return frame;
}

TEST(Replay, AnAutopilotRunPlayedBackGivesTheSameWorldAfterEveryStep) {
    GameWorld world;
    world.signIn();
    Steps played;
    const int frames = playRecorded(world, 3, played);
    ASSERT_LT(frames, kFrameLimit) << "the autopilot parks every car";
    ASSERT_TRUE(GameWorld::shown(world.hub().completePanel));
    const InputTape& tape = InputTape::of(*world.runtime);
    ASSERT_NE(tape.lastAttempt(), nullptr);
    EXPECT_EQ(tape.lastAttempt()->frames.size(), static_cast<std::size_t>(frames));
    const int coins = world.store().getInt("TotalCoins");
    EXPECT_EQ(coins, 1000);

    // The panel's Replay button loads the scene again and plays the attempt back.
    Steps replayed;
    world.store().setInt("Stars", 0);  // as on a machine the attempt was not played on
    world.duringFrame([&] { replayControls(world).ReplayButton(); });
    replayed.listen(world);
    ASSERT_TRUE(AttemptReplay::watching(*world.runtime));
    EXPECT_FALSE(GameWorld::shown(world.hub().mainControls)) << "the driving controls are hidden";
    // Frame times given now are not the recorded ones: the tape's win.
    world.framesUntil([&] { return !tape.playing(); }, kFrameLimit);

    ASSERT_EQ(replayed.hashes.size(), played.hashes.size());
    for (std::size_t i = 0; i < played.hashes.size(); ++i)
        ASSERT_EQ(replayed.hashes[i], played.hashes[i]) << "physics step " << i + 1 << " of " << played.hashes.size();
    EXPECT_FALSE(tape.divergedAt());
    EXPECT_TRUE(GameWorld::shown(world.hub().completePanel)) << "the replay ends where the attempt ended";
    EXPECT_EQ(world.store().getInt("TotalCoins"), coins) << "a replay earns nothing again";
    EXPECT_EQ(world.store().getInt("Stars"), 3) << "the panel's stars play the attempt's count";

    // The bar's Save button writes what was played to the data folder.
    replayControls(world).SaveReplayButton();
    std::vector<std::filesystem::path> saved;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(world.dir.path() / "replays", ec)) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].filename().string().rfind("level03-", 0), 0u) << saved[0];
    const RecordingOrError read = readRecordingFile(saved[0]);
    ASSERT_TRUE(std::holds_alternative<InputRecording>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<InputRecording>(read), *tape.lastAttempt());
}

TEST(Replay, LeavingAReplayHalfWayGivesTheNextSceneBackToThePlayer) {
    GameWorld world;
    Steps played;
    playRecorded(world, 1, played);
    InputTape& tape = InputTape::of(*world.runtime);
    ASSERT_NE(tape.lastAttempt(), nullptr);
    world.duringFrame([&] { replayControls(world).ReplayButton(); });
    world.frames(100);
    ASSERT_TRUE(tape.playing());
    world.duringFrame([&] { world.hub().RestartButton(); });  // to the loading screen
    EXPECT_FALSE(tape.playing());
    EXPECT_FALSE(AttemptReplay::watching(*world.runtime));
    EXPECT_EQ(world.input().playback(), nullptr) << "the controls read the player again";
    world.framesUntil([&] { return world.runtime->loadedSceneIndex() == 1; }, 60 * 20);
    ASSERT_EQ(world.runtime->loadedSceneIndex(), 1);
    EXPECT_TRUE(tape.recording()) << "a new attempt, recorded afresh";
    EXPECT_FALSE(AttemptReplay::watching(*world.runtime));
}

TEST(Replay, TheSameInputInAnotherRuntimeGivesTheSameWorld) {
    // Two programs, one of which ran other frames first: the world depends on the
    // scene's own frames only, not on the time since the program started.
    std::vector<std::uint64_t> runs[2];
    for (int run = 0; run < 2; ++run) {
        GameWorld world;
        if (run == 1) world.runtime->runFrames(37, 1.0 / 61.0);
        world.loadLevel(1);
        world.runtime->createObject("driver").add<ParkingAutopilot>();
        world.runtime->system<PhysicsWorld>()->setStepListener([&, run](std::uint64_t h) { runs[run].push_back(h); });
        for (int i = 0; i < 900; ++i) world.runtime->runFrame(unevenFrame(i));
    }
    ASSERT_GT(runs[0].size(), 600u);
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace

namespace {

// Full throttle with the wheel hard over until the meter is empty, then "Give up":
// an attempt that ends on the game-over panel, with the offer's button in it.
TEST(Replay, AnAttemptThatEndsInGameOverPlaysBackToTheGameOverPanel) {
    GameWorld world;
    world.loadLevel(1);
    Steps played;
    played.listen(world);
    InputTape& tape = InputTape::of(*world.runtime);
    world.input().keyDown(Key::W);
    world.input().keyDown(Key::D);
    int frame = 0;
    while (frame < kFrameLimit && !GameWorld::shown(world.hub().beforeGameOverPanel))
        world.runtime->runFrame(unevenFrame(frame++));
    ASSERT_TRUE(GameWorld::shown(world.hub().beforeGameOverPanel))
        << "health " << CarController::healthValue(*world.runtime);
    world.input().releaseAll();
    tap(world, "ContinueNoButton", frame);
    while (frame < kFrameLimit && tape.recording()) world.runtime->runFrame(unevenFrame(frame++));
    ASSERT_TRUE(GameWorld::shown(world.hub().gameoverPanel));
    world.runtime->system<PhysicsWorld>()->setStepListener({});

    Steps replayed;
    world.duringFrame([&] { replayControls(world).ReplayButton(); });
    replayed.listen(world);
    world.framesUntil([&] { return !tape.playing(); }, kFrameLimit);
    ASSERT_GT(played.hashes.size(), 50u);
    EXPECT_EQ(replayed.hashes, played.hashes);
    EXPECT_FALSE(tape.divergedAt());
    EXPECT_TRUE(GameWorld::shown(world.hub().gameoverPanel));
    EXPECT_FALSE(GameWorld::shown(world.hub().beforeGameOverPanel));
}

}  // namespace

namespace {

// A practice drive replays as a practice drive: its lot again, and still nothing stored.
TEST(Replay, APracticeDrivePlaysBackWithoutStoringAnything) {
    GameWorld world;
    Practice::start(*world.runtime, 2);
    Steps played;
    world.loadLevel(1, GameWorld::carsInTheirBays);  // the practised lot parks itself
    played.listen(world);
    InputTape& tape = InputTape::of(*world.runtime);
    world.framesUntil([&] { return !tape.recording(); }, kFrameLimit);
    ASSERT_TRUE(GameWorld::shown(world.hub().completePanel));
    world.runtime->system<PhysicsWorld>()->setStepListener({});

    Steps replayed;
    world.duringFrame([&] { replayControls(world).ReplayButton(); });
    replayed.listen(world);
    world.framesUntil([&] { return !tape.playing(); }, kFrameLimit);
    ASSERT_GT(played.hashes.size(), 100u);
    EXPECT_EQ(replayed.hashes, played.hashes);
    EXPECT_TRUE(GameWorld::shown(world.hub().completePanel));
    EXPECT_EQ(world.store().getInt("LevelNumber"), 1) << "the practised lot is not stored as the level";
    EXPECT_FALSE(world.store().hasKey("Controller")) << "nor a control mode";
    EXPECT_EQ(world.store().getInt("TotalCoins"), 0);
    Practice::end(*world.runtime);
}

}  // namespace
