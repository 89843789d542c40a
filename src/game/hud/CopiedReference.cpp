#include "game/hud/CopiedReference.hpp"

#include <vector>

namespace quendrel {
namespace {

// Position of a child among its parent's live children: the copy skips the destroyed ones.
int liveIndex(const SceneObject& child) {
    int index = 0;
    for (const SceneObject* sibling : child.parent()->children()) {
        if (sibling == &child) return index;
        if (!sibling->isDestroyed()) ++index;
    }
    return -1;
}

SceneObject* liveChild(const SceneObject& parent, int index) {
    for (SceneObject* c : parent.children()) {
        if (c->isDestroyed()) continue;
        if (index-- == 0) return c;
    }
    return nullptr;
}

}  // namespace

SceneObject* counterpartInCopy(const SceneObject& sourceRoot, SceneObject& copyRoot, SceneObject* target) {
    if (!target) return nullptr;
    std::vector<int> path;
    const SceneObject* o = target;
    while (o && o != &sourceRoot) {
        if (!o->parent()) return target;  // not inside the template
        path.push_back(liveIndex(*o));
        o = o->parent();
    }
    if (!o) return target;
    SceneObject* at = &copyRoot;
    for (auto it = path.rbegin(); it != path.rend() && at; ++it) at = liveChild(*at, *it);
    return at ? at : target;
}

}  // namespace quendrel
