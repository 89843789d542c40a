#pragma once
// Turns a built level group into a practice lot: every car is driven by a
// VehicleController in place of its CarController (hits only sound), and every
// obstacle and car body carries one of the tags that controller's crash sound
// listens for.
namespace quendrel {
class SceneObject;
class SettingsStore;
}  // namespace quendrel

namespace quendrel::content {

// The stored control mode picks the practice car's steering: 2 tilt, anything
// else the buttons. Read only; nothing is written.
void buildPracticeLot(SceneObject& group, const SettingsStore& store);

// The crash tag a practice lot gives an object of the normal lot, or the
// object's own tag when it is no obstacle.
const char* practiceTag(const SceneObject& object);

}  // namespace quendrel::content
