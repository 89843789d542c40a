#pragma once
// Watches the application's focus. One watcher lives across scene loads; a copy
// met when its scene is loaded again destroys itself.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace quendrel {

class BackgroundChecker : public Cloneable<BackgroundChecker> {
public:
    static inline Ref<BackgroundChecker> Instance;
    // True while the application does not have focus.
    static inline bool AppInBackground = false;

    void onFirstFrame() override;
    void onFocusChanged(bool hasFocus) override;
};

}  // namespace quendrel
