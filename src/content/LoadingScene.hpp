#pragma once
// The loading screen (build index 2): two spinning circles and a driving tip
// while the interstitial shows, then the scene the previous screen chose.
#include "engine/core/SceneTable.hpp"

namespace quendrel::content {

void buildLoadingScene(SceneBuild& build);

}  // namespace quendrel::content
