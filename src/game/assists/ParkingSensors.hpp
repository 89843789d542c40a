#pragma once
// Parking sensors for the car the player drives: after every physics step (the
// only time the car and the bodies about it move) the rays of both bumpers
// measure the gaps; the end the car is heading for (by the pedal, see
// PedalDirection) beeps faster as its gap closes and holds a steady tone under
// 0.3 m, with a light haptic tick at each step closer; an arc on the ground at
// each end shows each ray's gap in green, yellow or red. Switched off in the
// settings ("Sensors"), it stays silent and draws nothing.
#include <array>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/assists/PedalDirection.hpp"
#include "game/assists/SensorRays.hpp"
#include "game/assists/SensorSteps.hpp"

namespace quendrel {

class ParkingSensors : public Cloneable<ParkingSensors> {
public:
    static constexpr int kArcPieces = 3;  // pieces per ray's sector of an arc

    // --- set by the scene ---
    Ref<AudioSource> beeper;  // plays its clip once per beep
    Ref<AudioSource> tone;    // loops its clip for the steady tone
    // The arcs' pieces, each an object with a MeshVisual and a child of
    // `arcFrame`: front arc first, then the rear one; in each, the left sector's
    // pieces, then the middle's, then the right's (kArcPieces each). The frame
    // follows the car on the ground; the pieces keep their places in it and
    // change only when their sector's colour does.
    Ref<SceneObject> arcFrame;
    std::vector<Ref<SceneObject>> arcPieces;

    void onFrame() override;
    void onDeactivated() override;

    // What the sensors last measured and how they answered (for the HUD and tests).
    const CarGaps& gaps() const { return gaps_; }
    // 0 while the sensors are silent (switched off, no car driven).
    int step() const { return active_ ? stepper_.step() : kSilentStep; }
    TravelDirection heading() const { return pedals_.current(); }
    int beepsPlayed() const { return beeps_; }
    int ticksSent() const { return ticks_; }
    bool steadyTone() const;

private:
    static constexpr int kSectors = 6;  // three per end

    void fallSilent();
    void measure(const SceneObject& car);
    void sound(float dt);
    void drawArcs(const SceneObject& car, float groundHeight);
    void layArcs();
    void hideArcs();

    CarGaps gaps_;
    bool measured_ = false;     // gaps_ are this car's, read since the sensors last fell silent
    long measuredAtStep_ = -1;  // the physics step count they were read at
    bool arcsLaid_ = false;
    bool arcsHidden_ = false;  // every piece switched off, as none is shown
    std::array<SensorColour, kSectors> shown_{};  // each sector's colour as drawn
    SensorStepper stepper_;
    PedalDirection pedals_;
    Ref<SceneObject> lastCar_;
    bool active_ = false;
    float sinceBeep_ = 0.f;
    int beeps_ = 0;
    int ticks_ = 0;
};

}  // namespace quendrel
