#pragma once
// The level set-up: switches on the layout group of the stored level and sets
// the car counters when the gameplay scene starts.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/core/LevelState.hpp"

namespace quendrel {

class GameplayScript : public Cloneable<GameplayScript> {
public:
    // The level set-up of this runtime's scene; made on a new object when it has none.
    static GameplayScript* Instance(Runtime& runtime);

    // The ten level layout groups; the scene keeps them all switched off.
    Ref<SceneObject> L1, L2, L3, L4, L5, L6, L7, L8, L9, L10;

    // Cars still to park, and cars parked so far, in the bays of this level.
    static int& Counter(Runtime& runtime) { return LevelState::of(runtime).Counter; }
    static int& ParkedCounter(Runtime& runtime) { return LevelState::of(runtime).ParkedCounter; }

    // The group of level n (1 to 10); none for any other n.
    SceneObject* layoutGroup(int n) const;

    void onCreate() override;
    void onFirstFrame() override;
};

}  // namespace quendrel
