/*
 * Switches on the layout group of the level in play at creation and sets the car counters on the
 * first frame.
 */
#include "game/core/GameplayScript.hpp"

#include "engine/core/Singletons.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/Practice.hpp"

namespace quendrel {

GameplayScript* GameplayScript::Instance() { return findOrCreate(instance, "GamePlayScript"); }
GameplayScript* GameplayScript::Instance(Runtime& runtime) {
    return findOrCreate(instance, "GamePlayScript", runtime);
}

SceneObject* GameplayScript::layoutGroup(int n) const {
    const Ref<SceneObject>* groups[] = {&L1, &L2, &L3, &L4, &L5, &L6, &L7, &L8, &L9, &L10};
    // Tested before the lookup, as n - 1 would otherwise index outside the ten entries.
    if (n < 1 || n > 10) return nullptr;
    return groups[n - 1]->get();
}

void GameplayScript::onCreate() {
    instance = this;
    const int n = Practice::levelInPlay(runtime().settings());
    if (SceneObject* group = layoutGroup(n)) group->setActive(true);
}

void GameplayScript::onFirstFrame() {
    // Levels up to 2 count three cars to park, higher ones four.
    LevelState::countCarsToPark(Practice::levelInPlay(runtime().settings()) > 2 ? 4 : 3);
}

}  // namespace quendrel
