#pragma once
// The HUD's "Level 3 - Car 2 of 4": the level in play (the stored one, or
// the one practised) and which of the level's cars is in play.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Text.hpp"

namespace quendrel {

class LevelProgressLabel : public Cloneable<LevelProgressLabel> {
public:
    Ref<Text> text;

    void onFrame() override;

    // car is counted from 1; a level without cars (a faulty file) names the level only.
    static std::string words(int level, int car, int cars);
    // The same written over `out`, reusing its storage.
    static void writeWords(std::string& out, int level, int car, int cars);

private:
    const Text* shownOn_ = nullptr;  // the text last written, and what it says
    int level_ = 0, car_ = 0, cars_ = 0;
};

}  // namespace quendrel
