/*
 * Takes copies of the settings and writes the newest to disk on a worker thread or, without
 * threads, in a task between frames. submit fills pending_ under the mutex; writeNext swaps it
 * with writing_ and releases the mutex for the slow part, so a submit does not wait for the disk.
 * requested_ and completed_ tell waitUntilIdle when the writer has caught up.
 */
#include "engine/store/SettingsWriter.hpp"

#include "engine/platform/Log.hpp"
#include "engine/store/AtomicFile.hpp"

namespace quendrel {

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
    // Snapshots replaced before this point count as finished along with this one: with submits 4
    // and 5 waiting, completed_ goes from 3 to 5. A submit during the write raises requested_ to
    // 6, and waitUntilIdle keeps waiting.
    const std::uint64_t generation = requested_;
    const std::function<void(bool)> listener = listener_;
    lock.unlock();
    writing_.writeText(text_);
    const std::optional<std::string> error = writeFileAtomically(file_, text_);
    if (error && !failureLogged_) Log::error("Could not save the settings (" + *error + "); the old file is kept.");
    // Runs without the mutex, so the listener may call completedWrites() but not waitUntilIdle():
    // completed_ moves on only after it returns.
    if (listener) listener(!error);
    lock.lock();
    // A success resets this, so of several failures in a row only the first is logged.
    failureLogged_ = error.has_value();
    if (error) failed_ = true;
    completed_ = generation;
    done_.notify_all();
}

}  // namespace quendrel
