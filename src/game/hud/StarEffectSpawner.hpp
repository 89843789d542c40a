#pragma once
// What starting a star effect does, for both effect players: clear the effects
// already shown (every object tagged "Effects"), copy the chosen background and
// star templates, and tell the new star effect how many stars to reveal.
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class Runtime;
class StarEffectStock;

struct StarEffectChoice {
    // Null: no star effect this time.
    const std::vector<Ref<SceneObject>>* starTemplates = nullptr;
    const char* starTemplatesField = "";
    int currentStarFx = 0;
    int currentLevel = 0;
    const std::vector<Ref<SceneObject>>* bgTemplates = nullptr;
    int currentBgFx = 0;
    // Copies made ahead are used before fresh ones. Null: always copy afresh.
    StarEffectStock* stock = nullptr;
};

// Who plays the effect, for the error messages: e.g. "starsController" and
// the object it sits on. The text is put together only when there is an error.
struct StarEffectPlayer {
    const char* kind;
    const SceneObject& object;
};

// Fills destroyed with the effect objects found and destroyed. Bad indices and
// missing templates are scene errors: logged with the player's name and skipped.
void playStarEffect(Runtime& runtime, const StarEffectPlayer& player, const StarEffectChoice& choice,
                    std::vector<Ref<SceneObject>>& destroyed);

}  // namespace quendrel
