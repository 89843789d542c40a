#include "game/hud/CopiedReference.hpp"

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

// The copy's object for o: up to the source root, then down the copy by the
// same live positions. Null when o lies outside the source tree or the copy
// has no such place. Recursive, so a copy coming alive allocates nothing.
SceneObject* counterpart(const SceneObject& sourceRoot, SceneObject& copyRoot, const SceneObject& o) {
    if (&o == &sourceRoot) return &copyRoot;
    if (!o.parent()) return nullptr;  // not inside the template
    SceneObject* above = counterpart(sourceRoot, copyRoot, *o.parent());
    return above ? liveChild(*above, liveIndex(o)) : nullptr;
}

}  // namespace

SceneObject* counterpartInCopy(const SceneObject& sourceRoot, SceneObject& copyRoot, SceneObject* target) {
    if (!target) return nullptr;
    SceneObject* found = counterpart(sourceRoot, copyRoot, *target);
    return found ? found : target;
}

}  // namespace quendrel
