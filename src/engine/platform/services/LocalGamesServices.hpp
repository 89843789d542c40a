#pragma once
// The games-services client of this machine: a sign-in prompt, a local
// leaderboard and achievements kept in the data directory (games-services.json;
// memory only without one). Answers come after short, network-like delays, on
// the frame thread.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/services/GamesServicesClient.hpp"
#include "engine/platform/services/LocalNetwork.hpp"
#include "engine/platform/services/Overlays.hpp"

namespace quendrel {

class LocalGamesServices : public GamesServicesClient {
public:
    static constexpr const char* kFileName = "games-services.json";
    static constexpr double kAnswerSeconds = 0.4;  // sign-in and reports
    static constexpr std::size_t kShownScores = 10;

    struct ScoreEntry {
        std::int64_t score = 0;
        std::string date;  // YYYY-MM-DD, local time
    };
    struct Achievement {
        double progress = 0.0;
        std::string completedOn;  // empty until 100 %
    };

    LocalGamesServices(LocalNetwork& network, Overlays& overlays, std::filesystem::path dataDirectory);

    void configure(const GamesServicesConfiguration& configuration) override;
    void activate() override;
    bool isActive() const override { return active_; }
    void authenticate(Completion done, bool silent) override;
    bool isAuthenticated() const override { return authenticated_; }
    void showLeaderboardScreen() override;
    void reportScore(std::int64_t score, const std::string& leaderboardId, Completion done) override;
    void reportProgress(const std::string& achievementId, double progress, Completion done) override;

    // Frame thread, once per frame: delivers the answers that are due.
    void advance(double realNow);

    // The best scores of a leaderboard, best first (at most kShownScores).
    std::vector<ScoreEntry> scores(const std::string& leaderboardId) const;
    std::optional<Achievement> achievement(const std::string& achievementId) const;
    bool signInRunning() const { return !waiting_.empty(); }
    std::size_t authenticateCalls() const { return authenticateCalls_; }

private:
    void later(double seconds, std::function<void()> job);
    void finishSignIn(bool success);
    void promptAnswered(bool accepted);
    void load();
    bool save();

    LocalNetwork& network_;
    Overlays& overlays_;
    std::filesystem::path file_;
    bool configured_ = false;
    bool active_ = false;
    bool authenticated_ = false;
    bool knownPlayer_ = false;  // signed in on this machine before: silent sign-in works
    std::vector<Completion> waiting_;
    int promptId_ = 0;
    int screenId_ = 0;
    std::size_t authenticateCalls_ = 0;
    double now_ = 0.0;
    struct Job {
        double due;
        std::function<void()> run;
    };
    std::vector<Job> jobs_;
    std::map<std::string, std::vector<ScoreEntry>> scores_;
    std::map<std::string, Achievement> achievements_;
};

}  // namespace quendrel
