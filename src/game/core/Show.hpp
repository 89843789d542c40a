#pragma once
// Shows, hides or asks about a scene object that may be missing (a scene link left unset,
// or an object already destroyed): a missing one is passed over.
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

inline void show(SceneObject* o, bool shown) {
    if (o) o->setActive(shown);
}

inline void show(const Ref<SceneObject>& o, bool shown) { show(o.get(), shown); }

// Whether the object is there and in sight (it and every parent active).
inline bool isShown(const Ref<SceneObject>& o) {
    const SceneObject* p = o.get();
    return p && p->activeInHierarchy();
}

}  // namespace quendrel
