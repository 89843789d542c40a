/*
 * Keeps both the focus flag and the reference to the one watcher in the GameSession, so callers
 * reach them through the runtime and not through a particular component.
 */
#include "game/menus/BackgroundChecker.hpp"

#include "engine/core/Singletons.hpp"
#include "game/core/GameSession.hpp"

namespace quendrel {

BackgroundChecker* BackgroundChecker::Instance(Runtime& runtime) {
    return GameSession::of(runtime).backgroundChecker.get();
}

bool& BackgroundChecker::AppInBackground(Runtime& runtime) { return GameSession::of(runtime).appInBackground; }

void BackgroundChecker::onFirstFrame() { keepFirstInstance(*this, GameSession::of(runtime()).backgroundChecker); }

void BackgroundChecker::onFocusChanged(bool hasFocus) { AppInBackground(runtime()) = !hasFocus; }

}  // namespace quendrel
