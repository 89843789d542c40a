#pragma once
// What the gameplay hub shows, as the cars, the bays, the assists and the
// autopilot need to know it: they must not drive under an end screen or a
// panel, and a hit shows on the health meter. The hub answers; this keeps them
// from depending on the hub itself.
namespace quendrel {

class HudView {
public:
    // The success or crash banner, the continue offer or the game-over panel is
    // shown (tested in that order): the car's controls are frozen.
    virtual bool endScreenShown() const = 0;
    // An end screen, or the complete, pause or tutorial panel, covers the driving view.
    virtual bool panelOverDriving() const = 0;
    // The on-screen driving controls are hidden (an end sequence, the pause
    // panel, a car being parked by a multi-car driver).
    virtual bool drivingControlsHidden() const = 0;
    // The health meter shows this health; the meter keeps within 0 to 1.
    virtual void showHealth(float health) = 0;

protected:
    ~HudView() = default;
};

}  // namespace quendrel
