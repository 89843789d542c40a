/*
 * Pairs each runtime with its hub in a table, through which the car in play is read and set; with
 * no hub, reads give null and writes do nothing.
 */
#include "game/core/LevelState.hpp"

#include "engine/core/SceneObject.hpp"
#include "game/core/HudView.hpp"

namespace quendrel {

HudView* LevelState::hud(const Runtime& game) {
    for (const Hub& h : hubs_)
        if (h.game == &game) return h.hub;
    return nullptr;
}

SceneObject* LevelState::carInPlay(const Runtime& game) {
    HudView* hub = hud(game);
    return hub ? hub->carInPlay().get() : nullptr;
}

void LevelState::setCarInPlay(const Runtime& game, SceneObject* car) {
    if (HudView* hub = hud(game)) hub->carInPlay() = car;
}

void LevelState::hubUp(HudView& hub, const Runtime& game) {
    // The last place is the fallback: it is overwritten when no place is empty or already this
    // runtime's.
    Hub* place = &hubs_.back();
    for (Hub& h : hubs_)
        if (h.game == &game || !h.hub) {
            place = &h;
            break;
        }
    *place = {&hub, &game};
}

// Matches by hub, not by runtime, so a hub whose place was already taken over clears nothing.
void LevelState::hubGone(const HudView& hub) {
    for (Hub& h : hubs_)
        if (h.hub == &hub) h = {};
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
