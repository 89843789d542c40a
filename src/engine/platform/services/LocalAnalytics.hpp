#pragma once
// The analytics service of this machine: every event, with its parameters and
// a timestamp, is appended as one JSON line to analytics-events.jsonl in the
// data directory (kept in memory only without one).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/services/AnalyticsService.hpp"

namespace quendrel {

class LocalAnalytics : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics-events.jsonl";
    struct Event {
        std::string name;
        AnalyticsParameters parameters;
        std::string time;  // UTC, ISO 8601 with milliseconds
    };

    explicit LocalAnalytics(std::filesystem::path dataDirectory);
    void customEvent(const std::string& name, const AnalyticsParameters& parameters = {}) override;
    void gameStart() override { customEvent(kGameStartEvent); }

    const std::vector<Event>& events() const { return events_; }
    std::size_t count(const std::string& name) const;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::vector<Event> events_;
    bool failureLogged_ = false;
};

}  // namespace quendrel
