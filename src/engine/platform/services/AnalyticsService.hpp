#pragma once
// The analytics service: named events with a dictionary of parameters.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace quendrel {

using AnalyticsValue = std::variant<std::int32_t, std::int64_t, double, bool, std::string>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

class AnalyticsService {
public:
    static constexpr const char* kGameStartEvent = "game_start";
    virtual ~AnalyticsService() = default;
    virtual void customEvent(const std::string& name, const AnalyticsParameters& parameters = {}) = 0;
    // Says an event of this name and these parameters will be sent later, so a
    // service can make room for it now rather than on the frame that sends it.
    // Sends nothing.
    virtual void prepareEvent(const std::string& name, const AnalyticsParameters& parameters) {}
    // The service's standard game-start event, sent as "game_start".
    virtual void gameStart() = 0;
};

}  // namespace quendrel
