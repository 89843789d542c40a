// Every include is judged by the file it lands on: a relative path into
// another layer, a header that only compiles because its includer sees more,
// or an engine folder reaching up or sideways in the folder order all fail,
// with the file, the line and the rule named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "IncludeRules.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
namespace lc = quendrel::layercheck;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;  // path under src/, text

// Replaces a file that already exists. The stream is a temporary, so it is closed and the text
// written out before the function returns.
void write(const fs::path& path, const std::string& text) {
    // An ofstream creates no folders, so without this a file in a new folder would not be written.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The real tree's layers, with a small engine order: core below ui and store,
// ui and store beside each other.
lc::Rules smallRules() {
    // Equal numbers mean beside, a larger one means above: store (1) may include core (0), but not
    // ui (1), and ui/web (2) may include ui. The sound folder is left out on purpose of the order,
    // for the row that expects a complaint about a folder without a place.
    return {lc::buildLayers(), {{"core", 0}, {"store", 1}, {"ui", 1}, {"ui/web", 2}}};
}

// Builds a throwaway source tree for one row and returns the breaches of the checked file alone;
// the other files exist only to be landed on. The tree is gone when the function returns, so the
// result is text only.
std::vector<std::string> breachesIn(const Files& files, const std::string& checked) {
    TempDir dir;
    // One level below the temporary folder, so the row that writes "../outside.hpp" leaves src/
    // but still lands inside the folder that gets removed.
    const fs::path src = dir.path() / "src";
    // Files every row may land on.
    write(src / "engine/core/Runtime.hpp", "#pragma once\n");
    write(src / "engine/ui/Button.hpp", "#pragma once\n");
    write(src / "engine/store/Store.hpp", "#pragma once\n");
    write(src / "game/core/LevelState.hpp", "#pragma once\n");
    write(src / "render/Renderer.hpp", "#pragma once\n");
    // Written after the shared files, so a row could replace one of them by giving the same path.
    for (const auto& [path, text] : files) write(src / path, text);
    return lc::checkFile(smallRules(), src, src / checked);
}

TEST(IncludeLandingTest, AnIncludeIsJudgedByWhereItLands) {
    struct Row {
        const char* what;
        Files files;
        const char* checked;
        const char* breach;  // a fragment of the one breach expected; nullptr for none
    } rows[] = {
        {"the engine's own spelling", {{"engine/ui/A.cpp", "#include \"engine/core/Runtime.hpp\"\n"}},
         "engine/ui/A.cpp", nullptr},
        {"the game including the engine", {{"game/hud/A.cpp", "#include \"engine/ui/Button.hpp\"\n"}},
         "game/hud/A.cpp", nullptr},
        {"a relative include within a folder", {{"engine/ui/A.cpp", "#include \"Button.hpp\"\n"}},
         "engine/ui/A.cpp", nullptr},
        {"a system header", {{"engine/core/A.cpp", "#include <vector>\n#include \"SDL.h\"\n"}},
         "engine/core/A.cpp", nullptr},
        {"a relative path from the engine into the game",
         {{"engine/core/A.cpp", "#include <vector>\n#include \"../../game/core/LevelState.hpp\"\n"}},
         "engine/core/A.cpp",
         "src/engine/core/A.cpp:2: #include \"../../game/core/LevelState.hpp\" lands on src/game/core/LevelState.hpp "
         "in the game layer, but code in src/engine may include only engine."},
        {"an engine header spelling a game path (compiles when a game file includes it)",
         {{"engine/ui/Panel.hpp", "#pragma once\n#include \"game/core/LevelState.hpp\"\n"}}, "engine/ui/Panel.hpp",
         "src/engine/ui/Panel.hpp:2: #include \"game/core/LevelState.hpp\" lands on src/game/core/LevelState.hpp"},
        {"the game reaching the renderer with brackets", {{"game/hud/A.cpp", "#include <render/Renderer.hpp>\n"}},
         "game/hud/A.cpp", "but code in src/game may include only game, engine."},
        {"a relative path that leaves src", {{"engine/core/A.cpp", "#include \"../../../outside.hpp\"\n"}, {"../outside.hpp", ""}},
         "engine/core/A.cpp", "outside src/"},
        {"an engine folder including one above it", {{"engine/core/A.cpp", "#include \"engine/ui/Button.hpp\"\n"}},
         "engine/core/A.cpp",
         "engine/core may include only engine folders below it and engine/ui is above it in the folder order"},
        {"an engine folder including one beside it, relatively",
         {{"engine/store/A.cpp", "\n\n#include \"../ui/Button.hpp\"\n"}}, "engine/store/A.cpp",
         "src/engine/store/A.cpp:3: #include \"../ui/Button.hpp\" lands on src/engine/ui/Button.hpp, but engine/store "
         "may include only engine folders below it and engine/ui is beside it"},
        {"a subfolder including its parent below it", {{"engine/ui/web/A.cpp", "#include \"../Button.hpp\"\n"}},
         "engine/ui/web/A.cpp", nullptr},
        {"an engine folder with no place in the order", {{"engine/sound/A.cpp", "#include <vector>\n"}},
         "engine/sound/A.cpp", "the engine folder sound has no place in the folder order"},
        {"an include inside a block comment is no include",
         {{"engine/core/A.cpp", "/*\n#include \"engine/ui/Button.hpp\"\n*/\n"}}, "engine/core/A.cpp", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::vector<std::string> breaches = breachesIn(r.files, r.checked);
        // A row without a fragment expects silence. The message is evaluated only when the
        // expectation fails, so front() is never called on an empty list.
        if (!r.breach) {
            EXPECT_TRUE(breaches.empty()) << breaches.front();
            continue;
        }
        // Exactly one, so a single bad include may not be reported under two rules as well. The
        // assert also protects front() below, and it ends the whole test, leaving later rows
        // unchecked.
        ASSERT_EQ(breaches.size(), 1u);
        // A fragment is enough, so a row can pin the full sentence or just the part that tells its
        // rule apart.
        EXPECT_NE(breaches.front().find(r.breach), std::string::npos) << breaches.front();
    }
}

TEST(IncludeLandingTest, TheFolderOrderIsReadFromTheReadmeLowestFirst) {
    TempDir dir;
    write(dir.path() / "README.md",
          "# Engine\n```\nnot the order\n```\n```folder-order\nplatform   -- the host\n\nstore core -- both\nui\n```\nafter\n");
    // Only the block fenced as folder-order counts: the plain block before it and the text after
    // it add nothing. Each line in it is one tier, the words after -- are dropped, and the blank
    // line takes no number, so platform is 0, store and core share 1, and ui is 2.
    const auto tiers = lc::readEngineOrder(dir.path() / "README.md");
    const std::map<std::string, int> expected{{"platform", 0}, {"store", 1}, {"core", 1}, {"ui", 2}};
    EXPECT_EQ(tiers, expected);
    write(dir.path() / "EMPTY.md", "# Engine\nno order here\n");
    // A README without the block has to throw; an empty order would look like a valid result in
    // which no folder has a place.
    EXPECT_THROW(lc::readEngineOrder(dir.path() / "EMPTY.md"), std::runtime_error);
}

TEST(IncludeLandingTest, TheSourceTreeKeepsItsLayersAndTheEngineFolderOrder) {
    const fs::path src = fs::path(QUENDREL_SOURCE_DIR) / "src";
    // Uses the order from the engine's own README instead of smallRules(), so moving a folder
    // there changes what this test accepts.
    const lc::Rules rules{lc::buildLayers(), lc::readEngineOrder(src / "engine" / "README.md")};
    // One failure per breach, none of them fatal, so a single run lists them all.
    for (const std::string& b : lc::checkTree(rules, src)) ADD_FAILURE() << b;
    // Every engine folder has a place, so a file added to a new one is judged too.
    for (const auto& entry : fs::recursive_directory_iterator(src / "engine")) {
        if (!entry.is_directory()) continue;
        // Looks up the path below src/engine with forward slashes on any platform, as in "ui/web".
        // A nested folder needs its own entry; the place of its parent does not cover it.
        EXPECT_TRUE(rules.engineTier.count(fs::relative(entry.path(), src / "engine").generic_string()))
                << entry.path() << " has no place in src/engine/README.md's folder order";
    }
}

}  // namespace
