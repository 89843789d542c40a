#pragma once
// The program's command line.
#include <optional>
#include <string>

#include "engine/platform/SafeArea.hpp"

namespace quendrel::app {

struct AppOptions {
    int level = 0;  // 0: start where the game starts (the menu)
    std::string levelFile;  // a level file played in place of the shipped level of its number
    std::string dataDir;
    std::string assetDir;  // empty: found next to the program
    bool offline = false;
    bool headless = false;
    bool demo = false;
    int frames = -1;  // -1: run until quit
    std::string screenshot;
    std::string replay;  // a replay file to play back in its level
    int width = 1280;
    int height = 720;
    SafeArea safeArea;  // pixels covered at each edge; the web page sets its own later
    // "high": sun shadows and multisampling; "low": neither, for small GPUs.
    std::string graphics;  // "high" or "low" fixes the look for this run; empty: the stored choice
    std::string graphicsDefault = "high";  // the look when nothing is stored (the browser says "low" on a weak GPU)
};

// Parses the command line. Returns an exit code when the program should stop
// at once (--help, a bad option), with the message already printed.
std::optional<int> parseCommandLine(int argc, const char* const* argv, AppOptions& options);

}  // namespace quendrel::app
