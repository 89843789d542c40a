// The settings store: values, persistence, damaged files and crash safety.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/Runtime.hpp"
#include "engine/platform/Log.hpp"
#include "engine/store/AtomicFile.hpp"
#include "engine/store/SettingsStore.hpp"
#include "support/TempDir.hpp"

using namespace quendrel;
namespace fs = std::filesystem;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path file() const { return dir.path() / SettingsStore::kFileName; }
    void writeRaw(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
};

TEST_F(SettingsStoreTest, ReadsWritesAndTypes) {
    SettingsStore s;
    EXPECT_EQ(s.getInt("TotalCoins"), 0);
    EXPECT_FALSE(s.hasKey("Controller"));
    s.setInt("Controller", 1);
    s.setString("SOUND", "Off");
    s.setInt("Sound", 1);
    EXPECT_TRUE(s.hasKey("Controller"));
    EXPECT_EQ(s.getString("SOUND"), "Off");
    EXPECT_EQ(s.getInt("Sound"), 1);
    EXPECT_EQ(s.getInt("SOUND"), 0) << "a key holding a text reads 0 as an integer";
    EXPECT_EQ(s.getString("Sound"), "");
    s.setString("Sound", "x");
    EXPECT_EQ(s.getInt("Sound"), 0) << "a later write replaces the type too";
    EXPECT_EQ(s.getString("SOUND"), "Off") << "keys are case-sensitive";
    s.setInt("Big", INT32_MIN);
    EXPECT_EQ(s.getInt("Big"), INT32_MIN);
}

TEST_F(SettingsStoreTest, ValuesSurviveARestart) {
    {
        SettingsStore s(file());
        s.setInt("LEVEL02", 1);
        s.setInt("TotalCoins", 1667);
        s.setString("SOUND", "On");
        s.setString("Odd key \"ü\"", "line\nbreak");
    }  // closing the store is a quit: it flushes
    SettingsStore again(file());
    EXPECT_EQ(again.getInt("LEVEL02"), 1);
    EXPECT_EQ(again.getInt("TotalCoins"), 1667);
    EXPECT_EQ(again.getString("SOUND"), "On");
    EXPECT_EQ(again.getString("Odd key \"ü\""), "line\nbreak");
    EXPECT_FALSE(again.hasKey("LEVEL03"));
}

// A key made ahead is not a value: it reads as absent, is not saved and does
// not mark the store changed, until it is set; then it is a key like any other,
// set as an integer or as a text.
TEST_F(SettingsStoreTest, APreparedKeyStaysAbsentAndUnsavedUntilItIsSet) {
    {
        SettingsStore s(file());
        s.setInt("LevelNumber", 1);
        s.flushAndWait();
        for (const char* key : {"LEVEL02", "BestStars01", "GEM", "AsText", "LevelNumber"}) s.prepareKey(key);
        s.prepareKey("LEVEL02");  // twice is once
        EXPECT_FALSE(s.dirty());
        EXPECT_FALSE(s.hasKey("LEVEL02"));
        EXPECT_EQ(s.getInt("LevelNumber"), 1) << "a key already there keeps its value";
        s.setInt("LEVEL02", 1);
        s.setInt("BestStars01", 0);  // the value a made-ahead slot starts with is still a change
        s.setString("AsText", "yes");
        EXPECT_TRUE(s.dirty());
        EXPECT_EQ(s.getInt("LEVEL02"), 1);
        s.setInt("LEVEL02", 0);
        EXPECT_EQ(s.getInt("LEVEL02"), 0);
    }
    SettingsStore again(file());
    EXPECT_EQ(again.getInt("LevelNumber"), 1);
    EXPECT_TRUE(again.hasKey("LEVEL02"));
    EXPECT_EQ(again.getInt("LEVEL02"), 0);
    EXPECT_TRUE(again.hasKey("BestStars01"));
    EXPECT_EQ(again.getString("AsText"), "yes");
    EXPECT_FALSE(again.hasKey("GEM")) << "prepared but never set";
}

// A byte that is not UTF-8 cannot be written to the file as it is: the store
// holds the text as it will be saved, so what a run reads is what the next reads.
TEST_F(SettingsStoreTest, TextThatIsNotUtf8ReadsTheSameBeforeAndAfterARestart) {
    {
        SettingsStore s(file());
        s.setString("Name", "O\xff" "f");
        s.setInt("Key\xe9", 7);
        EXPECT_EQ(s.getString("Name"), "O\uFFFD" "f");
        EXPECT_EQ(s.getInt("Key\uFFFD"), 7);
    }
    SettingsStore again(file());
    EXPECT_EQ(again.getString("Name"), "O\uFFFD" "f");
    EXPECT_EQ(again.getInt("Key\uFFFD"), 7);
}

TEST_F(SettingsStoreTest, WritesReachTheDiskOnlyWhenFlushedOrEveryTwoSeconds) {
    SettingsStore s(file());
    s.setInt("LevelNumber", 3);
    s.flushIfDue(1.0);
    s.flushAndWait();  // nothing due yet, so flushAndWait flushes now
    ASSERT_TRUE(fs::exists(file()));
    const auto writes = s.completedWrites();
    for (int frame = 0; frame < 100; ++frame) {  // one second of frames rewriting a key
        s.setInt("Controller", frame % 2 + 1);
        s.flushIfDue(1.0 + frame * 0.01);
    }
    EXPECT_EQ(s.completedWrites(), writes) << "no flush within two seconds of the last";
    s.flushIfDue(3.0);
    s.flushAndWait();
    EXPECT_EQ(s.completedWrites(), writes + 1);
}

TEST_F(SettingsStoreTest, TheRuntimeFlushesOnSceneLoadFocusLossAndQuit) {
    {
        Runtime rt(RuntimeOptions{dir.path()});
        rt.scenes().add(0, "menu", [](SceneBuild&) {});
        rt.settings().setInt("A", 1);
        rt.loadScene(0);
        rt.settings().flushAndWait();
        EXPECT_EQ(SettingsStore(file()).getInt("A"), 1);
        rt.settings().setInt("B", 2);
        rt.setFocus(false);
        rt.settings().flushAndWait();
        EXPECT_EQ(SettingsStore(file()).getInt("B"), 2);
        rt.settings().setInt("C", 3);
    }
    EXPECT_EQ(SettingsStore(file()).getInt("C"), 3);
}

TEST_F(SettingsStoreTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    {
        SettingsStore s(file());
        s.setInt("A", 1);
    }
    SettingsStore s(file());
    // A plain file where the folder was makes the write fail (root included).
    const fs::path away = dir.path().string() + ".away";
    fs::rename(dir.path(), away);
    std::ofstream(dir.path()) << "not a folder";
    s.setInt("A", 2);
    s.flushAndWait();
    EXPECT_TRUE(Log::anyContaining("Could not save the settings (cannot create '" + file().string() + ".tmp"));
    fs::remove(dir.path());
    fs::rename(away, dir.path());
    EXPECT_EQ(SettingsStore(file()).getInt("A"), 1);
    s.flushIfDue(100.0);  // the failed values are written again
    s.flushAndWait();
    EXPECT_EQ(SettingsStore(file()).getInt("A"), 2);
}

// A child process writes a rising counter and flushes it again and again, telling
// the parent after each completed flush; the parent kills it at a random moment.
// The file must always load, and hold at least the last value reported durable.
TEST_F(SettingsStoreTest, KillingTheProcessMidFlushNeverDamagesOrLosesAFlushedValue) {
    std::mt19937 random(12345);
    int lastConfirmed = 0;
    for (int round = 0; round < 40; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Log::setEcho(false);
            SettingsStore s(file());
            for (int n = s.getInt("Counter") + 1;; ++n) {
                s.setInt("Counter", n);
                s.setString("Text", std::string(static_cast<std::size_t>(n % 300), 'x'));
                s.flushAndWait();
                if (write(fds[1], &n, sizeof n) != sizeof n) _exit(1);
            }
        }
        close(fds[1]);
        // Each child gets one flush done first, so the run makes progress however
        // slow the machine (or a sanitizer) makes it; the kill then lands anywhere.
        int n = 0;
        if (read(fds[0], &n, sizeof n) == sizeof n) lastConfirmed = n;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(child, SIGKILL);
        while (read(fds[0], &n, sizeof n) == sizeof n) lastConfirmed = n;
        close(fds[0]);
        waitpid(child, nullptr, 0);

        Log::clearHistory();
        SettingsStore check(file());
        EXPECT_FALSE(Log::anyContaining("is damaged")) << "round " << round;
        EXPECT_GE(check.getInt("Counter"), lastConfirmed) << "round " << round;
        EXPECT_LE(check.getInt("Counter"), lastConfirmed + 1) << "round " << round;
        // A write that landed but was not yet reported is where the next child starts.
        lastConfirmed = check.getInt("Counter");
    }
    EXPECT_GT(lastConfirmed, 5) << "the children got some flushes done before they were killed";
}

}  // namespace
