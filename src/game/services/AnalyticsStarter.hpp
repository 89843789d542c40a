#pragma once
// Starts the usage analytics service: checks its dependencies and, when they
// are available, configures it. One instance lives across scene loads.
#include <atomic>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/platform/services/UsageAnalyticsService.hpp"

namespace quendrel {

class AnalyticsStarter : public Cloneable<AnalyticsStarter> {
public:
    // The game's analytics starter: the first one, which lives across scene loads.
    static AnalyticsStarter* Instance(Runtime& runtime);

    // Stored by the check's completion on the service's thread.
    std::atomic<UsageAnalyticsApp*> _app{nullptr};

    AnalyticsStarter() = default;
    AnalyticsStarter(const AnalyticsStarter& other) : Cloneable(other) {}
    // Drops a check still running, so its completion never reaches a dead component.
    ~AnalyticsStarter() override;

    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;

    static constexpr int kMinimumSessionSeconds = 10;
    static constexpr int kSessionTimeoutMinutes = 30;
    static constexpr const char* kSignUpMethod = "Google";

    // Waits for the dependency check and its completion (tests).
    void waitForCheck() const;

private:
    void InitializeAnalytics();
    void CheckCompleted(DependencyStatus status);
    UsageAnalyticsService* service_ = nullptr;
    DependencyTask check_;
    bool copy_ = false;
};

}  // namespace quendrel
