// The services' callback worker in both modes: a thread on the desktop, and
// between frames where there are no threads (the browser).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/BetweenFrames.hpp"
#include "engine/platform/services/EventDispatcher.hpp"

using namespace quendrel;

namespace {

// The same expectations run against a dispatcher that has its own thread and against one whose
// jobs run when BetweenFrames::runPending is called. The parameter selects the mode, and waitIdle
// is the common way to wait in both. The BetweenFrames queue is reached through static calls and
// so is shared by the tests, which is why it is drained before and after each parameterised test.
// The tests after the suite cover what only the threadless mode has: when a gap runs its tasks and
// what it leaves behind.
class EventDispatcherTest : public ::testing::TestWithParam<WorkerMode> {
protected:
    void SetUp() override { BetweenFrames::runPending(); }
    void TearDown() override { BetweenFrames::runPending(); }
};

TEST_P(EventDispatcherTest, JobsRunInOrderAndWaitIdleReturnsOnlyAfterAllOfThem) {
    EventDispatcher events(GetParam());
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) events.post([&order, i] { order.push_back(i); });
    events.waitIdle();
    // The vector is read only after waitIdle, because in Thread mode the jobs fill it from another
    // thread.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(events.completedJobs(), 5u);
}

TEST_P(EventDispatcherTest, AJobThatWaitsForTheWorkerOrPostsAnotherDoesNotHang) {
    EventDispatcher events(GetParam());
    std::vector<int> order;
    bool insideJob = false;
    events.post([&] {
        insideJob = events.onWorkerThread();
        // Waiting here for all jobs would include the job that is doing the waiting, so it would
        // never end.
        events.waitIdle();  // returns at once inside a job
        events.post([&] { order.push_back(2); });
        order.push_back(1);
    });
    events.waitIdle();
    events.waitIdle();  // the job posted from the job
    // Without threads the inner job may need a gap of its own, so the test gives it one before the
    // last wait.
    if (GetParam() == WorkerMode::BetweenFrames) BetweenFrames::runPending();
    events.waitIdle();
    EXPECT_TRUE(insideJob);
    EXPECT_FALSE(events.onWorkerThread());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

INSTANTIATE_TEST_SUITE_P(BothHosts, EventDispatcherTest,
                         ::testing::Values(WorkerMode::Thread, WorkerMode::BetweenFrames),
                         [](const auto& info) { return info.param == WorkerMode::Thread ? "Thread" : "BetweenFrames"; });

TEST(EventDispatcherBetweenFramesTest, JobsWaitForTheGapBetweenFramesAndADispatcherGoneDropsThem) {
    BetweenFrames::runPending();
    std::vector<int> ran;
    {
        EventDispatcher events(WorkerMode::BetweenFrames);
        events.post([&] { ran.push_back(1); });
        EXPECT_TRUE(ran.empty()) << "a callback ran inside the frame that asked for it";
        // The return value is the number of tasks run, here the one job posted above.
        EXPECT_EQ(BetweenFrames::runPending(), 1u);
        EXPECT_EQ(ran, std::vector<int>{1});
        // No gap follows before the scope ends, so this job is still unstarted when the dispatcher
        // is destroyed.
        events.post([&] { ran.push_back(2); });
    }
    // The dispatcher is gone: as on the desktop, its unstarted jobs are dropped.
    BetweenFrames::runPending();
    EXPECT_EQ(ran, std::vector<int>{1});
}

TEST(BetweenFramesTest, ATaskPostedByATaskWaitsForTheNextGap) {
    BetweenFrames::runPending();
    std::vector<int> ran;
    BetweenFrames::post([&] {
        ran.push_back(1);
        BetweenFrames::post([&] { ran.push_back(2); });
    });
    // The result is 1, not 2: a task posted during the run is left for the next call, so a task
    // that keeps posting itself cannot hold up a frame forever.
    EXPECT_EQ(BetweenFrames::runPending(), 1u);
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_EQ(BetweenFrames::pendingCount(), 1u);
    EXPECT_EQ(BetweenFrames::runPending(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace
