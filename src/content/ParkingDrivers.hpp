#pragma once
// What a level run by a multi-car driver needs besides its cars: the driver
// object, a relay on every car that passes the car's trigger reports on to it,
// and the tagged trigger volumes the driver listens for: one bay volume
// "col1".."col3" per car for the sequencer, a pair of end markers
// "COL1"/"COL2" (car 0) .. "COL7"/"COL8" (car 3) per car for the bay checkers.
#include <string>
#include <vector>

#include "content/LevelLayout.hpp"
#include "game/parking/BayLineUp.hpp"
#include "engine/core/Runtime.hpp"

namespace quendrel {
class Component;
}

namespace quendrel::content {

// A sequencer bay's volume: the bay less a margin at each end.
inline constexpr float kSequencerVolumeMargin = 0.4f;
// A bay checker's marker: a trigger over each end zone of the bay, where a
// lined-up car's bumper rests (from bumperZoneStart to bumperZoneEnd of the
// centre), across the bay inside its side lines. A car lined up in the bay
// touches both; the bay check says whether it stands as it should.
Vec3 checkerMarkerSize(const BayGeometry& bay);
float checkerMarkerOffset(const BayGeometry& bay);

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
