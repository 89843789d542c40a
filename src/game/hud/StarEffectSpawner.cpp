#include "game/hud/StarEffectSpawner.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/platform/Log.hpp"
#include "game/hud/StarFxController.hpp"

namespace quendrel {
namespace {

// The template at index, or null after logging why there is none.
const SceneObject* templateAt(const std::vector<Ref<SceneObject>>& templates, int index, const std::string& owner,
                              const char* field) {
    if (index < 0 || index >= static_cast<int>(templates.size())) {
        Log::error(owner + ": " + field + " has no entry " + std::to_string(index) + " (it holds " +
                   std::to_string(templates.size()) + ").");
        return nullptr;
    }
    const SceneObject* t = templates[static_cast<std::size_t>(index)].get();
    if (!t) Log::error(owner + ": " + field + "[" + std::to_string(index) + "] is not set.");
    return t;
}

bool inTree(const SceneObject& root, const SceneObject* o) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

}  // namespace

void playStarEffect(Runtime& runtime, const std::string& owner, const StarEffectChoice& choice,
                    std::vector<Ref<SceneObject>>& destroyed) {
    destroyed.clear();
    for (SceneObject* effect : runtime.findAllWithTag("Effects")) {
        destroyed.emplace_back(effect);
        runtime.destroy(*effect);
    }

    if (choice.currentBgFx != 0 && choice.bgTemplates)
        if (const SceneObject* bg = templateAt(*choice.bgTemplates, choice.currentBgFx, owner, "bgFxTemplates"))
            runtime.instantiate(*bg);

    if (!choice.starTemplates) return;
    const SceneObject* star = templateAt(*choice.starTemplates, choice.currentStarFx, owner, choice.starTemplatesField);
    if (!star) return;
    SceneObject& copy = runtime.instantiate(*star);
    // The newest reveal is the copy's own; a template without one must not set
    // the count of an older effect.
    starFxController* fx = starFxController::myStarFxController.get();
    if (fx && inTree(copy, &fx->object())) {
        fx->ea = choice.currentLevel;
    } else {
        Log::error(owner + ": the star effect '" + star->name() + "' has no starFxController.");
    }
}

}  // namespace quendrel
