/*
 * Keeps the practised level in the session, where 0 stands for no practice.
 */
#include "game/core/Practice.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/GameSession.hpp"
#include "game/core/StoreKeys.hpp"

namespace quendrel {

int Practice::level(Runtime& game) { return GameSession::of(game).practiceLevel; }

void Practice::start(Runtime& game, int n) { GameSession::of(game).practiceLevel = n; }

int Practice::levelInPlay(Runtime& game) {
    // Practising level 4 with 7 stored gives 4, and 7 again after end().
    return active(game) ? level(game) : game.settings().getInt(keys::LevelNumber);
}

}  // namespace quendrel
