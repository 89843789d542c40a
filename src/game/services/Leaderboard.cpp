/*
 * Signs the player in to the games services and reports the coin total and achievements there. The
 * kept instance signs in on its first frame, and a success sets the flag that later sign-in
 * requests pass along. Without an authenticated player, opening the leaderboard starts a sign-in
 * instead, while a score or achievement is dropped, not queued.
 */
#include "game/services/Leaderboard.hpp"

#include <cstdint>

#include "engine/core/Runtime.hpp"
#include "engine/core/Singletons.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/GamesServicesClient.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/GameSession.hpp"
#include "game/core/StoreKeys.hpp"

namespace quendrel {
namespace {
const char* trueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

GamesServicesClient& Leaderboard::client() { return PlatformServices::of(runtime()).gamesServices(); }

Leaderboard* Leaderboard::Instance(Runtime& runtime) { return GameSession::of(runtime).leaderboard.get(); }

void Leaderboard::onCreate() { copy_ = !keepFirstInstance(*this, GameSession::of(runtime()).leaderboard); }

void Leaderboard::onFirstFrame() {
    if (copy_) return;  // a copy waits for its destruction at the end of the frame
    SignIn();
}

void Leaderboard::SignIn() {
    if (runtime().app().internetReachability() == Reachability::NotReachable) return;
    GamesServicesClient& games = client();
    games.configure(GamesServicesConfiguration{});
    games.activate();
    // The callback tests a Ref instead of capturing this, so an answer that arrives when the Ref
    // no longer resolves is ignored.
    Ref<Leaderboard> self = this;
    games.authenticate(
        [self](bool success) {
            if (Leaderboard* l = self.get()) l->SignInCallback(success);
        },
        _silentSignIn);
}

void Leaderboard::SignInCallback(bool success) {
    if (success) {
        _silentSignIn = true;
    } else {
        Log::debug("Sign-in failed...");
    }
}

void Leaderboard::ShowLeaderboard() {
    if (client().isAuthenticated()) {
        client().showLeaderboardScreen();
    } else {
        // Only the sign-in starts here; its callback does not open the screen, so the player has
        // to ask again.
        SignIn();
    }
}

void Leaderboard::PostScore() {
    if (!client().isAuthenticated()) return;
    const std::int64_t score = runtime().settings().getInt(keys::TotalCoins);
    client().reportScore(score, leaderboardId, [](bool success) {
        Log::debug(std::string("Leaderboard update success: ") + trueFalse(success));
    });
}

void Leaderboard::ShowAchievement(int achievement) {
    if (!client().isAuthenticated()) return;
    // With 10 ids, 0 to 9 pass, while -1 or 10 does nothing.
    if (achievement < 0 || static_cast<std::size_t>(achievement) >= achievementIds.size()) return;
    // A copy, because the callback needs the id even if the list has changed by then.
    const std::string id = achievementIds[static_cast<std::size_t>(achievement)];
    client().reportProgress(id, 100.0, [id](bool success) {
        Log::debug("Achievement (" + id + ") update success: " + trueFalse(success));
    });
}

}  // namespace quendrel
