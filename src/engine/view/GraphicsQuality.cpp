/*
 * Finds the runtime's quality object or adds it on first use, so callers share one setting.
 */
#include "engine/view/GraphicsQuality.hpp"

#include <memory>

#include "engine/core/Runtime.hpp"

namespace quendrel {

GraphicsQuality& GraphicsQuality::of(Runtime& runtime) {
    if (auto* existing = runtime.system<GraphicsQuality>()) return *existing;
    return runtime.addSystem(std::make_unique<GraphicsQuality>());
}

}  // namespace quendrel
