#pragma once
// A fresh folder for one fuzz input, removed afterwards. It lives under the
// system's temporary folder (TMPDIR): scripts/fuzz.sh points that at a memory
// file system where there is one, since every save syncs the disk.
#include <filesystem>
#include <string_view>

namespace quendrel::fuzz {

class ScratchFolder {
public:
    ScratchFolder();  // aborts when no folder can be made: the harness cannot run
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes the bytes as the named file in the folder; returns its path.
    std::filesystem::path write(const char* name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

}  // namespace quendrel::fuzz
