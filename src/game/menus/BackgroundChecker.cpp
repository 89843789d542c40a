/*
 * Keeps one focus watcher and mirrors each focus change, inverted, into a static flag.
 */
#include "game/menus/BackgroundChecker.hpp"

#include "engine/core/Singletons.hpp"

namespace quendrel {

void BackgroundChecker::onFirstFrame() { keepFirstInstance(*this, Instance); }

void BackgroundChecker::onFocusChanged(bool hasFocus) { AppInBackground = !hasFocus; }

}  // namespace quendrel
