/*
 * Reaches the level state and the car in play through the runtime's session, and resets that state
 * in two separate parts, one for health and end flags, one for the parking counts.
 */
#include "game/core/LevelState.hpp"

#include "engine/core/SceneObject.hpp"
#include "game/core/GameSession.hpp"
#include "game/core/HudView.hpp"

namespace quendrel {

LevelState& LevelState::of(Runtime& game) { return GameSession::of(game).level; }

HudView* LevelState::hud(Runtime& game) { return GameSession::of(game).hud(); }

SceneObject* LevelState::carInPlay(Runtime& game) {
    HudView* hub = hud(game);
    return hub ? hub->carInPlay().get() : nullptr;
}

void LevelState::setCarInPlay(Runtime& game, SceneObject* car) {
    // With no hub there is nowhere to keep the car, so the call does nothing.
    if (HudView* hub = hud(game)) hub->carInPlay() = car;
}

void LevelState::startAttempt() {
    healthValue = 1.f;
    levelComplete = false;
    beforeGameOver = false;
}

void LevelState::countCarsToPark(int cars) {
    Counter = cars;
    ParkedCounter = 0;
    carsParked = 0;
    lastParkedCar = nullptr;
    lastParkEndsLevel = false;
}

// Leaves Counter and ParkedCounter as they are.
void LevelState::noteCarParked(SceneObject* car, bool endsLevel) {
    ++carsParked;
    lastParkedCar = car;
    lastParkEndsLevel = endsLevel;
}

}  // namespace quendrel
