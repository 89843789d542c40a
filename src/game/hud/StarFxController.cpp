#include "game/hud/StarFxController.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "game/core/GameSession.hpp"
#include "game/hud/CopiedReference.hpp"

namespace quendrel {

starFxController* starFxController::myStarFxController(Runtime& runtime) {
    return GameSession::of(runtime).newestStarFx.get();
}

namespace {
constexpr int kStarsSwitchedByReset = 3;
}

starFxController::starFxController(const starFxController& other)
    : Cloneable<starFxController>(other),
      starFX(other.starFX),
      ea(other.ea),
      currentEa(other.currentEa),
      delay(other.delay),
      currentDelay(other.currentDelay),
      isEnd(other.isEnd) {
    if (other.hasObject()) copiedFrom_ = &other.object();
}

void starFxController::onCreate() {
    // A copy of a template would otherwise switch the template's stars, not its own.
    if (SceneObject* source = copiedFrom_.get()) {
        for (Ref<SceneObject>& star : starFX) star = counterpartInCopy(*source, object(), star.get());
        copiedFrom_ = nullptr;
    }
    GameSession::of(runtime()).newestStarFx = this;
}

void starFxController::Reset() {
    for (int i = 0; i < kStarsSwitchedByReset && i < static_cast<int>(starFX.size()); ++i)
        if (SceneObject* star = starFX[static_cast<std::size_t>(i)].get()) star->setActive(false);
    currentEa = 0;
    isEnd = false;
    currentDelay = delay;
}

void starFxController::onFrame() {
    if (!isEnd) {
        currentDelay -= runtime().clock().deltaTime();
        if (currentDelay <= 0.f) {
            // At least: a negative count ends at once instead of revealing forever.
            if (currentEa >= ea) {
                isEnd = true;
                currentEa = 0;
                currentDelay = delay;
            } else {
                currentDelay = delay;
                // A count above the stars the effect has reveals them all and waits out the rest.
                if (currentEa < static_cast<int>(starFX.size()))
                    if (SceneObject* star = starFX[static_cast<std::size_t>(currentEa)].get()) star->setActive(true);
                ++currentEa;
            }
        }
    }
    if (Input::of(runtime()).keyWentDown(Key::DownArrow)) Reset();
}

}  // namespace quendrel
