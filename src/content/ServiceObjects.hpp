#pragma once
// The services that live across scene loads: the ads, the games services and
// the usage analytics. Every scene that can be the first one adds them; a copy
// met in a later scene destroys itself.
#include "engine/core/SceneTable.hpp"

namespace quendrel::content {

void addServiceObjects(SceneBuild& build);

}  // namespace quendrel::content
