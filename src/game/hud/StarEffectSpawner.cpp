#include "game/hud/StarEffectSpawner.hpp"

#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/platform/Log.hpp"
#include "game/hud/StarEffectStock.hpp"
#include "game/hud/StarFxController.hpp"

namespace quendrel {
namespace {

std::string ownerName(const StarEffectPlayer& player) {
    return std::string(player.kind) + " on '" + player.object.name() + "'";
}

// The template at index, or null after logging why there is none.
const SceneObject* templateAt(const std::vector<Ref<SceneObject>>& templates, int index,
                              const StarEffectPlayer& player, const char* field) {
    if (index < 0 || index >= static_cast<int>(templates.size())) {
        Log::error(ownerName(player) + ": " + field + " has no entry " + std::to_string(index) + " (it holds " +
                   std::to_string(templates.size()) + ").");
        return nullptr;
    }
    const SceneObject* t = templates[static_cast<std::size_t>(index)].get();
    if (!t) Log::error(ownerName(player) + ": " + field + "[" + std::to_string(index) + "] is not set.");
    return t;
}

bool inTree(const SceneObject& root, const SceneObject* o) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

SceneObject& copyOf(Runtime& runtime, const SceneObject& from, StarEffectStock* stock) {
    if (stock)
        if (SceneObject* kept = stock->take(from)) return *kept;
    return runtime.instantiate(from);
}

}  // namespace

void playStarEffect(Runtime& runtime, const StarEffectPlayer& player, const StarEffectChoice& choice,
                    std::vector<Ref<SceneObject>>& destroyed) {
    destroyed.clear();
    // None are on screen the first time, and an empty list takes no heap block.
    for (SceneObject* effect : runtime.findAllWithTag("Effects")) {
        destroyed.emplace_back(effect);
        runtime.destroy(*effect);
    }

    if (choice.currentBgFx != 0 && choice.bgTemplates)
        if (const SceneObject* bg = templateAt(*choice.bgTemplates, choice.currentBgFx, player, "bgFxTemplates"))
            copyOf(runtime, *bg, choice.stock);

    if (!choice.starTemplates) return;
    const SceneObject* star =
        templateAt(*choice.starTemplates, choice.currentStarFx, player, choice.starTemplatesField);
    if (!star) return;
    SceneObject& copy = copyOf(runtime, *star, choice.stock);
    // The newest reveal is the copy's own; a template without one must not set
    // the count of an older effect.
    starFxController* fx = starFxController::myStarFxController(runtime);
    if (fx && inTree(copy, &fx->object())) {
        fx->ea = choice.currentLevel;
    } else {
        Log::error(ownerName(player) + ": the star effect '" + star->name() + "' has no starFxController.");
    }
}

}  // namespace quendrel
