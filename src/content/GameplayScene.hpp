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
// The same, with the level of the given number read from file instead (read
// again at every load, so an edited file plays at the next restart).
LevelSource levelFilesWith(const std::filesystem::path& file, int level);

void buildGameplayScene(SceneBuild& build, const LevelSource& levels);

}  // namespace quendrel::content
