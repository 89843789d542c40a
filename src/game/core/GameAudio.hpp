#pragma once
// The global audio pause as the HUD and the menus switch it.
#include "engine/audio/AudioSystem.hpp"

namespace quendrel {

inline void setGlobalAudioPause(bool paused) {
    if (AudioSystem* audio = AudioSystem::current()) audio->setPaused(paused);
}

inline bool globalAudioPaused() {
    AudioSystem* audio = AudioSystem::current();
    return audio && audio->paused();
}

}  // namespace quendrel
