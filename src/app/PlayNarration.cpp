/*
 * Tells a level's story by comparing the game's state after each frame with what was told before.
 * The constructor takes coins and unlocked levels from the settings file as a baseline, so it has
 * to run before play changes them. Then frame() polls the hub, cars, health and texts, writes a
 * line for what changed and returns how the level stands. When the complete panel first shows,
 * tellCompletion() reads the file again and reports the gain over the baseline.
 */
#include "app/PlayNarration.hpp"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "engine/core/Runtime.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/platform/Log.hpp"
#include "engine/store/SettingsFile.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameplayScript.hpp"
#include "game/core/Practice.hpp"
#include "game/core/StoreKeys.hpp"
#include "game/hud/General.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel::app {
namespace {

bool showing(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }

// Gives -1 when there is no GameManager or the car is not in its list; frame() prints that number
// as it is.
int carIndex(Runtime& rt, SceneObject* car) {
    GameManager* cars = GameManager::Instance(rt);
    for (std::size_t i = 0; cars && i < cars->playerCar.size(); ++i)
        if (cars->playerCar[i].get() == car) return static_cast<int>(i);
    return -1;
}

int carCount(Runtime& rt) {
    GameManager* cars = GameManager::Instance(rt);
    return cars ? static_cast<int>(cars->playerCar.size()) : 0;
}

// Cars parked so far: the bay detectors count them; a multi-car driver leaves
// each parked car frozen where it stands.
int parkedCars(Runtime& rt) {
    // The larger of the two counts is taken, not their sum, since one car can appear in both: 2
    // frozen cars and a counter of 1 give 2.
    int frozen = 0;
    if (GameManager* cars = GameManager::Instance(rt))
        for (const Ref<SceneObject>& car : cars->playerCar)
            if (const RigidBody* body = car ? car->get<RigidBody>() : nullptr;
                body && body->constraints() == RigidBody::FreezeAll)
                ++frozen;
    return std::max(frozen, GameplayScript::ParkedCounter(rt));
}

// An integer of the settings as the file holds it; 0 when absent.
std::int32_t numberIn(const SettingsValues& values, const char* key) {
    const auto it = values.find(key);
    // A value stored under the key with another type also reads as 0, because get_if then gives
    // null.
    const auto* number = it == values.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return number ? *number : 0;
}

std::vector<int> unlockedLevels(const SettingsValues& values) {
    std::vector<int> levels;
    // Level 1 needs no key, so the scan starts at 2. The rising order lets tellCompletion()
    // compare two lists with a plain !=.
    for (int n = 2; n <= 10; ++n)
        if (numberIn(values, keys::unlockKey(n)) == 1) levels.push_back(n);
    return levels;
}

// What the settings file holds once every value the game set was handed to it:
// the story tells what was stored, not what the game meant to store.
SettingsValues savedValues(SettingsStore& store) {
    // The flush has to finish before the read, or the file could lag behind the store. A store
    // without a file, or a file that does not load, gives no values, so coins read as 0.
    store.flushAndWait();
    if (store.file().empty()) return {};
    SettingsFileContents contents = readSettingsFile(store.file());
    return contents.outcome == SettingsFileOutcome::Loaded ? std::move(contents.values) : SettingsValues{};
}

}  // namespace

std::vector<std::string> LogErrors::fresh() {
    std::vector<std::string> lines;
    const std::vector<LogLine> history = Log::history();
    std::size_t errors = 0;
    // The count rises only on error lines, as && stops at the others. With seen_ at 2 and three
    // errors in the history, only the third is returned.
    for (const LogLine& line : history)
        if (line.level == LogLevel::Error && ++errors > seen_) lines.push_back(line.text);
    // The history is bounded: when old lines fall out, count from what is left.
    seen_ = errors;
    return lines;
}

PlayNarration::PlayNarration(Runtime& runtime) : rt_(runtime) {
    const SettingsValues before = savedValues(runtime.settings());
    coinsBefore_ = numberIn(before, keys::TotalCoins);
    unlockedBefore_ = unlockedLevels(before);
}

std::string PlayNarration::stamp() const {
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << "t=" << rt_.clock().realTime() << "s  ";
    return s.str();
}

PlayNarration::Outcome PlayNarration::frame(std::ostream& out) {
    General* hub = General::Instance(rt_);
    if (!hub) return Outcome::Playing;
    // A null car is remembered too, so a car that comes back after a gap is told again, as a
    // hand-over.
    if (SceneObject* car = hub->activeCarController.get(); car != lastCar_) {
        lastCar_ = car;
        if (car) {
            out << stamp() << (sawACar_ ? "hand-over: " : "") << "car " << carIndex(rt_, car) << " is in play at ("
                << std::fixed << std::setprecision(1) << car->position().x << ", " << car->position().z << ")\n";
            sawACar_ = true;
        }
    }
    if (const int now = parkedCars(rt_); now != parked_) {
        parked_ = now;
        out << stamp() << "parked: " << parked_ << " car(s) in bays, " << carCount(rt_) - parked_ << " to go\n";
    }
    // Health starts at 1, so a fall to 0.75 tells a hit, and a rise tells a continue.
    if (CarController::healthValue(rt_) != health_) {
        const bool hit = CarController::healthValue(rt_) < health_;
        health_ = CarController::healthValue(rt_);
        out << stamp() << (hit ? "hit! health " : "continued: health ") << std::setprecision(2) << health_ << "\n";
    }
    rt_.collectComponents(texts_);
    for (const Text* t : texts_) {
        const bool visible = t->isActiveAndEnabled() && !t->text.empty();
        // The insert runs before the parent is checked, so texts under MainControls are remembered
        // but not written. The set holds Text objects, not wording: new words in a text that stays
        // visible give no new line.
        if (visible && shownTexts_.insert(t).second && t->object().parent() &&
            t->object().parent()->name() != "MainControls")
            out << stamp() << "on screen: \"" << t->text << "\"\n";
        // Forgetting a hidden text lets it be told again when it returns.
        if (!visible) shownTexts_.erase(t);
    }
    const bool offer = showing(hub->beforeGameOverPanel);
    if (offer && !offerTold_) out << stamp() << "out of stars: the continue offer is up\n";
    // This follows the panel, so a second offer is told anew, while the game over and completion
    // flags stay set once told.
    offerTold_ = offer;
    if (showing(hub->gameoverPanel)) {
        if (!gameOverTold_) out << stamp() << "game over\n";
        gameOverTold_ = true;
        return Outcome::GameOver;
    }
    if (showing(hub->completePanel)) {
        if (!completeTold_) tellCompletion(out);
        completeTold_ = true;
        return Outcome::Complete;
    }
    return Outcome::Playing;
}

void PlayNarration::tellCompletion(std::ostream& out) {
    SettingsStore& store = rt_.settings();
    if (Practice::active(rt_)) {
        out << stamp() << "practice complete: level " << Practice::level(rt_) << "'s lot, nothing stored\n";
        return;
    }
    // The level number comes from the live store; coins and unlocks come from the file.
    const int level = store.getInt(keys::LevelNumber);
    const SettingsValues saved = savedValues(store);
    const int coins = numberIn(saved, keys::TotalCoins);
    out << stamp() << "level complete: " << coins << " coins in total, ";
    if (level < 10)
        out << "level " << level + 1 << " unlocked: " << (numberIn(saved, keys::unlockKey(level + 1)) == 1 ? "yes" : "no");
    else
        out << "the last level, nothing left to unlock";
    // With 150 coins at the start and 250 in the file now, this tells 100 earned.
    out << ", " << coins - coinsBefore_ << " coins earned";
    if (coins != store.getInt(keys::TotalCoins))
        out << " (the game holds " << store.getInt(keys::TotalCoins) << " coins, but the settings file does not)";
    const std::vector<int> unlocked = unlockedLevels(saved);
    if (unlocked != unlockedBefore_) {
        out << ", newly unlocked:";
        // Only levels missing from the baseline are named: 2, 3 before and 2, 3, 4 now gives
        // "level 4".
        for (int n : unlocked)
            if (std::find(unlockedBefore_.begin(), unlockedBefore_.end(), n) == unlockedBefore_.end())
                out << " level " << n;
    }
    out << "\n";
}

}  // namespace quendrel::app
