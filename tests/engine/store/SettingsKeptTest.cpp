// What the store keeps of the player's progress when things go wrong around
// it: a file cut off keeps its whole values, a newer game's file is left
// alone, a save that fails is said once, what is written reads back, and two
// copies of the game on one folder keep each other's progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Log.hpp"
#include "engine/store/AtomicFile.hpp"
#include "engine/store/SettingsFile.hpp"
#include "engine/store/SettingsStore.hpp"
#include "support/TempDir.hpp"

using namespace quendrel;
namespace fs = std::filesystem;

namespace {

class SettingsKeptTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path file() const { return dir.path() / SettingsStore::kFileName; }
    void writeRaw(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
    std::vector<fs::path> setAsideFiles() const {
        std::vector<fs::path> found;
        for (auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("settings.json.damaged-", 0) == 0) found.push_back(e.path());
        return found;
    }
    void emptyFolder() {
        for (auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    }
};

std::vector<std::string> allNotices(SettingsStore& s) {
    std::vector<std::string> said;
    while (auto n = s.takeNotice()) said.push_back(*n);
    return said;
}

// The store's own file, cut off at different points: every value whole before
// the cut is kept (the one the cut ran into is not: "TotalCoins": 12 may be the
// start of 1234), the file is set aside and the player is told where it is.
TEST_F(SettingsKeptTest, ACutOffFileKeepsTheValuesThatWereWhole) {
    std::string whole;
    {
        SettingsStore s(file());
        s.setInt("Controller", 2);
        s.setInt("LEVEL02", 1);
        s.setString("SOUND", "Off");
        s.setInt("TotalCoins", 1234);
        s.flushAndWait();
        whole = *readWholeFile(file());
    }
    struct Case {
        std::string cutAfter;  // the file ends right after this text
        std::vector<std::string> kept;
        std::vector<std::string> lost;
    };
    const Case cases[] = {
        {"\"LEVEL02\": 1", {"Controller"}, {"LEVEL02", "SOUND", "TotalCoins"}},
        {"\"LEVEL02\": 1,", {"Controller", "LEVEL02"}, {"SOUND", "TotalCoins"}},
        {"\"SOUND\": \"O", {"Controller", "LEVEL02"}, {"SOUND", "TotalCoins"}},
        {"\"TotalCoins\": 12", {"Controller", "LEVEL02", "SOUND"}, {"TotalCoins"}},
        {"\"TotalCoins\": 1234\n }", {"Controller", "LEVEL02", "SOUND", "TotalCoins"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutAfter);
        emptyFolder();
        const std::size_t at = whole.find(c.cutAfter);
        ASSERT_NE(at, std::string::npos);
        const std::string cut = whole.substr(0, at + c.cutAfter.size());
        writeRaw(cut);
        {
            SettingsStore s(file());
            EXPECT_TRUE(s.saving());
            for (const std::string& key : c.kept) EXPECT_TRUE(s.hasKey(key)) << key;
            for (const std::string& key : c.lost) EXPECT_FALSE(s.hasKey(key)) << key;
            if (s.hasKey("TotalCoins")) {
                EXPECT_EQ(s.getInt("TotalCoins"), 1234);
            }
            const auto aside = setAsideFiles();
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(*readWholeFile(aside[0]), cut) << "the damaged copy is kept as it was";
            EXPECT_EQ(allNotices(s), std::vector<std::string>{
                                         "Progress was partly recovered from a damaged settings file; the damaged "
                                         "copy is kept as " + aside[0].string() + "."});
        }
        // The values kept are in a whole file again, with no change made.
        const SettingsFileContents again = readSettingsFile(file());
        ASSERT_EQ(again.outcome, SettingsFileOutcome::Loaded);
        EXPECT_EQ(again.values.size(), c.kept.size());
    }

    // Nothing whole before the damage: the progress starts again, and the player hears so.
    emptyFolder();
    writeRaw(whole.substr(0, whole.find("\"values\"") + 5));
    SettingsStore s(file());
    const auto aside = setAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(allNotices(s), std::vector<std::string>{"Progress was reset: the settings file was damaged; the "
                                                      "damaged copy is kept as " + aside[0].string() + "."});
}

// A newer game's file (format 2) is neither set aside nor replaced: this run
// plays without saving and says so.
TEST_F(SettingsKeptTest, ANewerGamesFileIsLeftAloneAndNothingIsSaved) {
    const std::string cases[] = {
        "{\"quendrel-settings\": 2, \"values\": {\"LEVEL02\": 1, \"Later\": {\"kind\": [1]}}}",
        "{\"quendrel-settings\": 7, \"values\": {\"LEVEL02\": 1",  // even cut off, it is the newer game's
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        emptyFolder();
        writeRaw(text);
        {
            SettingsStore s(file());
            EXPECT_FALSE(s.saving());
            EXPECT_EQ(allNotices(s), std::vector<std::string>{"Progress will not be saved this time: the settings "
                                                              "file is from a newer version of the game."});
            s.setInt("LEVEL03", 1);
            s.flushAndWait();
        }
        EXPECT_EQ(*readWholeFile(file()), text);
        EXPECT_TRUE(setAsideFiles().empty());
    }
}

// The writer holds to the reader's cap: a store that has grown past what a
// file may hold says it cannot save and keeps the last file, which still reads.
// Just under the cap, the file it writes reads back whole.
TEST_F(SettingsKeptTest, WhatTheStoreWritesItReadsBack) {
    struct Case {
        std::size_t textBytes;
        bool saved;
    };
    // The file adds some 60 bytes around the text.
    const Case cases[] = {{kMaxSettingsFileBytes - 200, true}, {kMaxSettingsFileBytes - 40, false},
                          {kMaxSettingsFileBytes + 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textBytes);
        emptyFolder();
        {
            SettingsStore s(file());
            s.setInt("LEVEL02", 1);
            s.flushAndWait();
            s.setString("Big", std::string(c.textBytes, 'x'));
            s.setInt("LEVEL03", 1);
            s.flushAndWait();
            const std::vector<std::string> said = allNotices(s);
            if (c.saved) {
                EXPECT_TRUE(said.empty());
            } else {
                ASSERT_EQ(said.size(), 1u);
                EXPECT_EQ(said[0], "Progress could not be saved: the settings have grown larger than a settings "
                                   "file may be.");
            }
        }
        EXPECT_LE(fs::file_size(file()), kMaxSettingsFileBytes);
        SettingsStore again(file());
        EXPECT_TRUE(setAsideFiles().empty()) << "the file written is never refused";
        EXPECT_EQ(again.getInt("LEVEL02"), 1);
        EXPECT_EQ(again.getInt("LEVEL03"), c.saved ? 1 : 0);
        EXPECT_EQ(again.getString("Big").size(), c.saved ? c.textBytes : 0u);
    }
}

// A save that fails is told once for the run of failures, tried again, and
// told again when saving fails anew after it worked.
TEST_F(SettingsKeptTest, AFailedSaveIsSaidOnceAndTriedAgain) {
    const fs::path folder = dir.path() / "data";
    fs::create_directory(folder);
    SettingsStore s(folder / SettingsStore::kFileName);
    EXPECT_TRUE(allNotices(s).empty());
    // The folder gives way to a file: nothing can be written under it.
    const auto breakFolder = [&] {
        fs::remove_all(folder);
        std::ofstream(folder) << "in the way";
    };
    const auto mendFolder = [&] {
        fs::remove(folder);
        fs::create_directory(folder);
    };
    breakFolder();
    for (int value = 1; value <= 3; ++value) {
        s.setInt("TotalCoins", value);
        s.flushAndWait();
    }
    EXPECT_EQ(allNotices(s), std::vector<std::string>{"Progress could not be saved: Not a directory."});
    mendFolder();
    s.flushIfDue(100.0);  // the failed values are tried again, with nothing new set
    s.flushAndWait();
    EXPECT_EQ(SettingsStore(folder / SettingsStore::kFileName).getInt("TotalCoins"), 3);
    EXPECT_TRUE(allNotices(s).empty());
    breakFolder();
    s.setInt("TotalCoins", 4);
    s.flushAndWait();
    EXPECT_EQ(allNotices(s), std::vector<std::string>{"Progress could not be saved: Not a directory."});
    mendFolder();
}

// The last step of an atomic save is the rename over the old file: when it
// fails, the save is not reported as done and no temporary file stays behind.
TEST_F(SettingsKeptTest, AFailedRenameIsNotASave) {
    fs::create_directory(file());
    std::ofstream(file() / "keeps-the-folder-from-being-replaced") << "x";
    std::string cause;
    const auto error = writeFileAtomically(file(), "{}", &cause);
    ASSERT_TRUE(error.has_value()) << "a failed rename reported as saved";
    EXPECT_NE(error->find("cannot replace '" + file().string() + "'"), std::string::npos) << *error;
    EXPECT_FALSE(cause.empty());
    int files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1) << "the temporary file is removed";
    EXPECT_TRUE(fs::is_directory(file()));
}

MergeRule rulesOfTheTest(const std::string& key) {
    if (key == "TotalCoins") return MergeRule::Sum;
    if (key.rfind("LEVEL", 0) == 0 || key.rfind("Best", 0) == 0) return MergeRule::Highest;
    return MergeRule::Latest;
}

// Two copies of the game on one data folder, saving in turn: neither drops
// what the other won, and the choice made last holds.
TEST_F(SettingsKeptTest, TwoCopiesOnOneFolderKeepEachOthersProgress) {
    {
        SettingsStore first(file());
        first.setInt("TotalCoins", 500);
        first.setInt("LEVEL02", 1);
        first.setInt("BestStars01", 2);
        first.setInt("Controller", 1);
        first.flushAndWait();
    }
    SettingsStore a(file());
    SettingsStore b(file());
    a.setMergeRules(rulesOfTheTest);
    b.setMergeRules(rulesOfTheTest);
    struct Step {
        char copy;
        const char* key;
        std::int32_t value;
    };
    const Step steps[] = {
        {'a', "TotalCoins", 500 + 1000}, {'b', "TotalCoins", 500 + 667},  // each wins a level
        {'a', "LEVEL03", 1},             {'b', "LEVEL05", 1},             // and unlocks another
        {'b', "BestStars01", 3},         {'a', "BestStars01", 2},         // a worse win stores nothing lower
        {'a', "Controller", 2},          {'b', "Controller", 3},          // the last choice holds
        {'a', "TotalCoins", 500 + 1333}, {'b', "TotalCoins", 500 + 1000},  // each wins once more
        {'b', "LevelNumber", 5},         {'a', "Sound", 1},
    };
    for (const Step& step : steps) {
        SettingsStore& store = step.copy == 'a' ? a : b;
        store.setInt(step.key, step.value);
        store.flushAndWait();
    }
    // a saves once more with nothing new: nothing b did is undone.
    a.setInt("Tutorial", 1);
    a.flushAndWait();
    const SettingsStore saved(file());
    EXPECT_EQ(saved.getInt("TotalCoins"), 500 + 1333 + 1000);
    for (const char* key : {"LEVEL02", "LEVEL03", "LEVEL05", "Tutorial", "Sound"}) EXPECT_EQ(saved.getInt(key), 1) << key;
    EXPECT_EQ(saved.getInt("BestStars01"), 3);
    EXPECT_EQ(saved.getInt("Controller"), 3);
    EXPECT_EQ(saved.getInt("LevelNumber"), 5);
}

}  // namespace
