#include "game/hud/StarEffectStock.hpp"

#include "engine/core/Runtime.hpp"

namespace quendrel {

void StarEffectStock::onFirstFrame() {
    Runtime& rt = runtime();
    // Switched off, so the copies neither show nor run, nor count as effects on screen.
    SceneObject& shelf = rt.createObject("KeptStarEffects", &object());
    shelf.setActive(false);
    kept_.clear();
    kept_.reserve(templates.size());
    for (const Ref<SceneObject>& t : templates)
        if (const SceneObject* from = t.get()) kept_.push_back({t, &rt.instantiate(*from, &shelf)});
}

SceneObject* StarEffectStock::take(const SceneObject& from) {
    for (Kept& k : kept_) {
        SceneObject* copy = k.copy.get();
        if (k.from.get() != &from || !copy || copy->isDestroyed()) continue;
        k.copy = nullptr;
        copy->setParent(nullptr);
        return copy;
    }
    return nullptr;
}

}  // namespace quendrel
