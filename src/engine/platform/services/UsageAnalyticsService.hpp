#pragma once
// The usage analytics service: collects sessions by itself once its
// dependencies are checked and it is configured. The dependency check is an
// asynchronous task whose continuation runs on the service's own thread.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace quendrel {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* dependencyStatusName(DependencyStatus status);

// The result of an asynchronous dependency check.
class DependencyTask {
public:
    using Continuation = std::function<void(DependencyStatus)>;
    struct State;

    DependencyTask() = default;
    explicit DependencyTask(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool valid() const { return state_ != nullptr; }
    std::optional<DependencyStatus> result() const;
    // Runs once the task completes, on the service's thread (also when the task
    // has completed already).
    void continueWith(Continuation continuation);
    // Drops the continuation; once this returns it is not running and will not run.
    void cancel();
    // Blocks until the task has completed and its continuation has run (tests).
    void wait() const;

private:
    std::shared_ptr<State> state_;
};

// Shared by a task and the service that completes it.
struct DependencyTask::State {
    // Runs a job on the service's thread.
    std::function<void(std::function<void()>)> post;
    mutable std::mutex mutex;
    mutable std::condition_variable settled;
    std::optional<DependencyStatus> status;
    Continuation continuation;
    bool continuationPending = false;  // attached and not yet run or cancelled
    // Called by the service on its thread.
    void complete(DependencyStatus result);
};

// The service's default application object.
struct UsageAnalyticsApp {
    std::string name = "[DEFAULT]";
};

class UsageAnalyticsService {
public:
    static constexpr const char* kUserPropertySignUpMethod = "sign_up_method";
    virtual ~UsageAnalyticsService() = default;

    virtual DependencyTask checkAndFixDependenciesAsync() = 0;
    // Safe from any thread.
    virtual void setAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void setUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void setUserId(const std::string& userId) = 0;
    virtual void setMinimumSessionDuration(std::chrono::milliseconds duration) = 0;
    virtual void setSessionTimeoutDuration(std::chrono::milliseconds duration) = 0;
    virtual UsageAnalyticsApp* defaultApp() = 0;
};

}  // namespace quendrel
