#pragma once
// Where the game's read-only files (the level layouts) live. The program finds
// them next to itself, so a moved or installed copy plays the same levels:
//   1. the folder given on the command line (--asset-dir),
//   2. the QUENDREL_ASSET_DIR environment variable,
//   3. <program folder>/assets (the build folder, which gets a copy),
//   4. <program folder>/../assets (a build folder inside the source tree),
//   5. <program folder>/../share/games/quendrel (installed: the program in
//      /usr/games, its data in /usr/share/games/quendrel, as Debian keeps games),
//   6. <program folder>/../share/quendrel/assets (an older installed layout).
// A folder counts when it holds levels/. A given folder (1 or 2) is taken as it
// is, so a wrong one is reported rather than passed over.
#include <filesystem>
#include <string>
#include <vector>

namespace quendrel {

inline constexpr const char* kAssetDirEnvironment = "QUENDREL_ASSET_DIR";

struct AssetSearch {
    std::filesystem::path root;                // empty when no folder was found
    std::vector<std::filesystem::path> tried;  // in the order looked at
};

AssetSearch findAssetRoot(const std::string& commandLineFolder = {});

// The root the game reads from. Set once at start-up (the web build sets the
// folder its file system packs the assets at); until then the search above
// runs on first use.
void setAssetRoot(std::filesystem::path root);
const std::filesystem::path& assetRoot();
// Why assetRoot() is empty: a sentence listing the folders looked at (empty when it is not).
std::string assetRootProblem();

}  // namespace quendrel
