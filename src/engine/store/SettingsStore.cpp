/*
 * Loads the settings file once at construction, answers reads and writes from values_, and hands
 * that map to a SettingsWriter when it is to be saved. If the path is empty, the store is a copy
 * or loading set problem_, no writer is made and the values live in memory alone. A setter that
 * changes a value raises dirty_ and flush lowers it; a write the writer reports as failed raises
 * it again at a later flush. Sentences for the player queue in notices_ and leave through
 * takeNotice.
 */
#include "engine/store/SettingsStore.hpp"

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/platform/Log.hpp"
#include "engine/store/AtomicFile.hpp"
#include "engine/store/SettingsWriter.hpp"

namespace quendrel {
namespace {
// A write takes well under a second; a temporary file this old was left by a
// write that was cut off, not by another copy of the game writing right now.
constexpr std::chrono::minutes kStaleTemporaryAge{10};
// Log lines name this many keys and count the rest.
constexpr std::size_t kKeysNamed = 5;
// What the player reads on screen when this run does not save.
constexpr const char* kCouldNotRead = "Progress will not be saved this time: the settings file could not be read.";
constexpr const char* kCouldNotSetAside =
    "Progress will not be saved this time: the damaged settings file could not be moved aside.";
constexpr const char* kNewerFile =
    "Progress will not be saved this time: the settings file is from a newer version of the game.";

// Seven keys a to g become "a, b, c, d, e and 2 more".
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < kKeysNamed; ++i) text += (i ? ", " : "") + items[i];
    if (items.size() > kKeysNamed) text += " and " + std::to_string(items.size() - kKeysNamed) + " more";
    return text;
}
}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file, WorkerMode writer, Use use)
    : file_(std::move(file)), use_(use) {
    // Without a path there is no load and no writer, yet problem_ stays empty, so the player is
    // told nothing.
    if (file_.empty()) return;
    try {
        load();
    } catch (const std::exception& e) {
        // Only running out of memory gets here; the file is left as it is.
        values_.clear();
        // Sets problem_, which makes saving() false, so the constructor returns before it makes a
        // writer.
        stopSaving(std::string("reading it failed: ") + e.what(), kCouldNotRead);
    }
    // Also false for a copy. writer_ then stays null, which is why later methods test it before
    // use.
    if (!saving()) return;
    writer_ = std::make_unique<SettingsWriter>(file_, writer);
    // Must come before the first flush: merging takes the loaded values as its base. With no base,
    // a Sum key loaded as 100 and now 130 would count all 130 as newly earned.
    writer_->setBase(values_);
    // A file partly recovered is written again at once, whole.
    if (dirty_) flush();
}

// The writer is still alive here, as members are destroyed only after this body, so the last
// changes can be waited for.
SettingsStore::~SettingsStore() { flushAndWait(); }

std::int32_t SettingsStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    if (auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    return 0;
}

std::string SettingsStore::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return {};
}

void SettingsStore::setInt(const std::string& rawKey, std::int32_t value) {
    const std::string key = wellFormedUtf8(rawKey);
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Setting the same number again leaves dirty_ alone and so causes no write. A key that
        // held text fails this test and becomes an integer.
        if (auto* i = std::get_if<std::int32_t>(&it->second); i && *i == value) return;
        it->second = value;
    } else if (auto prepared = std::find_if(preparedKeys_.begin(), preparedKeys_.end(),
                                            [&](const auto& node) { return node.key() == key; });
               prepared != preparedKeys_.end()) {
        prepared->mapped() = value;
        // Moves the ready-made node, key string included, into the map, so no new node is
        // allocated. The value has to be stored first, because the handle is empty afterwards.
        values_.insert(std::move(*prepared));
        // The emptied handle has to go: the search above calls key() on each one, which is
        // undefined for an empty handle.
        preparedKeys_.erase(prepared);
    } else {
        values_.emplace(key, value);
    }
    dirty_ = true;
}

void SettingsStore::prepareKey(const std::string& rawKey) {
    const std::string key = wellFormedUtf8(rawKey);
    if (values_.count(key)) return;
    for (const auto& node : preparedKeys_)
        if (node.key() == key) return;
    // A throwaway map is the way to get a node: emplace allocates it, and extract takes it out
    // with its key already built.
    SettingsValues made;
    made.emplace(key, std::int32_t{0});
    preparedKeys_.push_back(made.extract(made.begin()));
    // Buckets for every key made ahead, so setting one never rehashes.
    values_.reserve(values_.size() + preparedKeys_.size());
}

void SettingsStore::setString(const std::string& rawKey, std::string value) {
    const std::string key = wellFormedUtf8(rawKey);
    // Cleaned before the comparison below, so that text which is stored in repaired form is
    // recognised as unchanged when set again.
    value = wellFormedUtf8(value);
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (auto* s = std::get_if<std::string>(&it->second); s && *s == value) return;
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    dirty_ = true;
}

void SettingsStore::load() {
    // A copy must leave the folder untouched, so it removes nothing.
    if (use_ == Use::Save) removeStaleTemporaryFiles(file_, kStaleTemporaryAge);
    SettingsFileContents contents = readSettingsFile(file_);
    const std::string name = "Settings file '" + file_.string() + "'";
    switch (contents.outcome) {
        case SettingsFileOutcome::Missing:
            // No file yet is no problem: the store starts empty and still gets a writer.
            return;
        case SettingsFileOutcome::Loaded:
            values_ = std::move(contents.values);
            if (!contents.droppedValues.empty())
                Log::warning(name + ": left out the values of " + listed(contents.droppedValues) +
                             "; every other value is loaded.");
            if (!contents.repairedTexts.empty())
                Log::warning(name + ": bytes that are not UTF-8 in " + listed(contents.repairedTexts) +
                             " were replaced with U+FFFD; the rest of each text is kept.");
            return;
        case SettingsFileOutcome::Unreadable:
            stopSaving(contents.reason, kCouldNotRead);
            return;
        case SettingsFileOutcome::Newer:
            stopSaving(contents.reason, kNewerFile);
            return;
        case SettingsFileOutcome::Damaged:
            damaged(contents, name);
            return;
    }
}

void SettingsStore::damaged(SettingsFileContents& contents, const std::string& name) {
    values_ = std::move(contents.values);
    const std::string kept = values_.empty() ? "started with empty settings"
                                             : "started with the " + std::to_string(values_.size()) +
                                                   " values that were whole before the damage";
    // A copy keeps the recovered values but neither moves the file nor queues a notice.
    if (use_ == Use::Copy) {
        Log::warning(name + " is damaged (" + contents.reason + "); " + kept + " and left the file as it is.");
        return;
    }
    // Keep the damaged file for inspection.
    if (auto aside = setAside(file_)) {
        Log::error(name + " is damaged (" + contents.reason + "); kept it as '" + aside->string() + "' and " + kept +
                   ".");
        std::string notice = values_.empty() ? "Progress was reset: the settings file was damaged"
                                             : "Progress was partly recovered from a damaged settings file";
        notice += "; the damaged copy is kept as ";
        notice += aside->string();
        notice += ".";
        notices_.push_back(std::move(notice));
        // Recovered values make the constructor flush at once, since the file has been moved away.
        // With none recovered, nothing is written until a value is set.
        dirty_ = !values_.empty();
    } else {
        Log::error(name + " is damaged (" + contents.reason + ") and could not be set aside; " + kept + ".");
        // The recovered values stay usable in memory; only saving stops.
        stopSaving("it is damaged and could not be set aside", kCouldNotSetAside);
    }
}

void SettingsStore::stopSaving(const std::string& why, const char* forThePlayer) {
    // Writing now would replace a file that may hold the player's progress.
    Log::error("Settings file '" + file_.string() + "' is not used: " + why +
               ". The game runs without saving this time; the file is left as it is.");
    // Has to be set before the constructor checks saving(), as that check alone decides whether a
    // writer exists.
    problem_ = forThePlayer;
    if (use_ == Use::Save) notices_.push_back(problem_);  // a copy never saves anyway
}

// Notices from loading come first, oldest first, and only then a failure from the writer. One call
// gives one sentence, so several waiting ones take several calls.
std::optional<std::string> SettingsStore::takeNotice() {
    if (!notices_.empty()) {
        std::string next = std::move(notices_.front());
        notices_.erase(notices_.begin());
        return next;
    }
    if (writer_) return writer_->takeFailureNotice();
    return std::nullopt;
}

void SettingsStore::setMergeRules(MergeRules rules) {
    if (writer_) writer_->setMergeRules(std::move(rules));
}

void SettingsStore::flush() {
    // The whole map is submitted again, not just the part that failed, so newer changes go along
    // with it.
    if (writer_ && writer_->takeFailure()) dirty_ = true;  // try again what did not reach the disk
    if (!dirty_) return;
    dirty_ = false;
    // flush is given no clock, so it uses the time flushIfDue last saw. A requested flush thereby
    // also delays the timed one: after a flush at 10.0, 11.9 is too early and 12.0 is due.
    lastFlushTime_ = lastNow_;
    if (writer_) writer_->submit(values_);
}

void SettingsStore::flushIfDue(double realTimeNow) {
    // Recorded before the early return, so a flush asked for between two timed ones still gets a
    // recent time.
    lastNow_ = realTimeNow;
    if (realTimeNow - lastFlushTime_ < kFlushInterval) return;
    if (dirty_ || (writer_ && writer_->takeFailure())) {
        // Carries a failure taken in the condition over to flush, which asks the writer anew and
        // would otherwise return with nothing to do.
        dirty_ = true;
        flush();
    }
}

void SettingsStore::flushAndWait() {
    flush();
    // Waits even when flush had nothing new, because an earlier snapshot may still be on its way
    // to the disk.
    if (writer_) writer_->waitUntilIdle();
}

std::uint64_t SettingsStore::completedWrites() const { return writer_ ? writer_->completedWrites() : 0; }

void SettingsStore::setWriteListener(std::function<void(bool written)> listener) {
    if (writer_) writer_->setListener(std::move(listener));
}

}  // namespace quendrel
