#pragma once
// Builds one level's layout group from its data: the cars with their registry,
// the bays with what the level's driver listens for, the driver, the obstacles
// and the traffic.
#include <string>

#include "content/LevelLayout.hpp"
#include "engine/core/SceneTable.hpp"

namespace quendrel {
class SceneObject;
class Image;
}  // namespace quendrel

namespace quendrel::content {

struct LevelHud {
    Image* parkingBar = nullptr;
    SceneObject* carParkedBanner = nullptr;
    SceneObject* cameraRig = nullptr;
    float asphaltHalfSize = 26.5f;  // where the lot's asphalt ends and its town begins
};

// The group starts switched off; the level set-up switches on the stored level's.
SceneObject& buildLevelGroup(SceneBuild& build, const LevelLayout& layout, const LevelHud& hud);

}  // namespace quendrel::content
