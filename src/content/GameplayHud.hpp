#pragma once
// The gameplay scene's HUD: the hub `General` with every screen object it
// drives — the driving controls, the pause, continue, game-over and complete
// panels, the tutorial, the banners, the star meter and the parking bars.
#include "engine/core/SceneTable.hpp"

namespace quendrel {
class General;
class Image;
}  // namespace quendrel

namespace quendrel::content {

struct GameplayHud {
    General& hub;
    Image& parkingBar;  // the bay detectors' fill bar (its parent is the bar's frame)
};

// Builds the HUD; the level builder hands the parking bar and the car-parked
// banner to every car's bay detector.
GameplayHud buildGameplayHud(SceneBuild& build);

}  // namespace quendrel::content
