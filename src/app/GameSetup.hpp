#pragma once
// Builds the running game: the runtime with the settings store in the data
// folder, the input, sound, haptics and online services, the scene table, and
// the first scene.
#include <memory>

#include "app/AppOptions.hpp"
#include "content/GameAssembly.hpp"
#include "engine/core/Runtime.hpp"

namespace quendrel::app {

using content::SoundOutput;

// The runtime in the data folder the options name, put together as every game
// is (content/GameAssembly.hpp).
std::unique_ptr<Runtime> makeRuntime(const AppOptions& options, SoundOutput sound);

// Whether the run starts with the high look: the launch option, else the
// choice stored in the data folder, else the options' default.
bool startsWithHighGraphics(const AppOptions& options);

// Loads the first scene: with --replay FILE, the file's level playing it back;
// with --level N, stores "LevelNumber" = N and opens the
// gameplay scene; otherwise the menu.
void loadFirstScene(Runtime& runtime, const AppOptions& options);

}  // namespace quendrel::app
