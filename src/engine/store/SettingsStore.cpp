#include "engine/store/SettingsStore.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.hpp"
#include "engine/store/AtomicFile.hpp"

namespace quendrel {
namespace {
// The file is {"quendrel-settings": 1, "values": {"Key": 3, "Other": "text"}}.
constexpr const char* kFormatKey = "quendrel-settings";
constexpr int kFormatVersion = 1;
}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file, WorkerMode writer)
    : file_(std::move(file)), writerMode_(writer), self_(std::make_shared<SettingsStore*>(this)) {
    if (!file_.empty()) load();
}

SettingsStore::~SettingsStore() {
    flushAndWait();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    self_.reset();
}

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

void SettingsStore::setInt(const std::string& key, std::int32_t value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (auto* i = std::get_if<std::int32_t>(&it->second); i && *i == value) return;
        it->second = value;
    } else {
        values_.emplace(key, value);
    }
    touch();
}

void SettingsStore::setString(const std::string& key, std::string value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (auto* s = std::get_if<std::string>(&it->second); s && *s == value) return;
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    touch();
}

void SettingsStore::touch() { dirty_ = true; }

void SettingsStore::load() {
    std::error_code ec;
    std::filesystem::remove(file_.string() + ".tmp", ec);  // left by a write that was cut off
    if (!std::filesystem::exists(file_, ec)) return;

    std::string problem;
    std::optional<std::string> text = readWholeFile(file_, &problem);
    std::unordered_map<std::string, Value> loaded;
    if (text) {
        const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded()) {
            problem = "it is not valid JSON";
        } else if (!doc.is_object() || doc.value(kFormatKey, 0) != kFormatVersion || !doc.contains("values") ||
                   !doc["values"].is_object()) {
            problem = "it is not a settings file of this game";
        } else {
            for (const auto& [key, v] : doc["values"].items()) {
                if (v.is_string()) {
                    loaded.emplace(key, v.get<std::string>());
                } else if (v.is_number_integer() && v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                           v.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
                    loaded.emplace(key, static_cast<std::int32_t>(v.get<std::int64_t>()));
                } else {
                    problem = "the value of key '" + key + "' is neither a 32-bit integer nor a text";
                    break;
                }
            }
        }
    }
    if (problem.empty()) {
        values_ = std::move(loaded);
        return;
    }
    // Keep the damaged file for inspection; the game starts with empty settings.
    if (auto aside = setAside(file_)) {
        Log::error("Settings file '" + file_.string() + "' is damaged (" + problem + "); kept it as '" +
                   aside->string() + "' and started with empty settings.");
    } else {
        Log::error("Settings file '" + file_.string() + "' is damaged (" + problem +
                   ") and could not be set aside; started with empty settings.");
    }
}

std::string SettingsStore::serialize() const {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, v] : values_) {
        if (auto* i = std::get_if<std::int32_t>(&v)) {
            values[key] = *i;
        } else {
            values[key] = std::get<std::string>(v);
        }
    }
    nlohmann::json doc = {{kFormatKey, kFormatVersion}, {"values", std::move(values)}};
    // Replace bad UTF-8 rather than throw: a key is any byte string to the game.
    return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void SettingsStore::flush() {
    if (lastWriteFailed_.exchange(false)) dirty_ = true;  // try again what did not reach the disk
    if (!dirty_) return;
    dirty_ = false;
    lastFlushTime_ = lastNow_;
    if (file_.empty()) return;
    std::string snapshot = serialize();
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(snapshot);
        ++requested_;
        if (writerMode_ == WorkerMode::Thread && !writer_.joinable()) writer_ = std::thread([this] { writerLoop(); });
    }
    if (writerMode_ == WorkerMode::BetweenFrames) {
        if (writeScheduled_) return;  // the queued task writes the newest snapshot
        writeScheduled_ = true;
        BetweenFrames::post([weak = std::weak_ptr<SettingsStore*>(self_)] {
            auto self = weak.lock();
            if (!self) return;
            SettingsStore& store = **self;
            store.writeScheduled_ = false;
            std::unique_lock lock(store.mutex_);
            store.writePending(lock);
        });
        return;
    }
    wake_.notify_one();
}

void SettingsStore::flushIfDue(double realTimeNow) {
    lastNow_ = realTimeNow;
    if ((dirty_ || lastWriteFailed_.load()) && realTimeNow - lastFlushTime_ >= kFlushInterval) flush();
}

void SettingsStore::flushAndWait() {
    flush();
    std::unique_lock lock(mutex_);
    if (writerMode_ == WorkerMode::BetweenFrames) writePending(lock);  // nobody else would write it now
    done_.wait(lock, [this] { return completed_ == requested_; });
}

std::uint64_t SettingsStore::completedWrites() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

void SettingsStore::setWriteListener(std::function<void(bool written)> listener) {
    std::lock_guard lock(mutex_);
    writeListener_ = std::move(listener);
}

void SettingsStore::writerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_.has_value() || stopping_; });
        if (!pending_) return;
        writePending(lock);
    }
}

void SettingsStore::writePending(std::unique_lock<std::mutex>& lock) {
    if (!pending_) return;
    std::string snapshot = std::move(*pending_);
    pending_.reset();
    const std::uint64_t generation = requested_;
    const std::function<void(bool)> listener = writeListener_;
    lock.unlock();
    const std::optional<std::string> error = writeFileAtomically(file_, snapshot);
    if (error) {
        if (!failureLogged_) Log::error("Could not save the settings (" + *error + "); the old file is kept.");
        failureLogged_ = true;
        lastWriteFailed_ = true;
    } else {
        failureLogged_ = false;
    }
    if (listener) listener(!error);
    lock.lock();
    completed_ = generation;
    done_.notify_all();
}

}  // namespace quendrel
