/*
 * Reads the settings store only when no practice level is set.
 */
#include "game/core/Practice.hpp"

#include "engine/store/SettingsStore.hpp"
#include "game/core/StoreKeys.hpp"

namespace quendrel {

int Practice::levelInPlay(const SettingsStore& store) { return active() ? level : store.getInt(keys::LevelNumber); }

}  // namespace quendrel
