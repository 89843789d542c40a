#pragma once
// What starting a star effect does, for both effect players: clear the effects
// already shown (every object tagged "Effects"), copy the chosen background and
// star templates, and tell the new star effect how many stars to reveal.
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class Runtime;

struct StarEffectChoice {
    // Null: no star effect this time.
    const std::vector<Ref<SceneObject>>* starTemplates = nullptr;
    const char* starTemplatesField = "";
    int currentStarFx = 0;
    int currentLevel = 0;
    const std::vector<Ref<SceneObject>>* bgTemplates = nullptr;
    int currentBgFx = 0;
};

// Fills destroyed with the effect objects found and destroyed. Bad indices and
// missing templates are scene errors: logged with the owner's name and skipped.
void playStarEffect(Runtime& runtime, const std::string& owner, const StarEffectChoice& choice,
                    std::vector<Ref<SceneObject>>& destroyed);

}  // namespace quendrel
