#include "engine/platform/services/LocalAnalytics.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.hpp"
#include "engine/platform/services/TimeText.hpp"

namespace quendrel {

LocalAnalytics::LocalAnalytics(std::filesystem::path dataDirectory)
    : file_(dataDirectory.empty() ? dataDirectory : dataDirectory / kFileName) {}

void LocalAnalytics::customEvent(const std::string& name, const AnalyticsParameters& parameters) {
    Event event{name, parameters, utcTimestamp()};
    if (!file_.empty()) {
        nlohmann::json line;
        line["time"] = event.time;
        line["event"] = name;
        line["parameters"] = nlohmann::json::object();
        for (const auto& parameter : parameters) {
            nlohmann::json& slot = line["parameters"][parameter.first];
            std::visit([&slot](const auto& v) { slot = v; }, parameter.second);
        }
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        std::ofstream out(file_, std::ios::app);
        out << line.dump() << '\n';
        out.flush();
        if (!out && !failureLogged_) {
            failureLogged_ = true;  // once: a full disk would otherwise flood the log
            Log::warning("Analytics events cannot be written to '" + file_.string() + "'; they are kept in memory.");
        }
    }
    ++counts_[name];
    events_.add(std::move(event));
}

std::size_t LocalAnalytics::count(const std::string& name) const {
    const auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

}  // namespace quendrel
