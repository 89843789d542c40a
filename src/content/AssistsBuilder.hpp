#pragma once
// The driving assists in the scenes: the guide lines and parking sensors that
// follow the car in play in the gameplay scene, and their buttons on the menu's
// settings panel.
#include "engine/core/SceneTable.hpp"

namespace quendrel {
class AssistSettings;
class GuideLines;
class ParkingSensors;
class SceneObject;
}  // namespace quendrel

namespace quendrel::content {

class UiKit;

struct DrivingAssists {
    GuideLines& guideLines;
    ParkingSensors& sensors;
};

// One object for the scene, with the pieces both assists draw with and the sensors' sounds.
DrivingAssists buildDrivingAssists(SceneBuild& build);

// The row of assist buttons on the settings panel, centred `rowY` screen
// heights from the middle; `order` is the panel's button layer.
AssistSettings& buildAssistSettings(SceneBuild& build, UiKit& ui, SceneObject& settingsPanel, float rowY, int order);

}  // namespace quendrel::content
