#pragma once
// The settings store: 32-bit integers and strings under case-sensitive keys.
// Reads and writes are in memory. The values reach the settings file when a
// flush is asked for (scene loads, focus loss, quit) and otherwise at most every
// two seconds of real time; a SettingsWriter writes the file (on a thread, in
// the browser between frames), so a frame never waits for the disk. A flush
// only copies the values into storage the writer keeps; the file's text is made
// by the writer.
//
// Opening never fails: a damaged file is set aside and the store starts with
// the values that were whole before the damage (often none); single bad values
// are left out; a file that is there but cannot be read, or that a newer
// version of the game wrote, is left alone and this run does not save
// (problem() says so). What the player should hear of all this (and of a save
// that failed) comes out of takeNotice(), one sentence at a time.
//
// Two copies of the game on one data folder both save: each save merges with
// the file by the keys' rules (setMergeRules), so neither drops what the other won.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/BetweenFrames.hpp"
#include "engine/store/SettingsFile.hpp"
#include "engine/store/SettingsMerge.hpp"

namespace quendrel {

class SettingsWriter;

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr double kFlushInterval = 2.0;

    // Save: the file is read and kept up to date. Copy: the file is read and
    // left exactly as it is; the values change in memory only (a replay
    // playing an attempt with the player's settings).
    enum class Use { Save, Copy };

    // An empty path keeps the values in memory only.
    explicit SettingsStore(std::filesystem::path file = {}, WorkerMode writer = kHostWorkerMode,
                           Use use = Use::Save);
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
    // Makes room ahead for an integer key that may be set later (a level's
    // first-win keys), so setting it then allocates nothing. The key stays
    // absent, and unsaved, until it is set.
    void prepareKey(const std::string& key);

    bool dirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }
    // False when this run keeps its values in memory only because the file
    // could not be read (or a damaged one could not be set aside).
    bool saving() const { return problem_.empty() && use_ == Use::Save; }
    // Empty, or one sentence for the player on why progress is not saved this run.
    const std::string& problem() const { return problem_; }
    // The next sentence for the player about the stored progress, each said
    // once: why this run does not save, a damaged file reset or partly
    // recovered, a save that failed. Frame thread.
    std::optional<std::string> takeNotice();
    // How a save merges with the file another copy of the game may have
    // written meanwhile; without rules every key keeps the value set last.
    void setMergeRules(MergeRules rules);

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
    void load();
    void stopSaving(const std::string& why, const char* forThePlayer);
    void damaged(SettingsFileContents& contents, const std::string& name);

    std::filesystem::path file_;
    SettingsValues values_;
    std::vector<SettingsValues::node_type> preparedKeys_;  // made ahead, not yet set
    bool dirty_ = false;
    double lastFlushTime_ = 0.0;
    double lastNow_ = 0.0;
    std::string problem_;
    std::vector<std::string> notices_;  // for the player, oldest first
    const Use use_;
    std::unique_ptr<SettingsWriter> writer_;
};

}  // namespace quendrel
