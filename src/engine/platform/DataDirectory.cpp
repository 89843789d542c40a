/*
 * Chooses the data folder by falling through several sources until one gives an answer, ending at
 * a folder under the current directory. Variables are read through the lookup passed in, and the
 * shorter overload supplies std::getenv. Only the per-user step creates its folder.
 */
#include "engine/platform/DataDirectory.hpp"

#include <SDL.h>

#include <cstdlib>

namespace quendrel {
namespace {

#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__) && !defined(__APPLE__)
constexpr bool kUsesXdg = true;
#else
constexpr bool kUsesXdg = false;
#endif

// Unset, empty and relative values all give nullopt, so the caller moves on. With
// XDG_DATA_HOME=data and HOME=/home/user, xdgDataHome() returns /home/user/.local/share.
std::optional<std::filesystem::path> absolutePathIn(const EnvironmentLookup& environment, const char* name) {
    const char* value = environment(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path = value;
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> userDataFolder(const EnvironmentLookup& environment) {
    if (kUsesXdg) {
        // The folder SDL's pref path gives on these systems, with the XDG rule
        // applied properly: SDL takes an empty XDG_DATA_HOME as the filesystem root.
        auto base = xdgDataHome(environment);
        if (!base) return std::nullopt;
        std::filesystem::path folder = *base / "Quendrel" / "quendrel";
        std::error_code ec;
        // A folder that already exists is no error, and with the error_code overload a failed
        // creation does not throw; the path is returned either way.
        std::filesystem::create_directories(folder, ec);
        return folder;
    }
    if (char* pref = SDL_GetPrefPath("Quendrel", "quendrel")) {
        std::filesystem::path folder = pref;
        SDL_free(pref);
        return folder;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> xdgDataHome(const EnvironmentLookup& environment) {
    if (auto xdg = absolutePathIn(environment, "XDG_DATA_HOME")) return xdg;
    if (auto home = absolutePathIn(environment, "HOME")) return *home / ".local" / "share";
    return std::nullopt;
}

std::filesystem::path resolveDataDirectory(const std::string& commandLineFolder) {
    return resolveDataDirectory(commandLineFolder, [](const char* name) -> const char* { return std::getenv(name); });
}

std::filesystem::path resolveDataDirectory(const std::string& commandLineFolder, const EnvironmentLookup& environment) {
    if (!commandLineFolder.empty()) return commandLineFolder;
    // Unlike the XDG variables, this one may hold a relative path.
    if (const char* env = environment(kDataDirEnvironment); env && *env) return env;
    if (auto folder = userDataFolder(environment)) return *folder;
    std::error_code ec;
    // current_path can fail, for instance when the working directory was deleted; the result is
    // then ./quendrel-data.
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return (ec ? std::filesystem::path(".") : here) / "quendrel-data";
}

}  // namespace quendrel
