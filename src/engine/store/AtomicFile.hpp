#pragma once
// Whole-file writes that never leave a half-written file behind: the text goes to
// a temporary file beside the target, which is synced and renamed over it, and
// the folder is synced so the rename survives a power cut.
#include <filesystem>
#include <optional>
#include <string>

namespace quendrel {

// Returns an error sentence naming the file, or nothing on success. Every write
// has a temporary file of its own ("<name>.tmp-<process>-<count>"), so two
// copies of the game on one folder never write into the same one; the last
// rename wins.
// `cause`, when given, gets the system's own words for a failure ("No space
// left on device").
std::optional<std::string> writeFileAtomically(const std::filesystem::path& file, const std::string& contents,
                                               std::string* cause = nullptr);

// Removes temporary files of `file` left behind by writes that were cut off
// (a crash, a kill) once they are older than maxAge, so a live write of another
// copy of the game is never touched. Only exact "<name>.tmp" and
// "<name>.tmp-<digits>-<digits>" regular files go; `file` itself never does.
// Returns how many were removed.
int removeStaleTemporaryFiles(const std::filesystem::path& file, std::filesystem::file_time_type::duration maxAge);

// Reads a whole file; nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string* error = nullptr);

// Renames a damaged file out of the way to "<name>.damaged-<timestamp>" (plus a
// counter when taken); returns the new path, or nothing when the rename failed.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& file);

}  // namespace quendrel
