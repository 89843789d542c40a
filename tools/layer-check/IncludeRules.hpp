#pragma once
// Which file an #include reaches, and whether its layer may reach it.
// The compiler is the judge of spelling; this is the judge of destination:
// every include in src/ is resolved the way the compiler resolves it (the
// including file's folder first, then the layers' include roots), and the
// file it lands on must lie in a layer the including file's layer links and,
// inside the engine, in a folder below the including one.
#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quendrel::layercheck {

struct Include {
    int line = 0;
    std::string spelled;  // as written between the quotes or brackets
    bool angle = false;
};

// The #include lines of a source file (computed and commented-out ones are skipped).
std::vector<Include> includesOf(std::istream& in);

struct Rules {
    // Layer (a folder of src/) -> the layers its target links, itself included.
    std::map<std::string, std::vector<std::string>> sees;
    // Engine folder (path under src/engine) -> its tier; a folder may include
    // only folders on lower tiers.
    std::map<std::string, int> engineTier;
};

// The layers as the build links them.
std::map<std::string, std::vector<std::string>> buildLayers();

// Reads the engine's folder order: the lines of the block fenced by
// "```folder-order" in the README, lowest first, one tier per line, folders
// separated by spaces, anything after " -- " a description. Throws
// std::runtime_error naming the file when there is no such block.
std::map<std::string, int> readEngineOrder(const std::filesystem::path& readme);

// Every breach in one file of the tree rooted at src, each a sentence
// "src/...:LINE: ..." naming the include, where it lands and the rule it breaks.
std::vector<std::string> checkFile(const Rules& rules, const std::filesystem::path& src,
                                   const std::filesystem::path& file);

// Every breach in every C++ source and header under src.
std::vector<std::string> checkTree(const Rules& rules, const std::filesystem::path& src);

}  // namespace quendrel::layercheck
