#include "game/menus/LockedLevelHint.hpp"

#include "engine/core/Runtime.hpp"
#include "game/menus/MenuPanels.hpp"

namespace quendrel {

std::string LockedLevelHint::explanation(int level) {
    return "Finish level " + std::to_string(level - 1) + "\nto open it";
}

void LockedLevelHint::Explain() {
    Runtime& rt = runtime();
    if (levelUnlocked(rt.settings(), level)) return;
    if (Text* words = label.get()) words->text = explanation(level);
    until_ = rt.clock().realTime() + kShownSeconds;
}

void LockedLevelHint::onFrame() {
    if (until_ < 0.0) return;
    Runtime& rt = runtime();
    // Back to the name when the time is up, or at once when the level has opened.
    if (rt.clock().realTime() < until_ && !levelUnlocked(rt.settings(), level)) return;
    if (Text* words = label.get()) words->text = name;
    until_ = -1.0;
}

}  // namespace quendrel
