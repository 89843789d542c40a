/*
 * Answers sign-in, score and achievement requests from local state, after a delay as a remote
 * service would. A request settles its outcome or opens the prompt, and later() queues the answer
 * as a job; advance() runs the jobs that have come due, and these change the state and call the
 * completions. Reports succeed only once finishSignIn() has set authenticated_. The scores,
 * achievements and knownPlayer_ are read from the file in the constructor and written back whole
 * by save() after each change; an empty file_ means memory only.
 */
#include "engine/platform/services/LocalGamesServices.hpp"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.hpp"
#include "engine/store/AtomicFile.hpp"

namespace quendrel {
namespace {

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

}  // namespace

LocalGamesServices::LocalGamesServices(LocalNetwork& network, Overlays& overlays, std::filesystem::path dataDirectory)
    : network_(network), overlays_(overlays), file_(dataDirectory.empty() ? dataDirectory : dataDirectory / kFileName) {
    load();
}

void LocalGamesServices::configure(const GamesServicesConfiguration&) { configured_ = true; }

void LocalGamesServices::activate() {
    if (!configured_) {
        Log::warning("The games-services client was activated before it was configured; it uses the default one.");
        configured_ = true;
    }
    active_ = true;
}

// Only queues the job, even for a delay of zero, so no caller is answered from inside its own
// call. The time counts from the last advance(): asked at 10.0 with a delay scale of 1, a 0.4 s
// answer runs in the first frame at or after 10.4.
void LocalGamesServices::later(double seconds, std::function<void()> job) {
    jobs_.push_back(Job{now_ + network_.delay(seconds), std::move(job)});
}

void LocalGamesServices::authenticate(Completion done, bool silent) {
    ++authenticateCalls_;
    if (!done) done = [](bool) {};
    if (!active_) {
        later(0.0, [done] { done(false); });
        return;
    }
    // A second request while one runs gets the same answer.
    waiting_.push_back(std::move(done));
    // Only the first request in the list starts an attempt; the others just wait for its result,
    // and their silent flag has no effect.
    if (waiting_.size() > 1) return;
    if (!network_.online()) {
        later(kAnswerSeconds, [this] { finishSignIn(false); });
    } else if (silent) {
        const bool ok = knownPlayer_ && !network_.settings().signInFails;
        later(kAnswerSeconds, [this, ok] { finishSignIn(ok); });
    } else {
        Overlay prompt;
        prompt.kind = OverlayKind::SignInPrompt;
        prompt.modal = true;
        prompt.rect = {Anchor::Center, {0.f, 0.f}, {1.1f, 0.6f}};
        prompt.title = "Sign in to games services";
        prompt.lines = {"Keep your coin total on the leaderboard", "and collect the level achievements."};
        prompt.buttons = {{"sign_in", "Sign in", {Anchor::Center, {-0.25f, -0.17f}, {0.4f, 0.14f}}},
                          {"cancel", "Not now", {Anchor::Center, {0.25f, -0.17f}, {0.4f, 0.14f}}}};
        promptId_ = overlays_.open(std::move(prompt),
                                   [this](const std::string& button) { promptAnswered(button == "sign_in"); });
    }
}

void LocalGamesServices::promptAnswered(bool accepted) {
    overlays_.close(promptId_);
    promptId_ = 0;
    if (!accepted) {
        // Even a refusal goes through the queue, so the completions run from advance() and not
        // inside the overlay's button handler.
        later(0.0, [this] { finishSignIn(false); });
        return;
    }
    // The network is asked when the player answers, as the real prompt does.
    const bool ok = network_.online() && !network_.settings().signInFails;
    later(kAnswerSeconds, [this, ok] {
        if (!ok) overlays_.notice("Sign-in failed. Please try again later.");
        finishSignIn(ok);
    });
}

void LocalGamesServices::finishSignIn(bool success) {
    if (success) {
        authenticated_ = true;
        if (!knownPlayer_) {
            knownPlayer_ = true;
            save();
        }
    }
    std::vector<Completion> waiting;
    // Emptied before the calls: a completion that calls authenticate() again then starts a fresh
    // attempt and does not change the list being walked.
    waiting.swap(waiting_);
    for (Completion& done : waiting) done(success);
}

void LocalGamesServices::showLeaderboardScreen() {
    Overlay screen;
    screen.kind = OverlayKind::LeaderboardScreen;
    screen.modal = true;
    screen.rect = {Anchor::Center, {0.f, 0.f}, {1.4f, 0.9f}};
    screen.title = "Leaderboard";
    if (!authenticated_) {
        screen.lines.push_back("Sign in to see the leaderboard.");
    } else {
        for (const auto& [id, list] : scores_) {
            if (scores_.size() > 1) screen.lines.push_back(id);
            int rank = 1;
            for (const ScoreEntry& e : scores(id))
                screen.lines.push_back(std::to_string(rank++) + ".  " + std::to_string(e.score) + "  " + e.date);
        }
        if (screen.lines.empty()) screen.lines.push_back("No scores yet.");
    }
    screen.buttons = {{"close", "Close", {Anchor::Center, {0.f, -0.35f}, {0.4f, 0.14f}}}};
    // The previous screen is closed first, so repeated calls leave one leaderboard screen and
    // screenId_ refers to the newest when Close is pressed.
    overlays_.close(screenId_);
    screenId_ = overlays_.open(std::move(screen), [this](const std::string&) {
        overlays_.close(screenId_);
        screenId_ = 0;
    });
}

void LocalGamesServices::reportScore(std::int64_t score, const std::string& leaderboardId, Completion done) {
    if (!done) done = [](bool) {};
    // Decided when the score is reported: signing in or losing the connection during the delay
    // does not change the answer.
    const bool reachable = authenticated_ && network_.online() && !leaderboardId.empty();
    later(kAnswerSeconds, [this, score, leaderboardId, reachable, done] {
        if (!reachable) {
            done(false);
            return;
        }
        std::vector<ScoreEntry>& list = scores_[leaderboardId];
        list.push_back(ScoreEntry{score, today()});
        // The sort is stable, so of equal scores the older stays ahead. With ten entries ending in
        // 50, a new 50 or 40 lands eleventh and is cut, yet done still gets the result of save().
        std::stable_sort(list.begin(), list.end(),
                         [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
        if (list.size() > kShownScores) list.resize(kShownScores);
        done(save());
    });
}

void LocalGamesServices::reportProgress(const std::string& achievementId, double progress, Completion done) {
    if (!done) done = [](bool) {};
    // progress == progress is false only for NaN, which std::clamp would not bring into range.
    const bool reachable = authenticated_ && network_.online() && !achievementId.empty() && progress == progress;
    later(kAnswerSeconds, [this, achievementId, progress, reachable, done] {
        if (!reachable) {
            done(false);
            return;
        }
        Achievement& a = achievements_[achievementId];
        // Progress never goes down and a report counts as 0 to 100: after 60, a report of 40
        // leaves 60, and 130 gives 100.
        a.progress = std::max(a.progress, std::clamp(progress, 0.0, 100.0));
        // completedOn doubles as the mark that the unlock was announced, so further reports of 100
        // neither move the date nor repeat the notice.
        if (a.progress >= 100.0 && a.completedOn.empty()) {
            a.completedOn = today();
            overlays_.notice("Achievement unlocked: " + achievementId);
        }
        done(save());
    });
}

void LocalGamesServices::advance(double realNow) {
    now_ = realNow;
    // Jobs may add jobs; only those due now run in this frame.
    std::vector<Job> due;
    // Due jobs are moved out before any of them runs, because a job that calls later() may
    // reallocate jobs_ and invalidate the iterators. They run in the order they were queued, not
    // by due time.
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if (it->due <= now_) {
            due.push_back(std::move(*it));
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
    for (Job& j : due) j.run();
}

std::vector<LocalGamesServices::ScoreEntry> LocalGamesServices::scores(const std::string& leaderboardId) const {
    const auto it = scores_.find(leaderboardId);
    return it == scores_.end() ? std::vector<ScoreEntry>{} : it->second;
}

std::optional<LocalGamesServices::Achievement> LocalGamesServices::achievement(const std::string& achievementId) const {
    const auto it = achievements_.find(achievementId);
    if (it == achievements_.end()) return std::nullopt;
    return it->second;
}

void LocalGamesServices::load() {
    if (file_.empty()) return;
    std::error_code ec;
    const bool there = std::filesystem::exists(file_, ec);
    if (ec) {
        // The folder cannot be searched, or the path is longer than the system
        // allows: this run keeps its scores in memory and leaves the file alone.
        Log::warning("The games-services file '" + file_.string() + "' cannot be examined (" + ec.message() +
                     "); scores and achievements are not saved this time.");
        // With file_ empty, save() writes nothing and reports success, so the file on disk is not
        // overwritten.
        file_.clear();
        return;
    }
    if (!there) return;
    std::string error;
    const auto text = readWholeFile(file_, &error);
    if (!text) {
        Log::warning("The games-services file '" + file_.string() + "' cannot be read (" + error +
                     "); it is left as it is and scores and achievements are not saved this time.");
        file_.clear();
        return;
    }
    // at() throws on a missing section or field, and so does text where a number is expected; such
    // damage ends in the catch below.
    try {
        const nlohmann::json j = nlohmann::json::parse(*text);
        knownPlayer_ = j.value("knownPlayer", false);
        for (const auto& [id, list] : j.at("leaderboards").items())
            for (const auto& e : list) scores_[id].push_back(ScoreEntry{e.at("score"), e.at("date")});
        for (const auto& [id, a] : j.at("achievements").items())
            achievements_[id] = Achievement{a.at("progress"), a.at("completedOn")};
    } catch (const std::exception& e) {
        // Drops whatever was read before the error. file_ stays set, so this run goes on saving
        // under the same name.
        scores_.clear();
        achievements_.clear();
        const auto aside = setAside(file_);
        Log::warning("The games-services file '" + file_.string() + "' could not be read (" + e.what() + "); " +
                     (aside ? "it was moved to '" + aside->string() + "' and" : std::string("it")) + " starts empty.");
    }
}

bool LocalGamesServices::save() {
    if (file_.empty()) return true;
    nlohmann::json j;
    j["knownPlayer"] = knownPlayer_;
    // Written as an empty object even when there are no scores: load() fetches the section with
    // at() and would treat a file without it as damaged. The same holds for the achievements
    // below.
    j["leaderboards"] = nlohmann::json::object();
    for (const auto& [id, list] : scores_) {
        nlohmann::json entries = nlohmann::json::array();
        for (const ScoreEntry& e : list) entries.push_back({{"score", e.score}, {"date", e.date}});
        j["leaderboards"][id] = entries;
    }
    j["achievements"] = nlohmann::json::object();
    for (const auto& [id, a] : achievements_)
        j["achievements"][id] = {{"progress", a.progress}, {"completedOn", a.completedOn}};
    // The error code is not tested: if the folder is still missing, the write that follows fails
    // and is logged.
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (const auto error = writeFileAtomically(file_, j.dump(2))) {
        Log::warning("The games services could not save their data: " + *error);
        return false;
    }
    return true;
}

}  // namespace quendrel
