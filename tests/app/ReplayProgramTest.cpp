// --replay FILE: an attempt recorded in one program plays back in another to the
// same world in every frame; a damaged file is refused with a sentence naming it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Program.hpp"
#include "engine/replay/InputTape.hpp"
#include "game/hud/ReplayControls.hpp"
#include "game/parking/ParkingAutopilot.hpp"
#include "support/GameWorld.hpp"

namespace quendrel {
namespace {

// QUENDREL_BINARY_DIR is set by the build, so these tests start the real executable from the build
// folder and need it built first.
const std::string kProgram = std::string(QUENDREL_BINARY_DIR) + "/quendrel";

// exitCode stays -1 when the pipe cannot be opened or the child does not exit normally. No test
// expects -1, so neither case can pass for an ordinary refusal with code 1.
struct ChildRun {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// The arguments go into a shell command as they are, without quoting, so a path in them must hold
// no spaces or shell characters.
ChildRun runProgram(const std::string& arguments) {
    // Without the two display variables the child cannot open a window on the desktop of whoever
    // runs the tests, and the null driver keeps OpenAL Soft off the sound card. popen hands over
    // standard output only, so 2>&1 is what brings the error messages along.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null " + kProgram + " " + arguments +
                                " 2>&1";
    ChildRun result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    // A line longer than 511 characters arrives in several pieces, which are simply joined.
    // Reading to the end before pclose keeps the child from stalling on a full pipe.
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
    // pclose waits for the child and gives a wait status, not the exit code itself, so the code
    // has to be taken out with WEXITSTATUS.
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Level 1 parked by the autopilot, recorded by the game as any attempt is.
InputRecording recordedAttempt() {
    GameWorld world;
    world.loadLevel(1);
    world.runtime->createObject("driver").add<ParkingAutopilot>();
    InputTape& tape = InputTape::of(*world.runtime);
    // The bound is 12000 frames, so an autopilot that never finishes ends in an empty recording
    // instead of an endless test.
    world.framesUntil([&] { return tape.lastAttempt() != nullptr; }, 60 * 200);
    // The recording is returned as a copy because the tape belongs to the world, which ends with
    // this function.
    return tape.lastAttempt() ? *tape.lastAttempt() : InputRecording{};
}

TEST(ReplayProgram, AnotherProgramPlaysTheAttemptBackToTheSameWorld) {
    TempDir dir;
    const InputRecording attempt = recordedAttempt();
    ASSERT_GT(attempt.frames.size(), 100u);
    const auto file = dir.path() / "level01.qreplay";
    // writeRecordingFile gives a false value on success, hence ASSERT_FALSE here and below.
    ASSERT_FALSE(writeRecordingFile(file, attempt));

    const std::string data = " --data-dir " + (dir.path() / "data").string();
    const ChildRun played = runProgram("--replay " + file.string() + " --headless" + data);
    EXPECT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(played.output.find("Replayed " + std::to_string(attempt.frames.size()) + " of " +
                                 std::to_string(attempt.frames.size()) +
                                 " frames of level 1: every frame's world is as recorded."),
              std::string::npos)
        << played.output;

    // A recording whose world is not what the input gives is found out, with the frame.
    InputRecording forged = attempt;
    // Flipping the lowest bit changes the hash whatever its value was. Index 120 is the 121st
    // frame, which is why the message must say frame 121.
    forged.frames[120].worldHash ^= 1;
    ASSERT_FALSE(writeRecordingFile(file, forged));
    const ChildRun differs = runProgram("--replay " + file.string() + " --headless" + data);
    EXPECT_EQ(differs.exitCode, 1) << differs.output;
    EXPECT_NE(differs.output.find("differs from the recording from frame 121 on"), std::string::npos)
        << differs.output;
}

// A replay plays on a copy of the player's settings: the control mode, level
// and star keys it sets while playing never reach the player's file.
TEST(ReplayProgram, AReplayLeavesThePlayersSettingsFileAsItWas) {
    TempDir dir;
    InputRecording attempt = recordedAttempt();
    ASSERT_GT(attempt.frames.size(), 100u);
    // The recording says control mode 1 and level 1 while the player's file says 3 and 4, so a
    // replay writing to the real file would change its text.
    attempt.start.controller = 1;
    attempt.frames.resize(120);  // the start is enough: the settings are written from the first frame
    const auto file = dir.path() / "level01.qreplay";
    ASSERT_FALSE(writeRecordingFile(file, attempt));
    const std::filesystem::path data = dir.path() / "data";
    std::filesystem::create_directories(data);
    const std::string players =
        "{\n \"quendrel-settings\": 1,\n \"values\": {\n  \"Controller\": 3,\n  \"LevelNumber\": 4,\n"
        "  \"Stars\": 2\n }\n}\n";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // child starts.
    std::ofstream(data / "settings.json") << players;
    const ChildRun played = runProgram("--replay " + file.string() + " --headless --data-dir " + data.string());
    // Only the frame count is looked for: the control mode was set by hand above, so the worlds
    // need not match the recorded ones.
    EXPECT_NE(played.output.find("Replayed 120 of 120 frames of level 1"), std::string::npos) << played.output;
    std::ifstream in(data / "settings.json");
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is compared as text, so a changed value, an added key or a different layout would
    // all show.
    EXPECT_EQ(after, players);
}

TEST(ReplayProgram, TheSpeedButtonPlaysTwoFramesOfTheReplayInEachShownFrame) {
    TempDir dir;
    const auto file = dir.path() / "level01.qreplay";
    ASSERT_FALSE(writeRecordingFile(file, recordedAttempt()));
    app::AppOptions options;
    options.headless = true;
    options.replay = file.string();
    options.dataDir = (dir.path() / "data").string();
    app::Program program(options);
    std::string error;
    ASSERT_TRUE(program.start(error)) << error;
    // The tape is reached through the program's runtime, so it is fetched only after start has
    // succeeded.
    InputTape& tape = InputTape::of(program.runtime());
    for (int i = 0; i < 10; ++i) program.frame();
    EXPECT_EQ(tape.playedFrames(), 10u);

    ReplayControls* controls = General::Instance(program.runtime())->object().get<ReplayControls>();
    ASSERT_NE(controls, nullptr);
    controls->ReplaySpeedButton();
    EXPECT_EQ(controls->speedText->text, "2×");
    for (int i = 0; i < 10; ++i) program.frame();
    // Ten shown frames at double speed play twenty: 10 + 2 * 10 = 30. Back at single speed the
    // next ten add ten, which gives 40.
    EXPECT_EQ(tape.playedFrames(), 30u);
    controls->ReplaySpeedButton();
    EXPECT_EQ(controls->speedText->text, "1×");
    for (int i = 0; i < 10; ++i) program.frame();
    EXPECT_EQ(tape.playedFrames(), 40u);
}

TEST(ReplayProgram, ADamagedFileIsRefusedBeforeAnythingStarts) {
    TempDir dir;
    const auto file = dir.path() / "broken.qreplay";
    std::string bytes = InputRecording{{3, 1, 1.f, 0}, {InputFrame{1.0 / 60.0}}}.toBytes();
    // Dropping the last three bytes leaves a recording that ends before its data does.
    bytes.resize(bytes.size() - 3);
    std::ofstream(file, std::ios::binary) << bytes;
    const ChildRun run = runProgram("--replay " + file.string() + " --headless --data-dir " + dir.path().string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("Replay file '" + file.string() + "' is cut off"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace quendrel
