#pragma once
// Plays the star-rating effect for the star count stored under "Stars" (1 to 3),
// once per count until the digit key of that count re-arms it; the digit keys
// 1, 2 and 3 also store the count.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class StarEffectStock;

class starsController : public Cloneable<starsController> {
public:
    std::vector<Ref<SceneObject>> starFx05Templates;
    std::vector<Ref<SceneObject>> DesStarFxObjs;
    std::vector<Ref<SceneObject>> bgFxTemplates;  // entry 0 stands for "no background"
    int currentStarImage = 0;
    int currentStarFx = 0;
    int currentLevel = 0;
    int currentBgFx = 0;
    bool firstFX = false, secondFX = false, thirdFX = false;
    // Copies of the templates made ahead; the first play takes them. Optional.
    Ref<StarEffectStock> stock;

    // The only star family this player has.
    static constexpr int kStarFamily = 4;

    void onFrame() override;
    void PlayStarFX();
};

}  // namespace quendrel
