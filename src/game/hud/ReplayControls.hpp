#pragma once
// Records every attempt at a level and plays one back. A fresh gameplay scene
// records the player's controls frame by frame until the level-complete or
// game-over panel shows; their Replay button loads the scene again and plays
// the attempt back with the driving controls hidden, at one or two frames per
// shown frame, with a bar to change the speed and save the replay to a file.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"

namespace quendrel {

struct InputRecording;

class ReplayControls : public Cloneable<ReplayControls> {
public:
    Ref<SceneObject> replayBar;   // shown while a replay plays
    Ref<Text> speedText;          // "1×" or "2×"
    Ref<Text> statusText;         // what the bar says about the replay
    Ref<SceneObject> completeReplayButton, gameoverReplayButton;

    void onCreate() override;
    void onAfterFrame() override;
    // Leaving the scene ends what the tape does in it.
    void onDestroy() override;

    // Buttons.
    void ReplayButton();
    void ReplaySpeedButton();
    void SaveReplayButton();

    // Plays the marks of a recorded frame: the HUD buttons pressed in it.
    static void pressMarked(Runtime& rt, int mark);

private:
    const InputRecording* replayable() const;
    void showSpeed();
};

}  // namespace quendrel
