#pragma once
// Puts together a runtime the game can run on: physics, input, sound, haptics,
// the online services, the store's merge rules and notices, the game's session
// and its scene table. The program and
// the tests build their games through this one step, so a test plays on the
// program's own assembly; only what is made before it (the runtime's data
// folder, the screen, a test's network) differs.
#include <filesystem>

#include "engine/platform/services/ServiceSettings.hpp"
#include "engine/platform/SafeArea.hpp"

namespace quendrel {
class Runtime;
}

namespace quendrel::content {

// Loopback mixes only when asked, into memory: tests listen to the game with it.
enum class SoundOutput { Device, Silent, Loopback };

// The loopback mix's sample rate: 800 samples to a frame of 1/60 s.
inline constexpr int kLoopbackRate = 48000;

struct GameParts {
    SoundOutput sound = SoundOutput::Silent;
    ServiceSettings services;
    // The screen's covered edges, kept clear by the controls and the service overlays.
    SafeArea safeArea;
    // A level file played in place of the shipped level of the number it gives.
    std::filesystem::path levelFile;
    int level = 0;
};

void assembleGame(Runtime& runtime, const GameParts& parts);

}  // namespace quendrel::content
