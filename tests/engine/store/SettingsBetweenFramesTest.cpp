// The settings store on a host without threads (the browser): the file is
// written between frames, never inside a frame, and a wait writes it at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/platform/BetweenFrames.hpp"
#include "engine/store/AtomicFile.hpp"
#include "engine/store/SettingsStore.hpp"
#include "support/TempDir.hpp"

using namespace quendrel;

namespace {

class SettingsBetweenFramesTest : public ::testing::Test {
protected:
    void SetUp() override { BetweenFrames::runPending(); }  // nothing left from another test
    void TearDown() override { BetweenFrames::runPending(); }
    std::filesystem::path file() const { return dir.path() / SettingsStore::kFileName; }
    int storedCoins() {
        SettingsStore reader(file(), WorkerMode::BetweenFrames);
        return reader.getInt("TotalCoins");
    }
    TempDir dir;
};

TEST_F(SettingsBetweenFramesTest, AFlushReachesTheFileOnlyAtTheNextGapAndOnlyOnceForManyFlushes) {
    std::vector<bool> writes;
    SettingsStore store(file(), WorkerMode::BetweenFrames);
    store.setWriteListener([&](bool written) { writes.push_back(written); });
    store.setInt("TotalCoins", 100);
    store.flush();
    EXPECT_FALSE(std::filesystem::exists(file())) << "written inside the frame that flushed";
    store.setInt("TotalCoins", 250);
    store.flush();  // a newer snapshot before the gap replaces the older one
    EXPECT_EQ(BetweenFrames::runPending(), 1u);
    EXPECT_EQ(storedCoins(), 250);
    EXPECT_EQ(writes, std::vector<bool>{true});
    EXPECT_EQ(store.completedWrites(), 2u);  // both snapshots are done: the newer one holds the older
}

TEST_F(SettingsBetweenFramesTest, FlushAndWaitWritesAtOnceAndTheQueuedTaskFindsNothingLeft) {
    int writes = 0;
    SettingsStore store(file(), WorkerMode::BetweenFrames);
    store.setWriteListener([&](bool) { ++writes; });
    store.setInt("TotalCoins", 40);
    store.flush();
    store.setInt("TotalCoins", 41);
    store.flushAndWait();  // focus lost: no frame comes to write it
    EXPECT_EQ(storedCoins(), 41);
    BetweenFrames::runPending();
    EXPECT_EQ(writes, 1);
    // The next change still gets its own write.
    store.setInt("TotalCoins", 42);
    store.flush();
    BetweenFrames::runPending();
    EXPECT_EQ(storedCoins(), 42);
    EXPECT_EQ(writes, 2);
}

TEST_F(SettingsBetweenFramesTest, AStoreGoneBeforeTheGapHasWrittenEverythingAndItsTaskDoesNothing) {
    {
        SettingsStore store(file(), WorkerMode::BetweenFrames);
        store.setInt("TotalCoins", 7);
        store.flush();
    }
    EXPECT_EQ(storedCoins(), 7);
    EXPECT_EQ(BetweenFrames::runPending(), 1u);  // ran, and touched no freed store
}

TEST_F(SettingsBetweenFramesTest, AFailedWriteIsReportedAndTriedAgainAtTheNextFlush) {
    const std::filesystem::path blocked = dir.path() / "not-a-folder";
    std::vector<bool> writes;
    SettingsStore store(blocked / SettingsStore::kFileName, WorkerMode::BetweenFrames);
    { std::ofstream(blocked) << "x"; }  // since the store opened, a file stands where its folder should be
    store.setWriteListener([&](bool written) { writes.push_back(written); });
    store.setInt("TotalCoins", 5);
    store.flush();
    BetweenFrames::runPending();
    EXPECT_EQ(writes, std::vector<bool>{false});
    store.flush();  // nothing changed, but the failed snapshot is sent again
    BetweenFrames::runPending();
    EXPECT_EQ(writes, (std::vector<bool>{false, false}));
}

}  // namespace
