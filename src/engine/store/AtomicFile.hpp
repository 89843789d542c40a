#pragma once
// Whole-file writes that never leave a half-written file behind: the text goes to
// a temporary file beside the target, which is synced and renamed over it, and
// the folder is synced so the rename survives a power cut.
#include <filesystem>
#include <optional>
#include <string>

namespace quendrel {

// Returns an error sentence naming the file, or nothing on success.
std::optional<std::string> writeFileAtomically(const std::filesystem::path& file, const std::string& contents);

// Reads a whole file; nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string* error = nullptr);

// Renames a damaged file out of the way to "<name>.damaged-<timestamp>" (plus a
// counter when taken); returns the new path, or nothing when the rename failed.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& file);

}  // namespace quendrel
