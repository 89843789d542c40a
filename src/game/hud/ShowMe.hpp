#pragma once
// "Show me", on the pause panel: the autopilot parks the car in play from where
// it stands, so a stuck player sees how. A car parked this way earns nothing:
// the level's stars are capped at one (the health meter is held to one third
// when the level is won, so no no-hit achievement either) and its coins are
// shared out over the cars, the shown ones getting none. While playing, hits
// cost what they always cost.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class Runtime;

class ShowMe : public Cloneable<ShowMe> {
public:
    Ref<SceneObject> notice;  // "Watch: the car parks itself", while it does

    // Pause-panel button: resumes the level with the autopilot at the wheel of
    // the car in play, until that car is handed over.
    void ShowMeButton();

    void onFrame() override;

    int carsShown() const { return static_cast<int>(shown_.size()); }
    bool driving() const { return static_cast<bool>(driver_); }

    // The coins left to the player of a level's gain: an equal share per car,
    // none for a shown one.
    static int playersShare(int gain, int cars, int shown);
    // At the level's win: one star at most when a car was shown.
    static void capLevelResult(Runtime& rt);
    // The gain of a won level as the player earned it.
    static int playersShare(Runtime& rt, int gain);

private:
    void stopDriving();
    static ShowMe* inScene(Runtime& rt);

    Ref<SceneObject> driver_;  // the autopilot's object, while it drives
    Ref<SceneObject> car_;     // the car it drives
    std::vector<Ref<SceneObject>> shown_;
};

}  // namespace quendrel
