#pragma once
// Where the game keeps its files: the folder given on the command line, else
// the QUENDREL_DATA_DIR environment variable, else the user's data folder
// (SDL's pref path, or $XDG_DATA_HOME/quendrel, or ~/.local/share/quendrel).
#include <filesystem>
#include <string>

namespace quendrel {

inline constexpr const char* kDataDirEnvironment = "QUENDREL_DATA_DIR";

std::filesystem::path resolveDataDirectory(const std::string& commandLineFolder = {});

}  // namespace quendrel
