/*
 * Looks the car registry up through the session's reference, so each runtime gets its own.
 */
#include "game/core/GameManager.hpp"

#include "engine/core/Singletons.hpp"
#include "game/core/GameSession.hpp"

namespace quendrel {

GameManager* GameManager::Instance(Runtime& runtime) {
    return findOrCreate(GameSession::of(runtime).gameManager, "GameManager", runtime);
}

}  // namespace quendrel
