/*
 * Binds each command-line option to a field of the caller's options, so a field whose option is
 * not given keeps the value it came with. Range and word checks run while the arguments are
 * parsed; the safe-area numbers go through a local list first, because their count decides how
 * they are spread over the edges. Help and errors leave by one catch, which turns them into an
 * exit code.
 */
#include "app/AppOptions.hpp"

#include <CLI/CLI.hpp>
#include <vector>

namespace quendrel::app {

std::optional<int> parseCommandLine(int argc, const char* const* argv, AppOptions& o) {
    CLI::App cli{"Quendrel: park every car of the level in its bay without a scratch."};
    // The range check covers typed values only, so the default 0 can still mean that no level was
    // asked for.
    cli.add_option("--level", o.level, "Start in this level (1-10): stores it and opens the gameplay scene")
        ->check(CLI::Range(1, 10));
    cli.add_option("--level-file", o.levelFile,
                   "Play this level file, checked as the shipped levels are; it takes the place of the level "
                   "its \"level\" field names (docs/levels.md describes the format)")
        ->excludes("--level");
    cli.add_option("--data-dir", o.dataDir, "Folder for the settings file (default: the user's data folder)");
    cli.add_option("--asset-dir", o.assetDir,
                   "Folder of the game's data files (default: QUENDREL_ASSET_DIR, else assets/ next to the program, "
                   "in its parent folder, or in ../share/games/quendrel)");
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
    cli.add_option("--graphics", o.graphics,
                   "high (sun shadows, smoothed edges, effects) or low (none of them, for small or slow GPUs) for this run, "
                   "whatever the settings hold; default: the settings' choice")
        ->check(CLI::IsMember({"high", "low"}));
    cli.add_option("--graphics-default", o.graphicsDefault,
                   "high or low: the look while the settings hold no choice; default high")
        ->check(CLI::IsMember({"high", "low"}));
    // The option keeps a reference to this list, so it must stay alive until parsing is done.
    std::vector<float> insets;
    cli.add_option("--safe-area", insets,
                   "Pixels of the screen covered by a notch or system bars: one number for every edge, or four "
                   "(left top right bottom); default 0")
        ->expected(1, 4)
        ->check(CLI::Range(0.f, 2000.f));
    try {
        cli.parse(argc, argv);
        if (insets.size() == 1) o.safeArea = {insets[0], insets[0], insets[0], insets[0]};
        else if (insets.size() == 4) o.safeArea = {insets[0], insets[2], insets[1], insets[3]};
        else if (!insets.empty())
            throw CLI::ValidationError("--safe-area", "give one number for every edge, or four: left top right bottom");
    } catch (const CLI::ParseError& e) {
        // Help also arrives here, with exit code 0, so callers must test whether a value is
        // present, not whether it is nonzero.
        return cli.exit(e);
    }
    return std::nullopt;
}

}  // namespace quendrel::app
