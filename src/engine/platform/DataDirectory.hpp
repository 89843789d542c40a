#pragma once
// Where the game keeps its files: the folder given on the command line, else
// the QUENDREL_DATA_DIR environment variable, else the user's data folder
// (on Linux and the BSDs $XDG_DATA_HOME/Quendrel/quendrel or
// ~/.local/share/Quendrel/quendrel, where SDL would put it; elsewhere SDL's pref path).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quendrel {

inline constexpr const char* kDataDirEnvironment = "QUENDREL_DATA_DIR";

// Looks up an environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

std::filesystem::path resolveDataDirectory(const std::string& commandLineFolder = {});
std::filesystem::path resolveDataDirectory(const std::string& commandLineFolder, const EnvironmentLookup& environment);

// The base folder for user data by the XDG rule: $XDG_DATA_HOME when it is an
// absolute path (empty or relative counts as unset), else $HOME/.local/share;
// nothing when neither gives an absolute path.
std::optional<std::filesystem::path> xdgDataHome(const EnvironmentLookup& environment);

}  // namespace quendrel
