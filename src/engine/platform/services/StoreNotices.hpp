#pragma once
// Says on screen what the settings store has to tell the player (this run does
// not save, a damaged file was reset or partly recovered, a save failed), one
// sentence at a time and only while no dialog (a sign-in prompt, an ad) covers
// the screen, so none is hidden underneath one.
#include "engine/core/EngineSystem.hpp"

namespace quendrel {

class Runtime;

class StoreNotices : public EngineSystem {
public:
    // Long enough to read the sentence.
    static constexpr float kSeconds = 8.f;

    explicit StoreNotices(Runtime& runtime) : runtime_(runtime) {}
    // Adds the system to a runtime that has none; the services must be installed.
    static StoreNotices& install(Runtime& runtime);

    void endFrame() override;

private:
    Runtime& runtime_;
    int shown_ = 0;  // the overlay of the sentence on screen, if any
};

}  // namespace quendrel
