#pragma once
// The registry of the level's cars and the objects that belong to each car.
// Index i means the same car in every array; car 0 is driven first.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class GameManager : public Cloneable<GameManager> {
public:
    // The car registry of this runtime's scene; made on a new object when it has none.
    static GameManager* Instance(Runtime& runtime);

    Ref<SceneObject> CameraController;  // the camera rig with the follow camera
    std::vector<Ref<SceneObject>> playerCar;
    std::vector<Ref<SceneObject>> Part;      // shown while car i is in play
    std::vector<Ref<SceneObject>> CarPoint;  // the follow camera's target for car i
    std::vector<Ref<SceneObject>> SmokeCar;
    std::vector<Ref<SceneObject>> Sounds;
    std::vector<Ref<SceneObject>> Lights;
};

// Element i of a registry array, or none when the scene lists no such entry.
inline SceneObject* entry(const std::vector<Ref<SceneObject>>& list, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(i)].get();
}

}  // namespace quendrel
