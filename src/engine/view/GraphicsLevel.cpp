/*
 * Settles the look in layers: the launch option first, then a stored kHigh or kLow, then the
 * host's default.
 */
#include "engine/view/GraphicsLevel.hpp"

#include <memory>

#include "engine/core/Runtime.hpp"
#include "engine/store/SettingsStore.hpp"

namespace quendrel {

GraphicsLevel& GraphicsLevel::of(Runtime& runtime) {
    if (auto* existing = runtime.system<GraphicsLevel>()) return *existing;
    return runtime.addSystem(std::make_unique<GraphicsLevel>());
}

bool GraphicsLevel::chosenHigh(const SettingsStore& store) const {
    // A damaged value counts as no choice.
    switch (store.getInt(kKey)) {
        case kHigh:
            return true;
        case kLow:
            return false;
        default:
            return defaultHigh_;
    }
}

bool GraphicsLevel::high(const SettingsStore& store) const { return launch_ ? *launch_ : chosenHigh(store); }

// Writes the store only: under a launch choice chosenHigh() follows the new value while high()
// stays as it was.
void GraphicsLevel::choose(SettingsStore& store, bool high) { store.setInt(kKey, high ? kHigh : kLow); }

}  // namespace quendrel
