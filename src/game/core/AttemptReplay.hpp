#pragma once
// Shared state of a replayed attempt. While the gameplay scene plays a recorded
// attempt back, the level's results are shown again but not stored, posted or
// reported again, and no ad is asked for.
#include <cstdint>

namespace quendrel {

class Runtime;

struct AttemptReplay {
    // The given game is playing a recorded attempt back.
    static bool& watching(Runtime& game);

    // Start flags a recording keeps: state from before the attempt that the
    // HUD's buttons change.
    static constexpr std::uint32_t kReverseAtStart = 1;
    // The attempt was a practice drive of its level's lot.
    static constexpr std::uint32_t kPracticeDrive = 2;
};

// The HUD buttons whose presses a recording keeps, by mark number; a replay
// presses them again in the frames they were pressed in.
enum class HudMark : int {
    Pause,
    Resume,
    ButtonControls,
    TiltControls,
    Reverse,
    Camera,
    CloseTutorial,
    Continue,
    GiveUp,
    VideoReward,  // a rewarded video paid out: the continue it buys
    Count
};

}  // namespace quendrel
