/*
 * Splits the app's foreground and background moments into sessions, which wait in a list until
 * takeFinished empties it.
 */
#include "engine/platform/services/UsageSessions.hpp"

namespace quendrel {

void UsageSessionTracker::update(double now, bool foreground) {
    // Checked before the new state is applied: with a timeout of 1800, leaving at 100 and
    // returning at 1900 ends the old session at 100 and starts another at 1900.
    if (start_ && !foreground_ && now - lastForeground_ >= timeout_) end(lastForeground_);
    if (!enabled_) {
        if (start_) end(foreground_ ? now : lastForeground_);
        foreground_ = foreground;
        return;
    }
    if (foreground) {
        if (!start_) start_ = now;
        lastForeground_ = now;
    } else if (foreground_) {
        lastForeground_ = now;  // went away now
    }
    foreground_ = foreground;
}

void UsageSessionTracker::finish(double now) {
    if (start_) end(foreground_ ? now : lastForeground_);
}

void UsageSessionTracker::end(double at) {
    const UsageSession s{*start_, at};
    start_.reset();
    if (s.seconds() >= minimum_) finished_.push_back(s);
}

std::vector<UsageSession> UsageSessionTracker::takeFinished() {
    std::vector<UsageSession> out;
    out.swap(finished_);
    return out;
}

}  // namespace quendrel
