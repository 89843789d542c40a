#pragma once
// What a level run by a multi-car driver needs besides its cars: the driver
// object, a relay on every car that passes the car's trigger reports on to it,
// and the tagged trigger volumes the driver listens for: one bay volume
// "col1".."col3" per car for the sequencer, a pair of end markers
// "COL1"/"COL2" (car 0) .. "COL7"/"COL8" (car 3) per car for the bay checkers.
#include <string>
#include <vector>

#include "content/LevelLayout.hpp"
#include "engine/core/Runtime.hpp"

namespace quendrel {
class Component;
}

namespace quendrel::content {

// A sequencer bay's volume: the bay less a margin at each end.
inline constexpr float kSequencerVolumeMargin = 0.4f;
// A bay checker's marker: a small trigger at each end of the bay, near face 1.8
// from its centre, so a 4.2-long car touches both only within 0.3 lengthwise.
inline constexpr Vec3 kMarkerSize{0.6f, 1.0f, 0.4f};
inline constexpr float kMarkerOffset = 2.0f;

// The tag of the sequencer's bay for car k ("col1" for car 0).
std::string sequencerTag(int k);
// The tags of car k's marker pair, front then back ("COL1", "COL2" for car 0).
std::string markerTag(int k, bool front);

// A static trigger volume standing on the ground, local to parent (the scene's
// root when parent is null).
SceneObject& tagTrigger(Runtime& rt, const std::string& tag, SceneObject* parent, Vec3 at, Vec3 size);

// The parts of bay k that the driver listens for, under the bay's object.
void buildDriverBay(Runtime& rt, LevelDriver driver, SceneObject& bay, int k, const BayLayout& layout);

// The driver object (named "ParkingDriver", under parent) and a relay on each
// car. The bays driver needs neither: it returns nothing.
Component* addParkingDriver(Runtime& rt, LevelDriver driver, SceneObject* parent,
                            const std::vector<SceneObject*>& cars);

}  // namespace quendrel::content
