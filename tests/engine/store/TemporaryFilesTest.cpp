// Two copies of the game on one data folder, and the temporary files that
// writes cut off by a crash leave behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/platform/Log.hpp"
#include "engine/store/AtomicFile.hpp"
#include "engine/store/SettingsStore.hpp"
#include "support/TempDir.hpp"

using namespace quendrel;
namespace fs = std::filesystem;

namespace {

std::string settingsFileFor(int copy, int round) {
    return "{\"quendrel-settings\": 1, \"values\": {\"Copy\": " + std::to_string(copy) + ", \"Round\": " +
           std::to_string(round) + ", \"Pad\": \"" + std::string(static_cast<std::size_t>(round % 7) * 3000, 'x') +
           "\"}}\n";
}

// Each child is a copy of the game saving over and over; every save must land
// whole, and the file must always be one copy's complete snapshot.
TEST(TemporaryFiles, TwoCopiesOfTheGameSavingAtOnceNeverMixTheirWrites) {
    TempDir dir;
    const fs::path file = dir.path() / SettingsStore::kFileName;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            Log::setEcho(false);
            int failures = 0;
            for (int n = 0; n < 150; ++n) {
                // Whole-file writes of different sizes, so a mix shows as damage.
                const std::string text = settingsFileFor(c, n);
                if (writeFileAtomically(file, text)) ++failures;
            }
            _exit(failures == 0 ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every save of both copies succeeded";
    }
    Log::clearHistory();
    SettingsStore s(file);
    EXPECT_FALSE(Log::anyContaining("damaged"));
    EXPECT_EQ(s.getInt("Round"), 149) << "the file is the last snapshot of one of the copies";
    int left = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++left;
    EXPECT_EQ(left, 1) << "no temporary file is left behind";
}

TEST(TemporaryFiles, OnlyOldTemporaryFilesOfThisStoreAreCleanedUp) {
    TempDir dir;
    const fs::path file = dir.path() / SettingsStore::kFileName;
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const auto make = [&](const std::string& name, bool isOld) {
        std::ofstream(dir.path() / name) << "{}";
        if (isOld) fs::last_write_time(dir.path() / name, old);
    };
    { std::ofstream(file) << "{\"quendrel-settings\": 1, \"values\": {\"LEVEL02\": 1}}"; }
    fs::last_write_time(file, old);
    make("settings.json.tmp", true);             // left by older builds
    make("settings.json.tmp-4242-7", true);      // a write cut off long ago
    make("settings.json.tmp-4243-1", false);     // another copy writing right now
    make("settings.json.tmp-x-1", true);         // not a name the store makes
    make("settings.json.tmpfile", true);
    make("settings.json.damaged-20260101-000000", true);
    make("other.json.tmp-1-1", true);
    fs::create_directory(dir.path() / "settings.json.tmp-5-5");  // not a file
    fs::last_write_time(dir.path() / "settings.json.tmp-5-5", old);

    SettingsStore s(file);
    EXPECT_EQ(s.getInt("LEVEL02"), 1) << "the live file, however old, stays";
    EXPECT_FALSE(fs::exists(dir.path() / "settings.json.tmp"));
    EXPECT_FALSE(fs::exists(dir.path() / "settings.json.tmp-4242-7"));
    for (const char* kept : {"settings.json", "settings.json.tmp-4243-1", "settings.json.tmp-x-1", "settings.json.tmpfile",
                             "settings.json.damaged-20260101-000000", "other.json.tmp-1-1", "settings.json.tmp-5-5"})
        EXPECT_TRUE(fs::exists(dir.path() / kept)) << kept;
}

}  // namespace
