#include "engine/platform/DataDirectory.hpp"

#include <SDL.h>

#include <cstdlib>

namespace quendrel {

std::filesystem::path resolveDataDirectory(const std::string& commandLineFolder) {
    if (!commandLineFolder.empty()) return commandLineFolder;
    if (const char* env = std::getenv(kDataDirEnvironment); env && *env) return env;
    if (char* pref = SDL_GetPrefPath("Quendrel", "quendrel")) {
        std::filesystem::path p = pref;
        SDL_free(pref);
        return p;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "quendrel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "quendrel";
    return std::filesystem::current_path() / "quendrel-data";
}

}  // namespace quendrel
