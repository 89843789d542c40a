/*
 * Finds the asset folder and keeps it in one function-local state shared by the setter, the getter
 * and the error text. The first read runs the search unless a root was set before, and stores both
 * the result and the folders tried. The error text is built from that stored list.
 */
#include "engine/platform/AssetDirectory.hpp"

#include <SDL.h>

#include <cstdlib>
#include <optional>

namespace quendrel {
namespace {

struct RootState {
    std::optional<std::filesystem::path> root;
    std::vector<std::filesystem::path> tried;
};

RootState& state() {
    static RootState s;
    return s;
}

std::filesystem::path programFolder() {
    // SDL allocates this string, so it is copied into the path and then freed. Null becomes an
    // empty path, which ends the search with nothing tried.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path p = base;
    SDL_free(base);
    return p;
}

// The error_code overload makes a missing or unreadable folder count as false instead of throwing.
bool holdsLevels(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(folder / "levels", ec);
}

}  // namespace

AssetSearch findAssetRoot(const std::string& commandLineFolder) {
    AssetSearch search;
    if (!commandLineFolder.empty()) {
        search.root = commandLineFolder;
        search.tried.push_back(search.root);
        return search;
    }
    if (const char* env = std::getenv(kAssetDirEnvironment); env && *env) {
        search.root = env;
        search.tried.push_back(search.root);
        return search;
    }
    const std::filesystem::path exe = programFolder();
    if (exe.empty()) return search;
    for (const std::filesystem::path& candidate :
         {exe / "assets", exe / ".." / "assets", exe / ".." / "share" / "games" / "quendrel",
          exe / ".." / "share" / "quendrel" / "assets"}) {
        // Folds ".." by text alone, without touching the disk: /usr/games/../share/games/quendrel
        // becomes /usr/share/games/quendrel.
        const std::filesystem::path clean = candidate.lexically_normal();
        search.tried.push_back(clean);
        if (holdsLevels(clean)) {
            search.root = clean;
            break;
        }
    }
    return search;
}

void setAssetRoot(std::filesystem::path root) {
    state().root = std::move(root);
    state().tried.clear();
}

const std::filesystem::path& assetRoot() {
    RootState& s = state();
    // Tests whether a root is stored, not whether it is empty, so a failed search is not repeated.
    if (!s.root) {
        AssetSearch found = findAssetRoot();
        s.root = found.root;
        s.tried = std::move(found.tried);
    }
    return *s.root;
}

std::string assetRootProblem() {
    if (!assetRoot().empty()) return {};
    std::string looked;
    for (const std::filesystem::path& p : state().tried) looked += (looked.empty() ? "" : ", ") + p.string();
    return "The game's asset folder was not found (looked in " + (looked.empty() ? "no folder" : looked) +
           "); give one with --asset-dir or " + kAssetDirEnvironment + ".";
}

}  // namespace quendrel
