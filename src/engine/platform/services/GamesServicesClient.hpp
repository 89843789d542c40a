#pragma once
// The games-services client: sign-in, the leaderboard screen, score and
// achievement reports. Every completion callback is called exactly once, on the
// frame thread.
#include <cstdint>
#include <functional>
#include <string>

namespace quendrel {

// The client's configuration; the game uses the default one, with no options.
struct GamesServicesConfiguration {};

class GamesServicesClient {
public:
    using Completion = std::function<void(bool success)>;
    virtual ~GamesServicesClient() = default;

    virtual void configure(const GamesServicesConfiguration& configuration) = 0;
    // Makes this the active games-services client.
    virtual void activate() = 0;
    virtual bool isActive() const = 0;

    // silent: no user interface; fails when no player has signed in before.
    virtual void authenticate(Completion done, bool silent) = 0;
    virtual bool isAuthenticated() const = 0;

    // Opens the client's own leaderboard screen over the game.
    virtual void showLeaderboardScreen() = 0;
    virtual void reportScore(std::int64_t score, const std::string& leaderboardId, Completion done) = 0;
    // Progress in percent; 100 completes the achievement.
    virtual void reportProgress(const std::string& achievementId, double progress, Completion done) = 0;
};

}  // namespace quendrel
