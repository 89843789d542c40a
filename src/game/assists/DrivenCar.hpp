#pragma once
// The car the player is driving right now, for the driving assists: the hub's
// car in play while its controller is on and the driving controls show. None
// while the game is paused, a banner or end screen holds the car, or the level
// is over, so the assists fall silent and vanish with the controls.
namespace quendrel {

class CarController;
class Runtime;
class SceneObject;

SceneObject* drivenCar(Runtime& game);

// The height of the ground under a car: where its tyres touch, or, in the air,
// a wheel radius and the suspension's rest below its wheels.
float groundUnder(const CarController& car);

}  // namespace quendrel
