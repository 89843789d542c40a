#pragma once
// Writes snapshots of the settings to their file off the frame thread. A newer
// snapshot replaces one not yet started; each is written whole (AtomicFile), so
// the file on disk is always some complete snapshot. The frame thread only
// copies the values into kept storage; the file's text is made by the writer.
//
// Another copy of the game may save to the same file (a second window on one
// data folder). So every write holds a lock on "<file>.lock", reads the file
// again and merges by the keys' rules (SettingsMerge): what either copy won is
// kept, whichever saves last. Without threads there is one copy per page and
// the lock is left out.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/platform/BetweenFrames.hpp"
#include "engine/store/SettingsMerge.hpp"
#include "engine/store/SettingsSnapshot.hpp"

namespace quendrel {

class SettingsWriter {
public:
    // Without threads (WorkerMode::BetweenFrames) a snapshot is written in the
    // next gap between frames, or at once by waitUntilIdle().
    explicit SettingsWriter(std::filesystem::path file, WorkerMode mode = kHostWorkerMode);
    // Writes what is still pending, then stops.
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // The values the file held when the store read it: what the first save's
    // merge measures this copy's changes against. Before the first submit.
    void setBase(const SettingsValues& values);
    void setMergeRules(MergeRules rules);
    // Copies the values (into storage kept from the last time) for the next write.
    void submit(const SettingsValues& values);
    // Returns once every submitted snapshot is written or has failed.
    void waitUntilIdle();
    // The number of snapshots finished (written or failed).
    std::uint64_t completedWrites() const;
    // True once after a write failed, so the store can try those values again.
    bool takeFailure();
    // Once for each run of failed writes: the sentence for the player
    // ("Progress could not be saved: No space left on device.").
    std::optional<std::string> takeFailureNotice();
    // Called after every finished write with whether the file holds the
    // snapshot; on the worker thread when there is one.
    void setListener(std::function<void(bool written)> listener);

private:
    // The one place the worker starts: a thread, or (without threads) a task
    // for the next gap between frames that calls writeNext(). Lock held.
    void startWorker();
    void workerLoop();
    // Writes the pending snapshot, if any; the lock is held on entry and exit.
    void writeNext(std::unique_lock<std::mutex>& lock);
    // Under the file lock: reads the file, merges, writes. An error sentence
    // (and the player's words in `cause`), or nothing once written.
    std::optional<std::string> mergeAndWrite(const MergeRules& rules, std::string& cause);

    const std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    SettingsSnapshot pending_;  // the values to write next, when hasPending_
    bool hasPending_ = false;
    // The writer's own: the snapshot being written and its text.
    SettingsSnapshot writing_;
    std::string text_;
    SettingsValues base_;     // this copy's values as last written (or read)
    SettingsValues mine_;     // the snapshot being written, as a map
    SettingsSnapshot merged_;  // what goes into the file
    MergeRules rules_;
    std::optional<std::string> failureNotice_;
    std::uint64_t requested_ = 0;
    std::uint64_t completed_ = 0;
    bool stopping_ = false;
    bool failed_ = false;
    bool failureLogged_ = false;
    std::function<void(bool)> listener_;
    const WorkerMode mode_;
    bool taskQueued_ = false;  // between frames: a write task is waiting for the gap
    // The queued task holds it weakly, so a writer gone before the gap is left alone.
    std::shared_ptr<SettingsWriter*> self_;
    std::thread worker_;
};

}  // namespace quendrel
