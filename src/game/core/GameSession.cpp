/*
 * Adds the session to a runtime on first request; later requests get that same one.
 */
#include "game/core/GameSession.hpp"

#include <memory>

#include "engine/core/Runtime.hpp"
#include "game/core/AttemptReplay.hpp"

namespace quendrel {

GameSession& GameSession::of(Runtime& runtime) {
    if (auto* existing = runtime.system<GameSession>()) return *existing;
    return runtime.addSystem(std::make_unique<GameSession>(runtime));
}

// A reference, so callers also set the flag through it.
bool& AttemptReplay::watching(Runtime& game) { return GameSession::of(game).watchingReplay; }

}  // namespace quendrel
