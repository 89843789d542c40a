/*
 * Keeps the sound choice in two keys, reading either one as a mute and writing both together.
 */
#include "game/menus/SoundChoice.hpp"

#include "engine/store/SettingsStore.hpp"
#include "game/core/StoreKeys.hpp"

namespace quendrel {

bool storedSoundMuted(const SettingsStore& store) {
    // Keys that disagree, such as "On" with 1, read as muted.
    return store.getString(keys::SOUND) == "Off" || store.getInt(keys::Sound) == 1;
}

void storeSoundChoice(SettingsStore& store, bool muted) {
    store.setString(keys::SOUND, muted ? "Off" : "On");
    store.setInt(keys::Sound, muted ? 1 : 0);
}

}  // namespace quendrel
