#include "app/AppOptions.hpp"

#include <CLI/CLI.hpp>

namespace quendrel::app {

std::optional<int> parseCommandLine(int argc, const char* const* argv, AppOptions& o) {
    CLI::App cli{"Quendrel: park every car of the level in its bay without a scratch."};
    cli.add_option("--level", o.level, "Start in this level (1-10): stores it and opens the gameplay scene")
        ->check(CLI::Range(1, 10));
    cli.add_option("--level-file", o.levelFile,
                   "Play this level file, checked as the shipped levels are; it takes the place of the level "
                   "its \"level\" field names (docs/levels.md describes the format)")
        ->excludes("--level");
    cli.add_option("--data-dir", o.dataDir, "Folder for the settings file (default: the user's data folder)");
    cli.add_option("--asset-dir", o.assetDir,
                   "Folder of the game's data files (default: QUENDREL_ASSET_DIR, else assets/ next to the program, "
                   "in its parent folder, or in ../share/quendrel)");
    cli.add_flag("--offline", o.offline, "Act as if there were no internet connection");
    cli.add_flag("--headless", o.headless, "No window: run the game with a fixed frame time of 1/60 s");
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::Range(1, 100000000));
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE and exit");
    cli.add_option("--replay", o.replay,
                   "Play the replay FILE back in its level (with --headless: to its end, then say whether every "
                   "frame came out as recorded)");
    cli.add_flag("--demo", o.demo, "Run the headless demo and print what happens");
    cli.add_option("--width", o.width, "Window or screenshot width in pixels")->check(CLI::Range(320, 7680));
    cli.add_option("--height", o.height, "Window or screenshot height in pixels")->check(CLI::Range(240, 4320));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}

}  // namespace quendrel::app
