#pragma once
// The gameplay hub as the cars, the bays, the level drivers, the assists and
// the autopilot need it: they must not drive under an end screen or a panel, a
// hit shows on the health meter, a parked car shows its banner and bar, and the
// last park ends the level. The hub answers; this keeps them from depending on
// the hub itself.
#include "engine/core/Ref.hpp"

namespace quendrel {

class SceneObject;

class HudView {
public:
    // The car under the player's control.
    virtual Ref<SceneObject>& carInPlay() = 0;
    // The success or crash banner, the continue offer or the game-over panel is
    // shown (tested in that order): the car's controls are frozen.
    virtual bool endScreenShown() const = 0;
    // An end screen, or the complete, pause or tutorial panel, covers the driving view.
    virtual bool panelOverDriving() const = 0;
    // The on-screen driving controls are hidden (an end sequence, the pause
    // panel, a car being parked by a multi-car driver).
    virtual bool drivingControlsHidden() const = 0;
    // The level is lost or being lost: the meter is empty, or the crash banner,
    // the continue offer or the game-over panel is up. Hand-overs wait for a
    // continue.
    virtual bool lossUnderWay() const = 0;
    // The health meter shows this health; the meter keeps within 0 to 1.
    virtual void showHealth(float health) = 0;
    virtual void showDrivingControls(bool shown) = 0;
    virtual void showCarParked(bool shown) = 0;
    // The progress bar of bay 1, 2 or 3 of the three-car level driver.
    virtual void showBayProgress(int bay, bool shown) = 0;
    virtual void fillBayProgress(int bay, float amount) = 0;
    // Every car of the level is parked: the hub starts the level-complete
    // sequence, once however often it is told.
    virtual void finishLevel() = 0;

protected:
    ~HudView() = default;
};

}  // namespace quendrel
