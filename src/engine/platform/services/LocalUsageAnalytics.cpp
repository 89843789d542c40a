/*
 * Turns the frame loop's time and focus into finished usage sessions and stores them, and answers
 * the dependency check on a worker thread. Setters change the configuration under the mutex and
 * pass what concerns sessions on to the tracker. Each advance feeds the tracker, takes the
 * sessions it has finished and hands them to record, which keeps them in memory and appends them
 * to the file; the destructor takes the same path once more.
 */
#include "engine/platform/services/LocalUsageAnalytics.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.hpp"
#include "engine/platform/services/TimeText.hpp"

namespace quendrel {

// An empty directory must leave file_ empty, because record takes that as memory only; joining the
// name to it would give a relative path in the working directory.
LocalUsageAnalytics::LocalUsageAnalytics(const ServiceSettings& settings, std::filesystem::path dataDirectory)
    : checkResult_(settings.dependencyCheckFails ? DependencyStatus::UnavailableMissing : DependencyStatus::Available),
      file_(dataDirectory.empty() ? dataDirectory : dataDirectory / kFileName) {}

LocalUsageAnalytics::~LocalUsageAnalytics() {
    worker_.waitIdle();
    std::vector<UsageSession> finished;
    {
        std::lock_guard lock(mutex_);
        // No time is passed in here, so the running session ends at the time of the last advance.
        tracker_.finish(lastNow_);
        finished = tracker_.takeFinished();
    }
    record(finished);
}

DependencyTask LocalUsageAnalytics::checkAndFixDependenciesAsync() {
    ++checks_;
    auto state = std::make_shared<DependencyTask::State>();
    state->post = [this](std::function<void()> job) { worker_.post(std::move(job)); };
    const DependencyStatus result = checkResult_;
    // The job holds the state by shared pointer, so it can complete even if the caller has dropped
    // the task.
    worker_.post([state, result] { state->complete(result); });
    return DependencyTask(state);
}

void LocalUsageAnalytics::setAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    configuration_.collectionEnabled = enabled;
    tracker_.setCollectionEnabled(enabled);
}

void LocalUsageAnalytics::setUserProperty(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex_);
    configuration_.userProperties[name] = value;
}

void LocalUsageAnalytics::setUserId(const std::string& userId) {
    std::lock_guard lock(mutex_);
    configuration_.userId = userId;
}

void LocalUsageAnalytics::setMinimumSessionDuration(std::chrono::milliseconds duration) {
    std::lock_guard lock(mutex_);
    configuration_.minimumSessionDuration = duration;
    // Dividing by 1000.0 keeps fractions of a second: 2500 ms becomes 2.5, where an integer
    // division would give 2.
    tracker_.setMinimumDuration(duration.count() / 1000.0);
}

void LocalUsageAnalytics::setSessionTimeoutDuration(std::chrono::milliseconds duration) {
    std::lock_guard lock(mutex_);
    configuration_.sessionTimeout = duration;
    tracker_.setTimeout(duration.count() / 1000.0);
}

void LocalUsageAnalytics::advance(double realNow, bool foreground) {
    std::vector<UsageSession> finished;
    {
        std::lock_guard lock(mutex_);
        lastNow_ = realNow;
        tracker_.update(realNow, foreground);
        finished = tracker_.takeFinished();
    }
    // Must stay outside the locked block: record locks the same mutex, which is not recursive.
    record(finished);
}

LocalUsageAnalytics::Configuration LocalUsageAnalytics::configuration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

std::vector<UsageSession> LocalUsageAnalytics::sessions() const {
    std::lock_guard lock(mutex_);
    return {sessions_.items().begin(), sessions_.items().end()};
}

void LocalUsageAnalytics::record(const std::vector<UsageSession>& finished) {
    if (finished.empty()) return;
    Configuration config;
    {
        std::lock_guard lock(mutex_);
        for (const UsageSession& s : finished) sessions_.add(s);
        // Copied so the file is written without holding the mutex. Every session of this batch
        // gets the configuration as it is now, not as it was when the session began.
        config = configuration_;
    }
    if (file_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::app);
    const auto now = std::chrono::system_clock::now();
    for (const UsageSession& s : finished) {
        // Session times are on the frame loop's clock; the wall-clock end is now
        // minus how long ago the session ended.
        const auto end = now - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                   std::chrono::duration<double>(lastNow_ - s.end));
        // With lastNow_ 100, a session that ended at 70 and lasted 20 s gets an end 30 s ago and a
        // start 50 s ago.
        const auto start = end - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                     std::chrono::duration<double>(s.seconds()));
        nlohmann::json line{{"start", utcTimestamp(start)},
                            {"end", utcTimestamp(end)},
                            {"seconds", s.seconds()},
                            {"userId", config.userId.value_or("")},
                            {"userProperties", config.userProperties}};
        out << line.dump() << '\n';
    }
    // Pushes buffered lines out first, so a failed write shows in the stream state tested next, as
    // does a failed open.
    out.flush();
    if (!out && !failureLogged_) {
        failureLogged_ = true;
        Log::warning("Usage sessions cannot be written to '" + file_.string() + "'.");
    }
}

}  // namespace quendrel
