#pragma once
// Switches a car's driving on or off, whichever driving component it has: the
// player's CarController, or the VehicleController of a practice lot.
namespace quendrel {

class SceneObject;
class AudioSource;

void setDriving(SceneObject& car, bool on);

// The engine loop of the car's driving component, if it has one.
AudioSource* engineSoundOf(const SceneObject& car);
AudioSource* reverseBeepOf(const SceneObject& car);

}  // namespace quendrel
