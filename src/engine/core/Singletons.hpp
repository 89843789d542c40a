#pragma once
// The three ways a game component is reached as "the one" of its kind:
//  - findOnly: the cached one, else the first active one in the runtime's
//    scene, else none;
//  - findOrCreate: the same, but makes a new object with the component when the
//    scene has none;
//  - keepFirstInstance: for services that live across scene loads; the first one
//    survives loads and any later copy destroys its own object.
// Each names the runtime to look in; the cache belongs to that runtime's game.
#include <string>
#include <string_view>

#include "engine/core/Ref.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

template <class T>
T* findOnly(Ref<T>& cache, Runtime& runtime) {
    // One cached from another game that is still alive (an earlier test's, not
    // yet torn down) is not this game's.
    if (T* cached = cache.get(); cached && &cached->runtime() == &runtime) return cached;
    cache = runtime.findComponent<T>();
    return cache.get();
}

template <class T>
T* findOrCreate(Ref<T>& cache, std::string_view objectName, Runtime& runtime) {
    if (T* found = findOnly(cache, runtime)) return found;
    SceneObject& holder = runtime.createObject(std::string(objectName));
    cache = &holder.add<T>();
    return cache.get();
}

// Call from the service's onCreate. Returns false for a later copy, whose object
// is then destroyed; the caller should do nothing more.
template <class T>
bool keepFirstInstance(T& self, Ref<T>& instance) {
    T* first = instance.get();
    // An instance of another runtime (an earlier test's game) does not count.
    if (first && first != &self && !first->object().isDestroyed() && &first->runtime() == &self.runtime()) {
        self.runtime().destroy(self.object());
        return false;
    }
    instance = &self;
    self.runtime().keepAcrossLoads(self.object());
    return true;
}

}  // namespace quendrel
