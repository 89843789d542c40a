#pragma once
// Watches the application's focus. One watcher lives across scene loads; a copy
// met when its scene is loaded again destroys itself.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace quendrel {

class BackgroundChecker : public Cloneable<BackgroundChecker> {
public:
    // The game's watcher: the first one, which lives across scene loads.
    static BackgroundChecker* Instance(Runtime& runtime);
    // True while the application does not have focus.
    static bool& AppInBackground(Runtime& runtime);

    void onFirstFrame() override;
    void onFocusChanged(bool hasFocus) override;
};

}  // namespace quendrel
