#pragma once
// A tap on a locked level's card says how to open it: for a few seconds the
// card's words read "Finish level N-1" / "to open it", then its name again.
// The level's own button still does nothing for a locked level.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Text.hpp"

namespace quendrel {

class LockedLevelHint : public Cloneable<LockedLevelHint> {
public:
    int level = 2;
    Ref<Text> label;  // the card's words
    std::string name;  // what they read at rest
    static constexpr double kShownSeconds = 2.5;

    void onFrame() override;
    // The card was tapped: explains the lock, if the level is locked.
    void Explain();
    static std::string explanation(int level);

private:
    double until_ = -1.0;
};

}  // namespace quendrel
