#pragma once
// The gameplay scene's links, checked before its first frame: every reference a
// component of the hub, the cars and the registry needs, named when missing.
#include "engine/core/SceneTable.hpp"

namespace quendrel {
class General;
class GameManager;
}  // namespace quendrel

namespace quendrel::content {

void checkHub(SceneBuild& build, const General& hub);
// The registry of one level and every car it lists.
void checkCars(SceneBuild& build, const GameManager& cars, const std::string& levelName);

}  // namespace quendrel::content
