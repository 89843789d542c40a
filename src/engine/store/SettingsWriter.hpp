#pragma once
// Writes snapshots of the settings to their file off the frame thread. A newer
// snapshot replaces one not yet started; each is written whole (AtomicFile), so
// the file on disk is always some complete snapshot.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace quendrel {

class SettingsWriter {
public:
    explicit SettingsWriter(std::filesystem::path file);
    // Writes what is still pending, then stops.
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    void submit(std::string snapshot);
    // Returns once every submitted snapshot is written or has failed.
    void waitUntilIdle();
    // The number of snapshots finished (written or failed).
    std::uint64_t completedWrites() const;
    // True once after a write failed, so the store can try those values again.
    bool takeFailure();

private:
    // The one place the worker thread starts. A build without threads (the web
    // build) replaces this and writeNext() is then called from its own loop.
    void startWorker();
    void workerLoop();
    // Writes the pending snapshot, if any; the lock is held on entry and exit.
    void writeNext(std::unique_lock<std::mutex>& lock);

    const std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::optional<std::string> pending_;
    std::uint64_t requested_ = 0;
    std::uint64_t completed_ = 0;
    bool stopping_ = false;
    bool failed_ = false;
    bool failureLogged_ = false;
    std::thread worker_;
};

}  // namespace quendrel
