// Attempts of any length up to the cap are recorded whole, one after another
// on the same tape; past the cap the attempt has no replay and the one before
// is kept.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/platform/Log.hpp"
#include "engine/replay/InputTape.hpp"

using namespace quendrel;

namespace {

// A frame time of its own for every frame, so a lost or doubled frame shows.
double frameTime(std::size_t i) { return 1.0 / 60.0 + static_cast<double>(i % 97) * 1e-6; }

struct Tape {
    Runtime rt;
    InputTape& tape = InputTape::of(rt);

    // Records an attempt of `frames` frames, the level naming it, and ends it.
    void attempt(std::size_t frames, int level) {
        tape.record(RecordingStart{level});
        for (std::size_t i = 0; i + 1 < frames; ++i) rt.runFrame(frameTime(i));
        tape.finishAfterThisFrame();
        rt.runFrame(frameTime(frames - 1));
    }
    void expectLast(std::size_t frames, int level) {
        const InputRecording* last = tape.lastAttempt();
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->start.level, level);
        ASSERT_EQ(last->frames.size(), frames) << "level " << level;
        for (std::size_t i = 0; i < frames; ++i)
            ASSERT_EQ(last->frames[i].realSeconds, frameTime(i)) << "level " << level << " frame " << i;
    }
};

TEST(InputTapeLength, AttemptsOfEveryLengthFollowingEachOtherAreEachKeptWhole) {
    Log::setEcho(false);
    Tape t;
    // Longer than three minutes, then short, then long again: each replaces the last.
    const std::size_t lengths[] = {60 * 60 * 3 + 500, 90, 60 * 60 * 5, 1};
    int level = 1;
    for (std::size_t frames : lengths) {
        t.attempt(frames, level);
        t.expectLast(frames, level);
        ++level;
    }
    // While the next attempt records, the last one stays as it was.
    t.tape.record(RecordingStart{9});
    t.rt.runFrames(30, 1.0 / 60.0);
    t.expectLast(1, 4);
    EXPECT_EQ(t.tape.totalFrames(), 30u);
}

TEST(InputTapeLength, AnAttemptPastTheCapHasNoReplayAndTheOneBeforeIsKept) {
    Log::setEcho(false);
    Tape t;
    t.attempt(120, 2);
    t.tape.record(RecordingStart{3});
    for (std::size_t i = 0; i < InputRecording::kMaxFrames + 10 && t.tape.recording(); ++i) t.rt.runFrame(1.0 / 60.0);
    EXPECT_FALSE(t.tape.recording()) << "recording stops at the cap";
    t.tape.finishAfterThisFrame();
    t.rt.runFrame(1.0 / 60.0);
    t.expectLast(120, 2);
}

}  // namespace
