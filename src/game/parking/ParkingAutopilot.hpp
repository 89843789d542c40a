#pragma once
// A driver for the demo and the end-to-end tests: it plays a level the way a
// player would, with fingers on the on-screen pedals and arrows, parking the car
// in play in its bay. It drives through the points of the car's DrivingRoute,
// if it has one (forward or in reverse, stopping where the direction changes),
// then lines the car up with the bay's axis (pure pursuit on the axis line,
// forward or backing in as the bay asks), keeps a gentle speed, stops on the
// bay's centre and waits for the hand-over. A car that stops out of line pulls
// out and tries again. It waits for crossing traffic to pass.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class CarController;
class CarScript;
class ParkingSpot;

class ParkingAutopilot : public Cloneable<ParkingAutopilot> {
public:
    float cruiseSpeed = 3.f;  // body speed, scene units per second
    float lookAhead = 5.f;    // along the bay's axis
    float stopTolerance = 0.05f;
    float approachDistance = 9.f;  // the staging point's distance in front of a bay entered forward
    // Holds the controls by their keys rather than by fingers on the screen, so
    // the drive does not depend on where the on-screen controls sit.
    bool pressKeys = false;
    // Takes the car from wherever it stands rather than along the level's route
    // from its start, as when the player asks to be shown.
    bool fromWhereItStands = false;

    // The bay chosen for the car in play; none before the first frame of driving.
    SceneObject* targetBay() const { return bay_.get(); }
    // Distance still to go to the bay's centre along its axis (negative: past it).
    float remaining() const { return remaining_; }

    // What the run took so far, over every car: metres driven, and the times a
    // moving car was sent the other way (forward to reverse or back).
    float pathLength() const { return pathLength_; }
    int directionChanges() const { return directionChanges_; }

    void onFrame() override;
    void onDeactivated() override;

private:
    struct Step {
        Vec3 from{0.f};  // the way to it: from the previous point (the car's start for the first)
        Vec3 point{0.f};
        bool reverse = false;
        bool stop = false;  // the car stops here: the next step goes the other way
        bool eitherWay = false;  // reached nose or tail first, whichever the car faces
    };
    enum class Phase { Route, Park, Shuffle, PullOut };

    // Where the car stands relative to the bay: along its axis (into the bay
    // positive), across it, and how crooked.
    struct BayPose {
        Vec3 axis{0.f};
        Vec3 across{0.f};
        float along = 0.f;
        float lateral = 0.f;
        float headingError = 0.f;  // degrees
        bool facing = false;       // the nose points into the bay
    };
    // This frame's way: which way the car goes, where it aims, how far it has
    // to go and how fast it may.
    struct Leg {
        bool reverse = false;
        Vec3 aim{0.f};
        float toGo = 0.f;
        bool slowDown = true;  // stops at the end of the leg
        bool straight = false;
        float cruise = 0.f;
    };

    SceneObject* takeTheWheel(CarController*& controller);
    void countTheRun(const SceneObject& car, float forwardSpeed);
    BayPose measure(const SceneObject& car, const SceneObject& bay) const;
    void passReachedPoints(const SceneObject& car, const BayPose& at, float speed);
    Leg routeLeg(const SceneObject& car);
    Leg parkLeg(const SceneObject& car, const SceneObject& bay, const ParkingSpot& spot, const BayPose& at,
                float speed, float dt);
    void shuffleLeg(Leg& leg, const SceneObject& bay, const BayPose& at, float speed);
    void pullOutLeg(Leg& leg, float forwardSpeed, float speed, float dt);
    float steerFor(const SceneObject& car, const SceneObject& bay, const BayPose& at, Leg& leg) const;
    bool pedalFor(const SceneObject& car, const Leg& leg, Vec3 velocity) const;

    void press(const std::string& control, bool down);
    ParkingSpot* chooseBay(const SceneObject& car) const;
    void plan(const SceneObject& car, const ParkingSpot& spot);
    void driveFromWhereItStands(const SceneObject& car, const CarController& controller, const SceneObject& bay,
                                bool eitherEnd, float dt);
    bool trafficAhead(const SceneObject& car, bool reverse) const;
    void releaseAll();

    Ref<SceneObject> car_;
    Ref<SceneObject> bay_;
    std::vector<Step> steps_;
    // Kept lists for the lookups of every frame and of every hand-over.
    mutable std::vector<ParkingSpot*> spots_;
    mutable std::vector<CarScript*> movers_;
    std::size_t step_ = 0;
    Phase phase_ = Phase::Route;
    bool bayReverse_ = false;
    bool turned_ = false;  // the bay is entered from its other end
    bool backingToPoint_ = false;

    // Driving from wherever the car stood into a bay entered forward.
    enum class FreePhase { Approach, Align, BackUp, TurnAbout };
    bool freeStyle_ = false;
    FreePhase freePhase_ = FreePhase::Approach;
    float facing_ = 0.f;       // +1: goes into the bay nose first, -1: tail first
    float approachWay_ = 1.f;  // +1: towards the staging point nose first (as facing_ says)
    float backedUp_ = 0.f;
    float turnLeg_ = 1.f;  // +1: this leg of the turn about goes forward
    float legDone_ = 0.f;
    float remaining_ = 0.f;
    float pulledOut_ = 0.f;
    float stoppedFor_ = 0.f;
    bool held_[4] = {};

    Vec3 lastPosition_{0.f};
    bool lastMovedReverse_ = false;
    bool moved_ = false;
    float pathLength_ = 0.f;
    int directionChanges_ = 0;
};

}  // namespace quendrel
