#pragma once
// The runtime's audio pause as the HUD and the menus switch it.
#include "engine/audio/AudioSystem.hpp"

namespace quendrel {

inline void setGlobalAudioPause(Runtime& runtime, bool paused) { AudioSystem::of(runtime).setPaused(paused); }

inline bool globalAudioPaused(Runtime& runtime) { return AudioSystem::of(runtime).paused(); }

}  // namespace quendrel
