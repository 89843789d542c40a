#pragma once
// The usage analytics service of this machine. The dependency check runs on the
// service's worker thread (a setting makes it report missing parts); once
// configured, the service counts sessions from the frame loop's real time and
// focus, and appends each counted session as a JSON line to usage-sessions.jsonl
// in the data directory (memory only without one).
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/services/EventDispatcher.hpp"
#include "engine/platform/services/RecentRecords.hpp"
#include "engine/platform/services/ServiceSettings.hpp"
#include "engine/platform/services/UsageAnalyticsService.hpp"
#include "engine/platform/services/UsageSessions.hpp"

namespace quendrel {

class LocalUsageAnalytics : public UsageAnalyticsService {
public:
    static constexpr const char* kFileName = "usage-sessions.jsonl";
    static constexpr std::size_t kKeptSessions = 64;

    // What the game has set so far.
    struct Configuration {
        std::optional<bool> collectionEnabled;
        std::map<std::string, std::string> userProperties;
        std::optional<std::string> userId;
        std::optional<std::chrono::milliseconds> minimumSessionDuration;
        std::optional<std::chrono::milliseconds> sessionTimeout;
        bool empty() const {
            return !collectionEnabled && userProperties.empty() && !userId && !minimumSessionDuration &&
                   !sessionTimeout;
        }
    };

    LocalUsageAnalytics(const ServiceSettings& settings, std::filesystem::path dataDirectory);
    // Counts the running session and stops the worker.
    ~LocalUsageAnalytics() override;

    DependencyTask checkAndFixDependenciesAsync() override;
    void setAnalyticsCollectionEnabled(bool enabled) override;
    void setUserProperty(const std::string& name, const std::string& value) override;
    void setUserId(const std::string& userId) override;
    void setMinimumSessionDuration(std::chrono::milliseconds duration) override;
    void setSessionTimeoutDuration(std::chrono::milliseconds duration) override;
    UsageAnalyticsApp* defaultApp() override { return &app_; }

    // Frame thread, once per frame.
    void advance(double realNow, bool foreground);
    // Blocks until the worker has nothing left to do (tests).
    void waitIdle() { worker_.waitIdle(); }

    Configuration configuration() const;
    int checksStarted() const { return checks_.load(); }
    // The sessions counted last in this run (at most kKeptSessions), oldest first.
    std::vector<UsageSession> sessions() const;

private:
    void record(const std::vector<UsageSession>& finished);

    DependencyStatus checkResult_;
    std::filesystem::path file_;
    UsageAnalyticsApp app_;
    std::atomic<int> checks_{0};
    mutable std::mutex mutex_;  // the configuration and the tracker
    Configuration configuration_;
    UsageSessionTracker tracker_;
    RecentRecords<UsageSession> sessions_{kKeptSessions};
    double lastNow_ = 0.0;
    bool failureLogged_ = false;
    EventDispatcher worker_;  // last: stopped first
};

}  // namespace quendrel
