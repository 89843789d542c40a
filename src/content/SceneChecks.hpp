#pragma once
// The gameplay scene's links, checked before its first frame: every reference a
// component of the hub, the cars and the registry needs, named when missing.
#include <string>

#include "content/LevelLayout.hpp"
#include "engine/core/SceneTable.hpp"

namespace quendrel {
class General;
class GameManager;
class SceneObject;
}  // namespace quendrel

namespace quendrel::content {

void checkHub(SceneBuild& build, const General& hub);
// The registry of one level and every car it lists; each car carries a bay
// detector when the level is run by them.
void checkCars(SceneBuild& build, const GameManager& cars, const std::string& levelName, bool bayDetectors = true);
// A level's group against its driver: the number of cars the level needs, one
// driver object that every car reports to, and exactly the tagged bays or marker
// pairs the driver listens for. Named by the level's file and field.
void checkLevelDriver(SceneBuild& build, const SceneObject& group, const LevelLayout& layout,
                      const std::string& fileName);

}  // namespace quendrel::content
