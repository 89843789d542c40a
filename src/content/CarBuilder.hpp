#pragma once
// A player car: body, wheels with their steering pivots, lights, sounds, smoke,
// the camera point, and the controller and bay detector that drive it.
#include <string>

#include "content/LevelLayout.hpp"
#include "engine/core/Runtime.hpp"

namespace quendrel {
class Image;
}

namespace quendrel::content {

struct CarParts {
    SceneObject* car = nullptr;
    SceneObject* part = nullptr;  // set by the level: the marker of the bay it drives to
    SceneObject* cameraPoint = nullptr;
    SceneObject* smoke = nullptr;
    SceneObject* sounds = nullptr;
    SceneObject* lights = nullptr;
};

// The body types a lot's cars come in, told apart by their cabins; all share
// one footprint and one collider.
enum class CarStyle { Saloon, Hatchback, Suv, Pickup };
// The type of a level's n-th car (or n-th parked car): the four in turn.
CarStyle carStyleFor(int index);

// The painted body, cabin, windows and mirrors of a car whose origin is
// kCarOriginHeight above the ground (player cars, parked cars, a display car),
// its front and rear marks and the dark patch it leaves on the ground.
void addCarShell(Runtime& rt, SceneObject& car, Vec3 colour, CarStyle style = CarStyle::Saloon);

// Car k of a level; car 0 starts in play. A car of a level run by the bay
// detectors carries one (fed the parking bar and the banner); the multi-car
// drivers park cars without it.
CarParts buildCar(Runtime& rt, SceneObject& group, int k, const CarLayout& layout, Image* parkingBar,
                  SceneObject* carParkedBanner, bool bayDetector = true);

// Car dimensions the bays are laid out for.
inline constexpr float kCarWidth = 1.8f;
inline constexpr float kCarLength = 4.2f;
inline constexpr float kCarOriginHeight = 0.55f;  // the bay detector's rays start here

}  // namespace quendrel::content
