#include "engine/store/SettingsWriter.hpp"

#include <cerrno>
#include <utility>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "engine/platform/Log.hpp"
#include "engine/store/AtomicFile.hpp"

namespace quendrel {
namespace {

// Holds an exclusive lock on "<file>.lock" while it lives, so two copies of the
// game never read, merge and write the settings at once. A folder where the
// lock file cannot be made gets no lock: the write that follows fails there too.
#ifndef __EMSCRIPTEN__
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& file) {
        const std::string lockFile = file.string() + ".lock";
        fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};
#else
// A page's game writes between its own frames: there is no one to take turns with.
struct FileLock {
    explicit FileLock(const std::filesystem::path&) {}
};
#endif

}  // namespace

SettingsWriter::SettingsWriter(std::filesystem::path file, WorkerMode mode)
    : file_(std::move(file)), mode_(mode), self_(std::make_shared<SettingsWriter*>(this)) {}

SettingsWriter::~SettingsWriter() {
    waitUntilIdle();
    self_.reset();
    {
        // Set under the mutex so the worker cannot miss it between testing its condition and going
        // to sleep, which would leave join() waiting forever.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void SettingsWriter::setBase(const SettingsValues& values) {
    std::lock_guard lock(mutex_);
    base_ = values;
}

void SettingsWriter::setMergeRules(MergeRules rules) {
    std::lock_guard lock(mutex_);
    rules_ = std::move(rules);
}

std::optional<std::string> SettingsWriter::takeFailureNotice() {
    std::lock_guard lock(mutex_);
    return std::exchange(failureNotice_, std::nullopt);
}

void SettingsWriter::submit(const SettingsValues& values) {
    {
        std::lock_guard lock(mutex_);
        pending_.copyFrom(values);
        hasPending_ = true;
        ++requested_;
        if (!worker_.joinable()) startWorker();
    }
    wake_.notify_one();
}

void SettingsWriter::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    if (mode_ == WorkerMode::BetweenFrames) writeNext(lock);  // no other thread would write it
    done_.wait(lock, [this] { return completed_ == requested_; });
}

std::uint64_t SettingsWriter::completedWrites() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

bool SettingsWriter::takeFailure() {
    std::lock_guard lock(mutex_);
    const bool failed = failed_;
    failed_ = false;
    return failed;
}

void SettingsWriter::setListener(std::function<void(bool written)> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void SettingsWriter::startWorker() {
    if (mode_ == WorkerMode::Thread) {
        worker_ = std::thread([this] { workerLoop(); });
        return;
    }
    if (taskQueued_) return;  // the queued task writes the newest snapshot
    taskQueued_ = true;
    BetweenFrames::post([weak = std::weak_ptr<SettingsWriter*>(self_)] {
        auto self = weak.lock();
        if (!self) return;
        SettingsWriter& writer = **self;
        std::unique_lock lock(writer.mutex_);
        writer.taskQueued_ = false;
        writer.writeNext(lock);
    });
}

void SettingsWriter::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return hasPending_ || stopping_; });
        if (!hasPending_) return;
        writeNext(lock);
    }
}

void SettingsWriter::writeNext(std::unique_lock<std::mutex>& lock) {
    if (!hasPending_) return;
    std::swap(pending_, writing_);  // both keep their storage for later snapshots
    hasPending_ = false;
    const std::uint64_t generation = requested_;
    const std::function<void(bool)> listener = listener_;
    const MergeRules rules = rules_;
    lock.unlock();
    std::string cause;
    const std::optional<std::string> error = mergeAndWrite(rules, cause);
    if (error && !failureLogged_) Log::error("Could not save the settings (" + *error + "); the old file is kept.");
    if (listener) listener(!error);
    lock.lock();
    if (error && !failureLogged_) failureNotice_ = "Progress could not be saved: " + cause + ".";
    failureLogged_ = error.has_value();
    if (error) failed_ = true;
    completed_ = generation;
    done_.notify_all();
}

std::optional<std::string> SettingsWriter::mergeAndWrite(const MergeRules& rules, std::string& cause) {
    writing_.copyTo(mine_);
    // The folder first, so even the first save into a new one holds the lock.
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    const FileLock lock(file_);
    SettingsFileContents now = readSettingsFile(file_);
    if (now.outcome == SettingsFileOutcome::Newer) {
        cause = "a newer version of the game has saved its progress here since";
        return "the file '" + file_.string() + "' is now a newer game's (" + now.reason + ")";
    }
    // A file that is gone, damaged or unreadable holds nothing to keep (the
    // whole values of a damaged one excepted); this copy's values replace it.
    merged_.copyFrom(mergeSettings(base_, mine_, now.values, rules));
    merged_.writeText(text_);
    if (text_.size() > kMaxSettingsFileBytes) {
        cause = "the settings have grown larger than a settings file may be";
        return "the settings would take " + std::to_string(text_.size()) + " bytes, more than the " +
               std::to_string(kMaxSettingsFileBytes) + " the file may hold";
    }
    if (auto error = writeFileAtomically(file_, text_, &cause)) return error;
    std::swap(base_, mine_);
    return std::nullopt;
}

}  // namespace quendrel
