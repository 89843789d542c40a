#pragma once
// The game's contact with the games services: sign-in, the leaderboard screen,
// the coin total as the leaderboard score, and the per-level achievements. One
// instance lives across scene loads.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace quendrel {

class GamesServicesClient;

class Leaderboard : public Cloneable<Leaderboard> {
public:
    std::string leaderboardId;
    std::vector<std::string> achievementIds;  // index = level number - 1

private:
    bool _silentSignIn = false;

public:
    // The game's leaderboard: the first one, which lives across scene loads.
    static Leaderboard* Instance(Runtime& runtime);

    void onCreate() override;
    void onFirstFrame() override;

    void SignInCallback(bool success);
    void ShowLeaderboard();
    void PostScore();
    void ShowAchievement(int achievement);

    bool silentSignIn() const { return _silentSignIn; }

private:
    void SignIn();
    GamesServicesClient& client();
    bool copy_ = false;  // a later copy, destroyed when created
};

}  // namespace quendrel
