/*
 * Both accessors share one static reference and leave finding or creating the manager to
 * findOrCreate.
 */
#include "game/core/GameManager.hpp"

#include "engine/core/Singletons.hpp"

namespace quendrel {

GameManager* GameManager::Instance() { return findOrCreate(instance, "GameManager"); }
GameManager* GameManager::Instance(Runtime& runtime) { return findOrCreate(instance, "GameManager", runtime); }

}  // namespace quendrel
