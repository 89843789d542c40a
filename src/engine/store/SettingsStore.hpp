#pragma once
// The settings store: 32-bit integers and strings under case-sensitive keys.
// Reads and writes are in memory. The values reach the settings file when a
// flush is asked for (scene loads, focus loss, quit) and otherwise at most every
// two seconds of real time; the file is written by a worker thread (in the
// browser: between frames), so a frame never waits for the disk.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>

#include "engine/platform/BetweenFrames.hpp"

namespace quendrel {

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr double kFlushInterval = 2.0;

    // An empty path keeps the values in memory only.
    explicit SettingsStore(std::filesystem::path file = {}, WorkerMode writer = kHostWorkerMode);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // 0 when the key is absent or holds a string.
    std::int32_t getInt(const std::string& key) const;
    // Empty when the key is absent or holds an integer.
    std::string getString(const std::string& key) const;
    bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
    void setInt(const std::string& key, std::int32_t value);
    void setString(const std::string& key, std::string value);

    bool dirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }

    // Hands a snapshot to the writer when anything changed since the last one.
    void flush();
    // Flushes when dirty and the last flush is at least two seconds old.
    void flushIfDue(double realTimeNow);
    // Flushes and waits until the file holds every value (quit, tests).
    void flushAndWait();
    // The number of snapshots the writer has finished (written or failed).
    std::uint64_t completedWrites() const;
    // Called after every finished write with whether the file now holds the
    // snapshot (the web host then copies the folder to IndexedDB). On the
    // desktop it is called on the writer thread.
    void setWriteListener(std::function<void(bool written)> listener);

private:
    using Value = std::variant<std::int32_t, std::string>;
    void load();
    std::string serialize() const;
    void writerLoop();
    // Writes the pending snapshot, if any; called with the lock held, returns with it held.
    void writePending(std::unique_lock<std::mutex>& lock);
    void touch();

    std::filesystem::path file_;
    std::unordered_map<std::string, Value> values_;
    bool dirty_ = false;
    double lastFlushTime_ = 0.0;
    double lastNow_ = 0.0;

    // Shared with the writer thread.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::optional<std::string> pending_;
    std::uint64_t requested_ = 0;
    std::uint64_t completed_ = 0;
    bool stopping_ = false;
    std::atomic<bool> lastWriteFailed_{false};
    bool failureLogged_ = false;
    std::function<void(bool)> writeListener_;
    const WorkerMode writerMode_;
    bool writeScheduled_ = false;  // between frames: a write task is queued
    std::shared_ptr<SettingsStore*> self_;
    std::thread writer_;
};

}  // namespace quendrel
