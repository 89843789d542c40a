#pragma once
// The analytics service of this machine: every event, with its parameters and
// a timestamp, is appended as one JSON line to analytics-events.jsonl in the
// data directory (kept in memory only without one).
#include <filesystem>
#include <map>
#include <string>

#include "engine/platform/services/AnalyticsService.hpp"
#include "engine/platform/services/RecordRing.hpp"

namespace quendrel {

class LocalAnalytics : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics-events.jsonl";
    static constexpr std::size_t kKeptEvents = 256;
    struct Event {
        std::string name;
        AnalyticsParameters parameters;
        std::string time;  // UTC, ISO 8601 with milliseconds
    };

    explicit LocalAnalytics(std::filesystem::path dataDirectory);
    void customEvent(const std::string& name, const AnalyticsParameters& parameters = {}) override;
    void gameStart() override { customEvent(kGameStartEvent); }
    // Sizes the next kept record and the event's count ahead; the file line is
    // written into a kept buffer, so sending the event then allocates nothing.
    void prepareEvent(const std::string& name, const AnalyticsParameters& parameters) override;

    // The last kKeptEvents events, oldest first; the file has them all.
    const RecordRing<Event>& events() const { return events_; }
    // Events of the name sent in this run.
    std::size_t count(const std::string& name) const;
    const std::filesystem::path& file() const { return file_; }

private:
    void appendToFile();

    std::filesystem::path file_;
    RecordRing<Event> events_{kKeptEvents};
    std::map<std::string, std::size_t> counts_;  // one entry per event name the game uses
    std::string line_;                           // the JSON line being written, kept between events
    bool failureLogged_ = false;
};

}  // namespace quendrel
