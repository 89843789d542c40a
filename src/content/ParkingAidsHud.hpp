#pragma once
// The HUD parts that make a park readable: the hint under the parking bar, the
// level and car counter, the red edge of a hit, the park sounds, and "Show me"
// on the pause panel. Each is placed on its own, anchored to a screen edge.
#include "content/UiKit.hpp"

namespace quendrel::content {

void buildParkingAids(UiKit& ui, Runtime& rt, SceneObject& canvas, SceneObject& pausePanel);

}  // namespace quendrel::content
