/*
 * Brings up usage analytics without holding up the game: the kept instance starts an asynchronous
 * dependency check on its first frame, and the completion, on the service's thread, either
 * configures the service or logs the failing status. The service pointer is set before the
 * completion is attached, because the completion reads it. That completion holds a bare this, so
 * the check is cancelled on destroy and again in the destructor.
 */
#include "game/services/AnalyticsStarter.hpp"

#include <chrono>
#include <string>

#include "engine/core/Singletons.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "game/core/GameSession.hpp"

namespace quendrel {

AnalyticsStarter::~AnalyticsStarter() { check_.cancel(); }

AnalyticsStarter* AnalyticsStarter::Instance(Runtime& runtime) {
    return GameSession::of(runtime).analyticsStarter.get();
}

void AnalyticsStarter::onCreate() { copy_ = !keepFirstInstance(*this, GameSession::of(runtime()).analyticsStarter); }

void AnalyticsStarter::onDestroy() { check_.cancel(); }

void AnalyticsStarter::onFirstFrame() {
    if (copy_) return;
    service_ = &PlatformServices::of(runtime()).usageAnalytics();
    check_ = service_->checkAndFixDependenciesAsync();
    // Runs on the service's thread; it touches only the service and _app.
    check_.continueWith([this](DependencyStatus status) { CheckCompleted(status); });
}

void AnalyticsStarter::CheckCompleted(DependencyStatus status) {
    if (status == DependencyStatus::Available) {
        InitializeAnalytics();
    } else {
        Log::error(std::string("Could not resolve all usage analytics dependencies: ") + dependencyStatusName(status));
    }
}

void AnalyticsStarter::InitializeAnalytics() {
    service_->setAnalyticsCollectionEnabled(true);
    service_->setUserProperty(UsageAnalyticsService::kUserPropertySignUpMethod, kSignUpMethod);
    service_->setUserId("");
    service_->setMinimumSessionDuration(std::chrono::seconds(kMinimumSessionSeconds));
    service_->setSessionTimeoutDuration(std::chrono::minutes(kSessionTimeoutMinutes));
    // Stored last: a reader on another thread that finds a pointer here knows that the settings
    // calls above have already been made.
    _app.store(service_->defaultApp());
}

void AnalyticsStarter::waitForCheck() const { check_.wait(); }

}  // namespace quendrel
