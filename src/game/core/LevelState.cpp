#include "game/core/LevelState.hpp"

namespace quendrel {

HudView* LevelState::hud(const Runtime& game) { return hudGame_ == &game ? hud_ : nullptr; }

void LevelState::hubUp(HudView& hub, const Runtime& game) {
    hud_ = &hub;
    hudGame_ = &game;
}

void LevelState::hubGone(const HudView& hub) {
    if (hud_ != &hub) return;
    hud_ = nullptr;
    hudGame_ = nullptr;
}

void LevelState::startAttempt() {
    healthValue = 1.f;
    levelComplete = false;
    beforeGameOver = false;
}

void LevelState::countCarsToPark(int cars) {
    Counter = cars;
    ParkedCounter = 0;
}

}  // namespace quendrel
