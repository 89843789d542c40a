#pragma once
// The gameplay scene (build index 1): one scene for all ten levels.
#include <functional>
#include <optional>
#include <string>

#include "content/LevelLayout.hpp"
#include "engine/core/SceneTable.hpp"

namespace quendrel::content {

// Where the level layouts come from: the level's layout, or nothing with error
// left empty for a level still to be laid out, or nothing with error set.
using LevelSource = std::function<std::optional<LevelLayout>(int level, std::string& error)>;

// The layouts of levels/levelNN.json under the game's asset folder (assetRoot()).
LevelSource levelFiles();

void buildGameplayScene(SceneBuild& build, const LevelSource& levels);

}  // namespace quendrel::content
