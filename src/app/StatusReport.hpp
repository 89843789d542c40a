#pragma once
// What the web page (and its tests) can ask the running game: the scene, the
// frame, the level, the car in play, the panel on screen, the coins, the
// unlocked levels, where progress is kept and whether all of it is there yet,
// as one JSON text.
#include <string>

namespace quendrel {
class Runtime;
}

namespace quendrel::app {

// storage: "idb" when progress reaches the browser's storage, "memory" when it
// is lost on reload. "saved" is true when no change waits for the settings file
// and storageIdle says nothing waits to be copied from there to the storage.
std::string statusJson(Runtime& runtime, const std::string& storage, bool storageIdle = true);

}  // namespace quendrel::app
