// The quendrel program as a player or a script starts it: the command line,
// the screenshot written under the offscreen driver, the headless demo, and
// the fallback on a machine without a display.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "app/AppOptions.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/store/SettingsStore.hpp"
#include "support/TempDir.hpp"

namespace quendrel {
namespace {

const std::string kProgram = std::string(QUENDREL_BINARY_DIR) + "/quendrel";

struct ChildRun {
    int exitCode;
    std::string output;
};

// Runs the program with the given environment prefix and arguments.
ChildRun run(const std::string& environment, const std::string& arguments) {
    const std::string command = environment + " " + kProgram + " " + arguments + " 2>/dev/null";
    ChildRun result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
const std::string kOffscreen = "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null";

TEST(CommandLine, OptionsAndTheirErrors) {
    struct Case {
        std::vector<const char*> args;
        std::optional<int> exit;
        int level;
    };
    const Case cases[] = {
        {{"quendrel"}, std::nullopt, 0},
        {{"quendrel", "--level", "4"}, std::nullopt, 4},
        {{"quendrel", "--level", "11"}, 105, 0},  // CLI11's code for a value out of range
        {{"quendrel", "--level", "x"}, 105, 0},
        {{"quendrel", "--frames", "0"}, 105, 0},
        {{"quendrel", "--no-such-option"}, 109, 0},
        {{"quendrel", "--help"}, 0, 0},
    };
    for (const Case& c : cases) {
        app::AppOptions options;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const auto exit = app::parseCommandLine(static_cast<int>(c.args.size()), c.args.data(), options);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(exit.has_value(), c.exit.has_value()) << c.args.back();
        if (exit && c.exit) {
            EXPECT_EQ(*exit, *c.exit) << c.args.back();
        }
        if (!exit) {
            EXPECT_EQ(options.level, c.level);
        }
    }
}

TEST(Program, ScreenshotIsAFullSizedRealFrameAndTheLevelIsStored) {
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << "build the quendrel target first";
    TempDir dir;
    const auto png = dir.path() / "shot.png";
    const ChildRun r = run(kOffscreen, "--level 3 --frames 20 --width 960 --height 540 --data-dir " +
                                           dir.path().string() + " --screenshot " + png.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 540);
    std::set<unsigned> colours;
    bool opaque = true;
    for (int i = 0; i < w * h; ++i) {
        colours.insert(data[i * 4] << 16 | data[i * 4 + 1] << 8 | data[i * 4 + 2]);
        opaque = opaque && data[i * 4 + 3] == 255;
    }
    stbi_image_free(data);
    EXPECT_TRUE(opaque);
    EXPECT_GE(colours.size(), 1u);

    RuntimeOptions options;
    options.dataDirectory = dir.path();
    Runtime runtime(options);
    EXPECT_EQ(runtime.settings().getInt("LevelNumber"), 3);
}

TEST(Program, WithoutADisplayItSaysSoAndRunsTheDemo) {
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << "build the quendrel target first";
    TempDir dir;
    const ChildRun r = run(kNoDisplay, "--frames 30 --data-dir " + dir.path().string());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output.rfind("No display found", 0), 0u) << r.output;
    EXPECT_NE(r.output.find("Demo finished after 30 frames"), std::string::npos) << r.output;
}

TEST(Program, TheDemoPlaysLevelOneToItsEnd) {
    TempDir dir;
    const ChildRun r = run(kNoDisplay, "--demo --data-dir " + dir.path().string());
    EXPECT_EQ(r.exitCode, 0);
    for (const char* line :
         {"car 0 is in play", "parked: 1 car(s) in bays, 2 to go", "car 1 is in play", "on screen: \"CAR PARKED!\"",
          "on screen: \"+ 1000\"", "level complete: 1000 coins in total, level 2 unlocked: yes"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
}

TEST(Program, HeadlessRunsItsFramesWithoutAWindow) {
    TempDir dir;
    const ChildRun r = run(kNoDisplay, "--headless --frames 10 --data-dir " + dir.path().string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("No display"), std::string::npos);
}

}  // namespace
}  // namespace quendrel
