// Where the level files come from: next to the program, or a folder given at
// start; and what the player sees when one is missing or wrong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/LevelNotice.hpp"
#include "engine/platform/AssetDirectory.hpp"
#include "engine/platform/Log.hpp"
#include "support/GameWorld.hpp"
#include "support/TempDir.hpp"

using namespace quendrel;
using namespace quendrel::content;

namespace {

// The asset root and the environment variable belong to the whole process, so the fixture
// remembers the root, lets each test point it elsewhere, and puts it back. Tests change only the
// copy in the temporary folder, never the shipped levels.
class LevelFilesTest : public ::testing::Test {
protected:
    LevelFilesTest() : saved_(assetRoot()) {
        // A copy of the shipped levels, away from both the source and the build folder.
        std::filesystem::create_directories(copy().parent_path());
        // The recursive copy creates the last folder, "assets", by itself but not the ones above
        // it, so the parent has to exist first.
        std::filesystem::copy(saved_, copy(), std::filesystem::copy_options::recursive);
    }
    // The body runs before the members are destroyed, so the root no longer points into the
    // temporary folder when dir_ goes away.
    ~LevelFilesTest() override {
        setAssetRoot(saved_);
        unsetenv(kAssetDirEnvironment);
    }
    std::filesystem::path copy() const { return dir_.path() / "moved" / "assets"; }
    // Numbers below ten get a leading zero: 3 gives level03.json and 10 gives level10.json.
    std::filesystem::path file(int level) const {
        return copy() / "levels" / (std::string(level < 10 ? "level0" : "level") + std::to_string(level) + ".json");
    }
    void write(int level, const std::string& text) { std::ofstream(file(level)) << text; }
    // Loads level n from the current root; the notice shown, if any.
    std::optional<std::string> play(GameWorld& world, int n) {
        // The history is shared by all loads in the process. Clearing it here means that what a
        // test finds in the log afterwards comes from this load.
        Log::clearHistory();
        world.loadLevel(n);
        world.frames(2);
        return shownLevelNotice(*world.runtime);
    }

    TempDir dir_;
    std::filesystem::path saved_;
};

TEST_F(LevelFilesTest, TheBuiltProgramFindsTheLevelsNextToItself) {
    // A value left in the environment would win over the program's own folder, as the next test
    // shows.
    unsetenv(kAssetDirEnvironment);
    const AssetSearch found = findAssetRoot();
    ASSERT_FALSE(found.root.empty());
    // equivalent compares the folders themselves, not their spelling, so a path through a link or
    // ".." still matches.
    EXPECT_TRUE(std::filesystem::equivalent(found.root, std::filesystem::path(QUENDREL_BINARY_DIR) / "assets"))
        << found.root;
}

TEST_F(LevelFilesTest, AGivenFolderComesBeforeTheEnvironmentAndTheProgramsFolder) {
    setenv(kAssetDirEnvironment, "/from/environment", 1);
    // The folders named here need not exist: a root that is given is returned as it stands, not
    // skipped in favour of the next source.
    EXPECT_EQ(findAssetRoot("/from/command/line").root, "/from/command/line");
    EXPECT_EQ(findAssetRoot().root, "/from/environment");
    unsetenv(kAssetDirEnvironment);
    EXPECT_NE(findAssetRoot().root, "/from/environment");
}

TEST_F(LevelFilesTest, AMovedCopyOfTheLevelsPlays) {
    setAssetRoot(copy());
    GameWorld world;
    EXPECT_EQ(play(world, 3), std::nullopt);
    EXPECT_NE(world.hub().activeCarController.get(), nullptr);
    EXPECT_FALSE(Log::anyContaining("misconfigured"));
}

TEST_F(LevelFilesTest, AFaultyOrMissingFileIsNamedOnScreenAndInTheLog) {
    setAssetRoot(copy());
    const std::string path = file(3).string();
    // The good level is read before the loop, because the cases overwrite the file and the last
    // one removes it.
    const nlohmann::json level3 = nlohmann::json::parse(std::ifstream(file(3)));
    nlohmann::json saysSeven = level3;
    saysSeven["level"] = 7;
    nlohmann::json carOffTheLot = level3;
    // With ground 50 the lot reaches from -50 to 50, so the car at x 55 lies outside it.
    carOffTheLot["ground"] = 50;
    carOffTheLot["cars"][0]["position"] = {55, 0};
    // The unfinished JSON text is 14 characters long, so its end is met at column 15.
    struct Case {
        std::optional<std::string> text;  // none: the file is removed
        std::string reason;
    } cases[] = {
        {saysSeven.dump(), "Level file '" + path + "': level is 7 but the file is named for level 3."},
        {std::string("{ \"level\": 3, "),
         "Level file '" + path + "': the file is not valid JSON at line 1, column 15 (syntax error while parsing object "
         "key - unexpected end of input; expected string literal)."},
        {carOffTheLot.dump(), "Level file '" + path + "': cars[0].position[0] is 55, off the lot, which reaches from -50 to 50 (ground 50)."},
        {std::nullopt, "Level file '" + path + "' does not exist."},
    };
    for (const Case& c : cases) {
        if (c.text) {
            write(3, *c.text);
        } else {
            std::filesystem::remove(file(3));
        }
        GameWorld world;
        EXPECT_EQ(play(world, 3), "Level 3 could not be loaded: " + c.reason);
        // This must come before level 2 is played, since play clears the log.
        EXPECT_TRUE(Log::contains("Scene 'gameplay' is misconfigured: " + c.reason)) << c.reason;
        EXPECT_EQ(world.hub().activeCarController.get(), nullptr);
        // The other levels still play.
        EXPECT_EQ(play(world, 2), std::nullopt);
        EXPECT_NE(world.hub().activeCarController.get(), nullptr);
    }
}

TEST_F(LevelFilesTest, NoAssetFolderAtAllIsSaidOnce) {
    setAssetRoot({});
    GameWorld world;
    const auto notice = play(world, 1);
    ASSERT_TRUE(notice);
    // rfind with position 0 asks whether the notice begins with this text; what follows is left
    // open.
    EXPECT_EQ(notice->rfind("Level 1 could not be loaded: The game's asset folder was not found", 0), 0u) << *notice;
    std::size_t lines = 0;
    // Each comparison adds 0 or 1, so lines counts the log entries that hold the sentence.
    // Anything logged while the world was being made was cleared by play.
    for (const LogLine& l : Log::history()) lines += l.text.find("asset folder was not found") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

}  // namespace
