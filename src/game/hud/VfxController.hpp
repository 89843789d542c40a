#pragma once
// Plays a star effect chosen by four indices that UI controls set: the star
// family (0 to 4), the effect within it, the number of stars and the background.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class vfxController : public Cloneable<vfxController> {
public:
    std::vector<Ref<SceneObject>> starFx01Templates, starFx02Templates, starFx03Templates, starFx04Templates,
        starFx05Templates;
    std::vector<Ref<SceneObject>> DesStarFxObjs;
    std::vector<Ref<SceneObject>> bgFxTemplates;  // entry 0 stands for "no background"
    int currentStarImage = 0;
    int currentStarFx = 0;
    int currentLevel = 0;
    int currentBgFx = 0;

    void onFirstFrame() override;

    void ChangedStarImage(int i);
    void ChangedStarFX(int i);
    void ChangedLevel(int i);
    void ChangedBgFx(int i);
    void PlayStarFX();
};

}  // namespace quendrel
