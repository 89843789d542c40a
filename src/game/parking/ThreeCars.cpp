#include "game/parking/ThreeCars.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/platform/Log.hpp"
#include "game/core/HudView.hpp"
#include "game/core/LevelState.hpp"

namespace quendrel {
namespace {
constexpr const char* kBayTags[] = {"col1", "col2", "col3"};
constexpr int kLastCar = 2;

void showBar(HudView* hud, int n, bool shown) {
    if (hud) hud->showBayProgress(n, shown);
}

void setBarFill(HudView* hud, int n, float amount) {
    if (hud) hud->fillBayProgress(n, amount);
}

// Bay number of a bay tag, 0 for any other tag.
int bayOf(const std::string& tag) {
    for (int n = 1; n <= 3; ++n)
        if (tag == kBayTags[n - 1]) return n;
    return 0;
}

// The speedometer of the car in play, from its body: a practice car has no
// CarController, and the first car's (what CarController::Instance keeps
// returning) stands frozen after the first park.
float speedometer(Runtime& game) {
    const SceneObject* car = LevelState::carInPlay(game);
    return car ? bodySpeed(*car) * 3.6f : 0.f;
}
}  // namespace

ThreeCars::Bay ThreeCars::bay(int n) {
    bool* registered[] = {&_ParkedOne, &_ParkedTwo, &_ParkedThree};
    const int i = (n >= 1 && n <= 3 ? n : 3) - 1;
    return {timers_[i], started_[i], *registered[i], i + 1};
}

void ThreeCars::onFirstFrame() {
    Counter = 0;
    _ParkedOne = false;
    _ParkedTwo = false;
    _ParkedThree = false;
}

void ThreeCars::onFrame() {
    if (Log::debugLines()) Log::debug("Counter: " + std::to_string(Counter));
    if (Counter >= 1 && Counter <= 3) {
        const Bay b = bay(Counter);
        // The bar fills only while the bay's own car stands lined up and still
        // in it; a car that rolls or turns out of line drains it, however slowly.
        if (inPlay(b.number - 1) && !parkedInOwnBay(b.number - 1)) {
            leave(b);
            drain(b);
        } else {
            fill(b);
        }
    } else if (Counter == 11 || Counter == 22 || Counter == 33) {
        drain(bay(Counter / 11));
    }
}

void ThreeCars::fill(const Bay& b) {
    HudView* hud = LevelState::hud(runtime());
    showBar(hud, b.number, true);
    b.timer += runtime().clock().deltaTime();
    // Set before the cap: the frame that completes the bar shows it full.
    setBarFill(hud, b.number, b.timer * 0.5f);
    if (b.timer >= kFillSeconds) {
        b.timer = kFillSeconds;
        showBar(hud, b.number, false);
        if (!b.started) {
            notePark(b.number - 1, b.number - 1 == kLastCar);
            startRoutine(freezeThenTurn(b.number - 1, kLastCar));
            if (hud) hud->showDrivingControls(false);
            b.started = true;
        }
    }
}

// Runs the timer down from wherever fill left it: 1.5 s shows as 0.75 of the bar. A car that comes
// back before zero goes on filling from what is left.
void ThreeCars::drain(const Bay& b) {
    HudView* hud = LevelState::hud(runtime());
    b.timer -= runtime().clock().deltaTime();
    setBarFill(hud, b.number, b.timer * 0.5f);
    if (b.timer <= 0.f) {
        b.timer = 0.f;
        showBar(hud, b.number, false);
    }
}

void ThreeCars::leave(const Bay& b) {
    b.registered = false;
    Counter = b.number * 11;
}

// Bay n is car n - 1's: another car in it, coming or going, changes nothing.
void ThreeCars::onTriggerStay(Collider& other) {
    noteContact(other, true);
    const int n = bayOf(other.object().tag());
    if (n == 0 || !inPlay(n - 1) || !(speedometer(runtime()) <= kSlowSpeed)) return;
    const Bay b = bay(n);
    if (b.registered || !parkedInOwnBay(n - 1)) return;
    b.registered = true;
    Counter = n;
}

void ThreeCars::onTriggerExit(Collider& other) {
    noteContact(other, false);
    const int n = bayOf(other.object().tag());
    if (n == 0 || !inPlay(n - 1) || !(speedometer(runtime()) > kSlowSpeed)) return;
    const Bay b = bay(n);
    if (!b.registered) return;
    leave(b);
}

}  // namespace quendrel
