#pragma once
// Usage sessions as the usage analytics service counts them: a session starts
// when the app is in the foreground with collection enabled, lives on through
// background spells shorter than the timeout, and ends when the app has been
// away for the timeout (at the moment it went away) or at shutdown. Sessions
// shorter than the minimum duration are not counted. Times are seconds.
#include <optional>
#include <vector>

namespace quendrel {

struct UsageSession {
    double start = 0.0;
    double end = 0.0;
    double seconds() const { return end - start; }
};

class UsageSessionTracker {
public:
    void setCollectionEnabled(bool enabled) { enabled_ = enabled; }
    void setMinimumDuration(double seconds) { minimum_ = seconds; }
    void setTimeout(double seconds) { timeout_ = seconds; }
    double minimumDuration() const { return minimum_; }
    double timeout() const { return timeout_; }

    // The app's state at a moment; moments come in order.
    void update(double now, bool foreground);
    // Ends the running session (shutdown, or collection switched off).
    void finish(double now);
    // The sessions counted since the last call.
    std::vector<UsageSession> takeFinished();
    bool running() const { return start_.has_value(); }

private:
    void end(double at);
    bool enabled_ = false;
    double minimum_ = 10.0;
    double timeout_ = 1800.0;
    std::optional<double> start_;
    double lastForeground_ = 0.0;
    bool foreground_ = false;
    std::vector<UsageSession> finished_;
};

}  // namespace quendrel
