#pragma once
// What the web page (and its tests) can ask the running game: the scene, the
// frame, the level, the car in play, the panel on screen, the coins, the
// unlocked levels and where progress is kept, as one JSON text.
#include <string>

namespace quendrel {
class Runtime;
}

namespace quendrel::app {

// "idb" when progress reaches the browser's storage, "memory" when it is lost on reload.
std::string statusJson(Runtime& runtime, const std::string& storage);

}  // namespace quendrel::app
