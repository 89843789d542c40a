// The quendrel program as a player or a script starts it: the command line,
// the screenshot written under the offscreen driver, the headless demo, and
// the fallback on a machine without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>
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

// The built program, which the tests start as a separate process; the build has to define
// QUENDREL_BINARY_DIR.
const std::string kProgram = std::string(QUENDREL_BINARY_DIR) + "/quendrel";

// An exitCode of -1 means that the command could not be started or did not exit normally. Real
// exit codes run from 0 to 255, so the two cannot be confused.
struct ChildRun {
    int exitCode;
    std::string output;
};

// Runs the program (or a copy of it) with the given environment prefix and arguments;
// the output is what it prints (with its error output when asked).
ChildRun run(const std::string& environment, const std::string& arguments, const std::string& program = kProgram,
             bool withErrors = false) {
    // The shell splits this line, so callers must quote any path that contains spaces. The pipe
    // carries standard output only: error output is either merged into it or dropped, which means
    // that a test finding an error text without `withErrors` also proves that it went to standard
    // output.
    const std::string command = environment + " " + program + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    ChildRun result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    // A line longer than 511 characters arrives in several pieces, which the appending joins
    // again. Reading to the end before pclose matters: a child with much to say would otherwise
    // block on a full pipe or lose its reader.
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
    const int status = pclose(pipe);
    // WEXITSTATUS means something only after a normal exit, hence the check first. pclose has
    // waited for the child, so callers can read the files it wrote.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// All three variables are removed so that a developer's desktop session does not give the child a
// display. The string ends within env's own options, so tests can append another -u, a variable
// assignment or a wrapping command, in that order.
const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
// Needs neither a screen nor a sound device: SDL renders offscreen and OpenAL plays into its null
// output.
const std::string kOffscreen = "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null";

TEST(CommandLine, OptionsAndTheirErrors) {
    // An empty `exit` means that parsing succeeded and the program goes on, which is not the same
    // as 0: --help also ends the program, but with success. `level` is compared only when parsing
    // succeeded, so the 0 in the failing rows is never looked at.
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
        // The parser may print its help or an error, which would clutter the test's report. Each
        // capture has to be ended before the next row starts one, as GoogleTest allows only one
        // per stream at a time.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const auto exit = app::parseCommandLine(static_cast<int>(c.args.size()), c.args.data(), options);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(exit.has_value(), c.exit.has_value()) << c.args.back();
        // Both optionals are checked before they are read; a mismatch has already been reported by
        // the line above.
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
    // --frames makes the run end by itself, and the size is passed explicitly so that the picture
    // can be checked against it.
    const ChildRun r = run(kOffscreen, "--level 3 --frames 20 --width 960 --height 540 --data-dir " +
                                           dir.path().string() + " --screenshot " + png.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so every pixel below is 4
    // bytes apart; `n` receives the file's own channel count and is not used.
    unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 540);
    std::set<unsigned> colours;
    bool opaque = true;
    // The extremes start at the wrong ends, 765 for the darkest and 0 for the brightest, so that
    // the first pixel replaces them.
    int darkest = 255 * 3, brightest = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = data + i * 4;
        // Red, green and blue are packed into one number so that the set counts distinct colours;
        // alpha is left out and checked on its own.
        colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        opaque = opaque && p[3] == 255;
        darkest = std::min(darkest, p[0] + p[1] + p[2]);
        brightest = std::max(brightest, p[0] + p[1] + p[2]);
    }
    // Probes, in screen heights from the top-left corner: the middle star of the
    // health meter (gold, dimmed under the sign-in prompt) and the asphalt at
    // the bottom of the lot (grey, not black).
    auto at = [&](float x, float y) {
        // Both coordinates are multiplied by the height, so a probe keeps its distance from the
        // left edge when the width changes. At 960x540 the star probe (0.22, 0.07) reads column
        // 118, row 37.
        const unsigned char* p = data + (static_cast<int>(y * h) * w + static_cast<int>(x * h)) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto star = at(0.22f, 0.07f);
    // Half the width expressed in heights: 0.5 * 960 / 540 is about 0.89, which `at` turns back
    // into the middle column. The row is 518 of 540.
    const auto asphalt = at(0.5f * w / h, 0.96f);
    // Both probes have copied their pixels by now; `at` must not be called after this, since it
    // reads from `data`.
    stbi_image_free(data);
    EXPECT_TRUE(opaque);
    EXPECT_GE(colours.size(), 100u) << "a real frame has the lot, the cars, the HUD and the prompt in it";
    EXPECT_GE(brightest - darkest, 300) << "from dark asphalt to white text";
    EXPECT_GT(star[0], star[2] + 50) << "star " << star[0] << ", " << star[1] << ", " << star[2];
    EXPECT_GT(star[1], star[2] + 30) << "star " << star[0] << ", " << star[1] << ", " << star[2];
    for (int c : asphalt) EXPECT_GT(c, 20) << "asphalt " << asphalt[0] << ", " << asphalt[1] << ", " << asphalt[2];
    EXPECT_LT(std::abs(asphalt[0] - asphalt[2]), 25) << "asphalt " << asphalt[0] << ", " << asphalt[2];

    // A runtime in this process opens the folder the finished child used, so the level number can
    // only have come through the settings file.
    RuntimeOptions options;
    options.dataDirectory = dir.path();
    Runtime runtime(options);
    EXPECT_EQ(runtime.settings().getInt("LevelNumber"), 3);
}

TEST(Program, WithoutADisplayItSaysSoAndRunsTheDemo) {
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << "build the quendrel target first";
    TempDir dir;
    // Neither --demo nor --headless is given: the program has to notice the missing display and
    // fall back on its own.
    const ChildRun r = run(kNoDisplay, "--frames 30 --data-dir " + dir.path().string());
    EXPECT_EQ(r.exitCode, 0);
    // rfind with position 0 matches only at the very start, so the message has to be the first
    // thing printed.
    EXPECT_EQ(r.output.rfind("No display found", 0), 0u) << r.output;
    EXPECT_NE(r.output.find("Demo finished after 30 frames"), std::string::npos) << r.output;
}

TEST(Program, TheDemoPlaysLevelOneToItsEnd) {
    TempDir dir;
    // No frame limit is given, so the demo itself has to decide when the level is over.
    const ChildRun r = run(kNoDisplay, "--demo --data-dir " + dir.path().string());
    EXPECT_EQ(r.exitCode, 0);
    // Each line is searched for in the whole output, so this checks that all of them appear but
    // not their order.
    for (const char* line :
         {"car 0 is in play", "parked: 1 car(s) in bays, 2 to go", "car 1 is in play", "on screen: \"CAR PARKED!\"",
          "on screen: \"+ 1000\"", "level complete: 1000 coins in total, level 2 unlocked: yes"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
}

// A level file from anywhere plays in place of the shipped level of its number;
// one that does not fit its driver is refused with the sentence the game shows.
TEST(Program, ALevelFileFromAnywherePlaysWithTheSameChecks) {
    TempDir dir;
    nlohmann::json level = nlohmann::json::parse(std::ifstream(std::string(QUENDREL_BINARY_DIR) + "/assets/levels/level02.json"));
    // The new start differs from the shipped file's, so the position printed further down shows
    // that this file was played and not the shipped level 2.
    level["cars"][0]["position"] = {-6.5, -3};
    // The name has a space, hence the single quotes in the command, and no number, so the level
    // number has to come from the contents.
    const std::filesystem::path good = dir.path() / "my lot.json";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the child reads it.
    std::ofstream(good) << level.dump();
    ChildRun r = run(kNoDisplay, "--demo --level-file '" + good.string() + "' --data-dir " + dir.path().string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("level 2, driven by the autopilot"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("car 0 is in play at (-6.5, -3.0)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("level complete: 1000 coins"), std::string::npos) << r.output;

    // Each edit breaks one rule of an otherwise good level, and `reason` is the full sentence
    // expected for it.
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        std::string reason;
    } cases[] = {
        {"a bay too few", [](nlohmann::json& j) { j["bays"].erase(2); },
         "bays lists 2 bays, but the threeCarChecker driver needs 3: one marker pair for each car."},
        {"a fourth car", [](nlohmann::json& j) { j["cars"].push_back(j["cars"][0]); }, "cars must list 3 cars for level 2."},
        {"an unknown driver", [](nlohmann::json& j) { j["driver"] = "valet"; },
         "driver must be one of bays, sequencer, threeCarChecker, fourCarChecker."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case keeps the edits from piling up; otherwise the second case would
        // still lack a bay and could be refused for that instead.
        nlohmann::json bad = level;
        c.edit(bad);
        const std::filesystem::path file = dir.path() / "bad.json";
        std::ofstream(file) << bad.dump();
        // Error output is included because the next check compares everything the program prints:
        // the refusal must be one line with nothing before or after it.
        r = run(kNoDisplay, "--demo --level-file " + file.string() + " --data-dir " + dir.path().string(), kProgram,
                true);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_EQ(r.output, "Level file '" + file.string() + "': " + c.reason + "\n");
    }
}

TEST(Program, TheDemoReportsWhatItsLevelUnlockedAndEarned) {
    TempDir dir;
    const ChildRun r = run(kNoDisplay, "--demo --level 3 --data-dir " + dir.path().string());
    EXPECT_EQ(r.exitCode, 0);
    // The line break at the end of the expected text makes sure that nothing else is listed as
    // newly unlocked after level 4.
    EXPECT_NE(r.output.find("level complete: 1000 coins in total, level 4 unlocked: yes, 1000 coins earned, newly "
                            "unlocked: level 4\n"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("level 2 unlocked"), std::string::npos) << r.output;
}

TEST(Program, TheDemoTellsTheSettingsCouldNotBeSaved) {
    TempDir dir;
    // An ordinary file stands where the parent folder would have to be, so creating "file/data"
    // fails for every user, even one whom folder permissions would not stop.
    std::ofstream(dir.path() / "file") << "not a folder";
    const ChildRun r = run(kNoDisplay, "--demo --frames 120 --data-dir " + (dir.path() / "file" / "data").string());
    // The data folder cannot exist, so the store runs without saving and the demo says why.
    EXPECT_NE(r.output.find("error: Settings file '"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("The game runs without saving this time"), std::string::npos) << r.output;
}

// Saves that fail (the shell lets no file grow past 0 bytes): the demo reports
// what the settings file holds, not what the game meant to store.
TEST(Program, TheDemoReportsWhatTheSettingsFileHolds) {
    TempDir dir;
    // Two shells read this. The outer one removes the backslashes, so the inner one runs exec "$0"
    // "$@", where $0 is the program that run() appends and $@ its arguments. Ignoring XFSZ
    // survives the exec: a write past the limit then fails with an error the game can report,
    // where the signal would have killed it. The limit applies to files and not to the pipe, so
    // the output still arrives.
    const ChildRun r = run(kNoDisplay + " sh -c \"trap '' XFSZ; ulimit -f 0; exec \\\"\\$0\\\" \\\"\\$@\\\"\"",
                           "--demo --data-dir " + dir.path().string());
    EXPECT_NE(r.output.find("error: Could not save the settings ("), std::string::npos) << r.output;
    // Both numbers are needed: the 1000 coins show that the level was really won, the 0 that the
    // report was read back from the file.
    EXPECT_NE(r.output.find("level complete: 0 coins in total, level 2 unlocked: no, 0 coins earned (the game holds "
                            "1000 coins, but the settings file does not)"),
              std::string::npos)
        << r.output;
}

// A copy of the level files the test may break, outside the source and build folders.
std::filesystem::path copyOfTheLevels(const TempDir& dir) {
    // The copy lies inside the caller's TempDir and is usable only as long as that exists.
    const std::filesystem::path assets = dir.path() / "assets";
    std::filesystem::copy(std::filesystem::path(QUENDREL_BINARY_DIR) / "assets", assets,
                          std::filesystem::copy_options::recursive);
    return assets;
}

TEST(Program, TheDemoOfALevelThatCannotBeLoadedSaysWhyAndFails) {
    TempDir dir;
    const std::filesystem::path assets = copyOfTheLevels(dir);
    const std::filesystem::path level1 = assets / "levels" / "level01.json";
    std::string text;
    {
        // The block closes the reader before the same file is opened again for writing.
        std::ifstream in(level1);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The 10 is the length of the text being replaced. Should the file's spacing ever change, find
    // returns npos and replace throws, so the test fails instead of running with an unbroken
    // level.
    text.replace(text.find("\"level\": 1"), 10, "\"level\": 7");
    std::ofstream(level1) << text;
    const std::string reason = "Level 1 could not be loaded: Level file '" + level1.string() +
                               "': level is 7 but the file is named for level 1.";
    const std::string data = " --data-dir " + (dir.path() / "data").string();
    // The folder given either way.
    for (const auto& [environment, option] :
         std::vector<std::pair<std::string, std::string>>{{kNoDisplay + " QUENDREL_ASSET_DIR=" + assets.string(), ""},
                                                          {kNoDisplay, " --asset-dir " + assets.string()}}) {
        // Each pair sets one of the two and leaves the other empty, so the same broken folder is
        // reached once through the environment and once through the option.
        const ChildRun r = run(environment, "--demo" + option + data);
        EXPECT_NE(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("on screen: \"" + reason + "\""), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("error: Scene 'gameplay' is misconfigured: Level file '" + level1.string() + "'"),
                  std::string::npos)
            << r.output;
        // The error must also keep the level from starting, not just be printed beside it.
        EXPECT_EQ(r.output.find("car 0 is in play"), std::string::npos) << r.output;
    }
}

TEST(Program, AnInstalledCopyFindsItsLevelsAndOneWithoutThemSaysSo) {
    TempDir dir;
    const std::filesystem::path bin = dir.path() / "bin";
    std::filesystem::create_directories(bin);
    // The copy leaves the assets behind, so the program has nothing next to it to load.
    std::filesystem::copy_file(kProgram, bin / "quendrel");
    const std::string args = " --demo --frames 60 --data-dir " + (dir.path() / "data").string();
    // Removes an asset folder set in the developer's environment, which would otherwise take the
    // place of the search this test is about.
    const std::string noOverride = kNoDisplay + " -u QUENDREL_ASSET_DIR";

    const std::string moved = (bin / "quendrel").string();
    auto runCopy = [&] { return run(noOverride, args, moved); };
    ChildRun r{};
    // The first run comes before any assets are in place and must name the folder next to the
    // program as one it looked in. The second repeats the same command, so only the files added in
    // between can explain its success.
    r = runCopy();
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("The game's asset folder was not found (looked in " + (bin / "assets").string()),
              std::string::npos)
        << r.output;

    // The usual installed layout: share/quendrel/assets beside the bin folder.
    std::filesystem::create_directories(dir.path() / "share" / "quendrel");
    std::filesystem::copy(std::filesystem::path(QUENDREL_BINARY_DIR) / "assets",
                          dir.path() / "share" / "quendrel" / "assets", std::filesystem::copy_options::recursive);
    r = runCopy();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // A start position can be printed only once a level file has been read, so this shows more
    // than the exit code does.
    EXPECT_NE(r.output.find("car 0 is in play at (-4.0, -12.0)"), std::string::npos) << r.output;
}

// Level 1's three-car driver writes a debug line every frame: a built game keeps
// them to itself unless asked, a debug build always prints them.
TEST(Program, DebugLinesArePrintedOnlyWhenAskedFor) {
    TempDir dir;
    const std::string args = "--headless --level 1 --frames 40 --data-dir " + dir.path().string();
#ifdef NDEBUG
    // Guarded by NDEBUG because a debug build prints these lines without being asked. Error output
    // is captured too, so a debug line is noticed on either stream.
    const ChildRun quiet = run(kNoDisplay, args, kProgram, true);
    EXPECT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_EQ(quiet.output.find("[debug]"), std::string::npos) << quiet.output;
    // Setting the variable to 0 must count as off, not as asked for merely because it is set.
    const ChildRun off = run(kNoDisplay + " QUENDREL_DEBUG_LOG=0", args, kProgram, true);
    EXPECT_EQ(off.output.find("[debug]"), std::string::npos) << off.output;
#endif
    const ChildRun asked = run(kNoDisplay + " QUENDREL_DEBUG_LOG=1", args, kProgram, true);
    EXPECT_EQ(asked.exitCode, 0) << asked.output;
    EXPECT_NE(asked.output.find("[debug] Counter: 0"), std::string::npos) << asked.output;
}

TEST(Program, HeadlessRunsItsFramesWithoutAWindow) {
    TempDir dir;
    const ChildRun r = run(kNoDisplay, "--headless --frames 10 --data-dir " + dir.path().string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Running without a window was asked for here, so the message of the fallback would be wrong.
    EXPECT_EQ(r.output.find("No display"), std::string::npos);
}

// A level file tried without a window: --headless tells what happens in it as
// the demo does. Every car standing in its own bay parks car after car to the
// level's end; a car started inside three walls loses its three stars in one
// step (one hit a wall).
TEST(Program, HeadlessTellsWhatHappensInALevelFile) {
    TempDir dir;
    const nlohmann::json shipped =
        nlohmann::json::parse(std::ifstream(std::string(QUENDREL_BINARY_DIR) + "/assets/levels/level03.json"));
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        std::vector<std::string> told;
    } cases[] = {
        {"every car in its bay",
         [](nlohmann::json& j) {
             // Car k takes the place of bay k, so the level needs at least as many bays as cars. A
             // bay without a heading counts as 0, and erasing a route that a car does not have
             // does nothing.
             for (std::size_t k = 0; k < j["cars"].size(); ++k) {
                 j["cars"][k]["position"] = j["bays"][k]["position"];
                 j["cars"][k]["heading"] = j["bays"][k].value("heading", 0.0);
                 j["cars"][k].erase("route");
             }
         },
         {"car 0 is in play", "parked: 1 car(s) in bays, 3 to go", "hand-over: car 1 is in play",
          "hand-over: car 3 is in play", "on screen: \"CAR PARKED!\"",
          "level complete: 1000 coins in total, level 4 unlocked: yes", "Ran 1700 frames"}},
        {"a car inside three walls",
         [](nlohmann::json& j) {
             // Three walls through the car's own position, 0.8 to the left, in the middle and 0.8
             // to the right, are added to the level's other obstacles. The car touches all of them
             // at once, which is what takes the three stars in a single step.
             const nlohmann::json at = j["cars"][0]["position"];
             for (double dx : {-0.8, 0.0, 0.8})
                 j["obstacles"].push_back({{"kind", "wall"},
                                           {"position", {at[0].get<double>() + dx, at[1].get<double>()}},
                                           {"heading", 90},
                                           {"size", {3, 1, 0.2}}});
         },
         {"car 0 is in play", "hit! health -0.00", "on screen: \"CRASHED!\"",
          "out of stars: the continue offer is up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json level = shipped;
        c.edit(level);
        const std::filesystem::path file = dir.path() / "tried.json";
        std::ofstream(file) << level.dump();
        // Each case gets a data folder of its own, so the coins and the level won in the first
        // cannot show up in the second. The folder is named after the case and contains spaces,
        // hence the quotes.
        const ChildRun r = run(kNoDisplay, "--headless --frames 1700 --level-file " + file.string() + " --data-dir '" +
                                               (dir.path() / c.name).string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        for (const std::string& line : c.told) EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    }
}

}  // namespace
}  // namespace quendrel
