/*
 * At the end of a frame, moves at most one sentence from the settings store to a timed overlay,
 * once the previous one has closed and no modal overlay is open.
 */
#include "engine/platform/services/StoreNotices.hpp"

#include <memory>

#include "engine/core/Runtime.hpp"
#include "engine/platform/services/Overlays.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"

namespace quendrel {

StoreNotices& StoreNotices::install(Runtime& runtime) {
    if (auto* existing = runtime.system<StoreNotices>()) return *existing;
    return runtime.addSystem(std::make_unique<StoreNotices>(runtime));
}

void StoreNotices::endFrame() {
    auto* services = runtime_.system<PlatformServices>();
    if (!services) return;
    Overlays& overlays = services->overlays();
    if (overlays.isOpen(shown_) || overlays.anyModal()) return;
    // Asked for only after the checks above, so no sentence is taken in a frame that cannot show
    // it.
    if (auto sentence = runtime_.settings().takeNotice()) shown_ = overlays.notice(std::move(*sentence), kSeconds);
}

}  // namespace quendrel
