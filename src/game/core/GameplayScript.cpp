/*
 * Sets the level up in two stages: its layout group goes on at creation, its car counts are set at
 * the first frame.
 */
#include "game/core/GameplayScript.hpp"

#include "engine/core/Singletons.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/GameSession.hpp"
#include "game/core/Practice.hpp"

namespace quendrel {

GameplayScript* GameplayScript::Instance(Runtime& runtime) {
    return findOrCreate(GameSession::of(runtime).gameplayScript, "GamePlayScript", runtime);
}

SceneObject* GameplayScript::layoutGroup(int n) const {
    const Ref<SceneObject>* groups[] = {&L1, &L2, &L3, &L4, &L5, &L6, &L7, &L8, &L9, &L10};
    if (n < 1 || n > 10) return nullptr;
    return groups[n - 1]->get();
}

void GameplayScript::onCreate() {
    // Lets Instance() start from this component.
    GameSession::of(runtime()).gameplayScript = this;
    const int n = Practice::levelInPlay(runtime());
    // A level outside 1 to 10 has no group, so nothing is switched on.
    if (SceneObject* group = layoutGroup(n)) group->setActive(true);
}

void GameplayScript::onFirstFrame() {
    // Level 2 counts 3 cars, level 3 counts 4.
    LevelState::of(runtime()).countCarsToPark(Practice::levelInPlay(runtime()) > 2 ? 4 : 3);
}

}  // namespace quendrel
