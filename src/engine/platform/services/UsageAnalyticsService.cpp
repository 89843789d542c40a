/*
 * Hands a dependency check's status from the thread that completes it to those that ask, wait or
 * attach a continuation. complete() runs a continuation attached earlier; continueWith() on a
 * completed task posts a job for it instead. One mutex guards the status, the continuation and its
 * pending flag, and clearing that flag before the call keeps an attached continuation from running
 * twice.
 */
#include "engine/platform/services/UsageAnalyticsService.hpp"

namespace quendrel {

const char* dependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "Unknown";
}

void DependencyTask::State::complete(DependencyStatus result) {
    std::lock_guard lock(mutex);
    status = result;
    // The continuation runs under the lock, so cancel() waits for it to end.
    if (continuationPending) {
        continuationPending = false;
        Continuation run = std::move(continuation);
        continuation = nullptr;
        // The mutex is not recursive, so a continuation must not call back into its own task.
        run(result);
    }
    settled.notify_all();
}

std::optional<DependencyStatus> DependencyTask::result() const {
    if (!state_) return std::nullopt;
    std::lock_guard lock(state_->mutex);
    return state_->status;
}

void DependencyTask::continueWith(Continuation continuation) {
    if (!state_) return;
    std::lock_guard lock(state_->mutex);
    // Replaces a continuation that has not run yet.
    state_->continuation = std::move(continuation);
    state_->continuationPending = true;
    if (state_->status) {
        // Completed already: the continuation still runs on the service's thread.
        std::weak_ptr<State> weak = state_;
        // post must queue the job, not run it here, because the job locks the mutex still held.
        state_->post([weak] {
            auto s = weak.lock();
            if (!s) return;
            std::lock_guard inner(s->mutex);
            // Two quick calls post two jobs: the first runs the newer continuation, the second
            // stops here, as it does after cancel().
            if (!s->continuationPending) return;
            s->continuationPending = false;
            Continuation run = std::move(s->continuation);
            s->continuation = nullptr;
            run(*s->status);
            s->settled.notify_all();
        });
    }
}

void DependencyTask::cancel() {
    if (!state_) return;
    std::lock_guard lock(state_->mutex);
    state_->continuationPending = false;
    state_->continuation = nullptr;
    state_->settled.notify_all();
}

void DependencyTask::wait() const {
    if (!state_) return;
    std::unique_lock lock(state_->mutex);
    // cancel() alone does not end the wait; a status is needed too.
    state_->settled.wait(lock, [&] { return state_->status && !state_->continuationPending; });
}

}  // namespace quendrel
