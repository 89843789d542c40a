/*
 * Keeps four indices and plays the effect again when one of them is set. Each Changed method
 * stores its index and calls PlayStarFX, which gathers all four into one choice for
 * playStarEffect, so the other three keep their last values.
 */
#include "game/hud/VfxController.hpp"

#include <string>

#include "engine/core/Runtime.hpp"
#include "game/hud/StarEffectSpawner.hpp"

namespace quendrel {

// Sets the starting choice without playing it; index values set before the first frame are
// overwritten.
void vfxController::onFirstFrame() {
    currentStarImage = 0;
    currentStarFx = 0;
    currentLevel = 3;
    currentBgFx = 1;
}

void vfxController::ChangedStarImage(int i) {
    currentStarImage = i;
    PlayStarFX();
}
void vfxController::ChangedStarFX(int i) {
    currentStarFx = i;
    PlayStarFX();
}
void vfxController::ChangedLevel(int i) {
    currentLevel = i;
    PlayStarFX();
}
void vfxController::ChangedBgFx(int i) {
    currentBgFx = i;
    PlayStarFX();
}

void vfxController::PlayStarFX() {
    const std::vector<Ref<SceneObject>>* families[] = {&starFx01Templates, &starFx02Templates, &starFx03Templates,
                                                       &starFx04Templates, &starFx05Templates};
    static const char* const fields[] = {"starFx01Templates", "starFx02Templates", "starFx03Templates",
                                         "starFx04Templates", "starFx05Templates"};
    StarEffectChoice choice;
    // Family 4 picks starFx05Templates; an index outside 0 to 4 leaves the choice's template
    // fields at their defaults.
    if (currentStarImage >= 0 && currentStarImage < 5) {
        choice.starTemplates = families[currentStarImage];
        choice.starTemplatesField = fields[currentStarImage];
    }
    choice.currentStarFx = currentStarFx;
    choice.currentLevel = currentLevel;
    choice.bgTemplates = &bgFxTemplates;
    choice.currentBgFx = currentBgFx;
    playStarEffect(runtime(), {"vfxController", object()}, choice, DesStarFxObjs);
}

}  // namespace quendrel
