/*
 * Replaces files whole by way of a temporary file, clears away temporary files that were left
 * behind, reads files and renames damaged ones. A write creates a uniquely named file beside the
 * target, fills it, syncs it, renames it over the target and then syncs the folder; that order is
 * what keeps the old contents in place until the new ones are complete. The naming in
 * uniqueTemporaryFile and the matching in isTemporaryName must agree, or the cleanup misses what
 * the writer leaves.
 */
#include "engine/store/AtomicFile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace quendrel {
namespace {
// Reads errno, so it must run straight after the failed call, before a close or unlink can
// overwrite it.
std::string why(const std::string& what, const std::filesystem::path& p) {
    return what + " '" + p.string() + "': " + std::strerror(errno);
}
constexpr const char* kTemporarySuffix = ".tmp";

// The process id separates running copies and the atomic counter separates writes within one,
// across threads too: "a.json.tmp-412-1", then "a.json.tmp-412-2". The name stays in the target's
// folder because rename cannot cross file systems.
std::filesystem::path uniqueTemporaryFile(const std::filesystem::path& file) {
    static std::atomic<std::uint64_t> counter{0};
    return file.string() + kTemporarySuffix + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

bool allDigits(const std::string& s) {
    // Without this an empty part, as in "a.json.tmp--5", would pass as a number.
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// "<name>.tmp" (older builds) or "<name>.tmp-<digits>-<digits>".
bool isTemporaryName(const std::string& candidate, const std::string& name) {
    const std::string prefix = name + kTemporarySuffix;
    if (candidate.compare(0, prefix.size(), prefix) != 0) return false;
    if (candidate.size() == prefix.size()) return true;
    const std::string rest = candidate.substr(prefix.size());
    if (rest[0] != '-') return false;
    // For "-412-7" the second dash is at 4, giving "412" and "7". With "-1-2-3" the second part is
    // "2-3", which is not all digits, so the name is left alone.
    const std::size_t dash = rest.find('-', 1);
    return dash != std::string::npos && allDigits(rest.substr(1, dash - 1)) && allDigits(rest.substr(dash + 1));
}
}  // namespace

int removeStaleTemporaryFiles(const std::filesystem::path& file, std::filesystem::file_time_type::duration maxAge) {
    namespace fs = std::filesystem;
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string name = file.filename().string();
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    std::error_code ec;
    // A folder that cannot be opened sets ec, so the loop is skipped and the result is 0.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path candidate = it->path();
        std::error_code entryError;
        if (candidate.filename() == file.filename() || !isTemporaryName(candidate.filename().string(), name)) continue;
        // is_regular_file follows links, so links need their own test to be left alone.
        if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
        const auto written = fs::last_write_time(candidate, entryError);
        // With a maxAge of an hour, a file written 59 minutes ago stays and one written 60 minutes
        // ago goes. A file whose time cannot be read also stays.
        if (entryError || now - written < maxAge) continue;
        if (fs::remove(candidate, entryError)) ++removed;
    }
    return removed;
}

std::optional<std::string> writeFileAtomically(const std::filesystem::path& file, const std::string& contents,
                                               std::string* cause) {
    // Copies errno into the caller's cause, so like why() it has to run before the cleanup calls.
    const auto failed = [cause](std::string sentence) {
        if (cause) *cause = std::strerror(errno);
        return sentence;
    };
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // O_EXCL: a name still held by another writer (a copy of the game in another
    // container can have our process id) is skipped, never written into.
    std::filesystem::path temp = uniqueTemporaryFile(file);
    // The target takes over this file's mode on rename, so it ends up accessible to its owner
    // only, whatever mode the old file had.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Only a taken name is worth another try, up to 100 attempts in all; other errors end the loop
    // at once.
    for (int tries = 1; fd < 0 && errno == EEXIST && tries < 100; ++tries) {
        temp = uniqueTemporaryFile(file);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0) return failed(why("cannot create", temp));
    std::size_t written = 0;
    // write may accept fewer bytes than asked, so the loop goes on from where it stopped. Empty
    // contents skip it and leave an empty file.
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string e = failed(why("cannot write", temp));
            ::close(fd);
            ::unlink(temp.c_str());
            return e;
        }
        written += static_cast<std::size_t>(n);
    }
    // Must come before the rename; otherwise a power cut could leave the target's name on data
    // that had not reached the disk.
    if (::fsync(fd) != 0) {
        std::string e = failed(why("cannot sync", temp));
        ::close(fd);
        ::unlink(temp.c_str());
        return e;
    }
    ::close(fd);
    // rename swaps the name in one step: another process opening the target gets either the old
    // contents or the new.
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        std::string e = failed(why("cannot replace", file));
        ::unlink(temp.c_str());
        return e;
    }
    // The new contents already stand under the target's name, so trouble with syncing the folder
    // is not reported as a failed write.
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return std::nullopt;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = why("cannot open", file);
        return std::nullopt;
    }
    // An empty file gives an empty string, not nothing, so callers can tell it from one that could
    // not be opened.
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        if (error) *error = why("cannot read", file);
        return std::nullopt;
    }
    return text.str();
}

std::optional<std::filesystem::path> setAside(const std::filesystem::path& file) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // The stamp is in UTC, so it does not depend on the machine's time zone.
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::error_code ec;
    std::filesystem::path aside = file.string() + ".damaged-" + stamp;
    // The stamp counts whole seconds, so a second file set aside within the same second gets "-2",
    // the next "-3".
    for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n)
        aside = file.string() + ".damaged-" + stamp + "-" + std::to_string(n);
    std::filesystem::rename(file, aside, ec);
    if (ec) return std::nullopt;
    return aside;
}

}  // namespace quendrel
