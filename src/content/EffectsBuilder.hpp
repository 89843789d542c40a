#pragma once
// The gameplay scene's effects: the field they are drawn from, the park
// celebration the fanfare starts, and on every player car of every level its
// tyre smoke and marks and its hit sparks.
#include <span>

#include "engine/core/SceneTable.hpp"

namespace quendrel {
class SceneObject;
}

namespace quendrel::content {

void buildEffects(SceneBuild& build, std::span<SceneObject* const> levelGroups);

}  // namespace quendrel::content
