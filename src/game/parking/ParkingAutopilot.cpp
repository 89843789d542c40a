#include "game/parking/ParkingAutopilot.hpp"

#include <cmath>
#include <limits>

#include "engine/core/Runtime.hpp"
#include "engine/input/ControlKit.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/HudView.hpp"
#include "game/core/LevelState.hpp"
#include "game/parking/ParkingSpot.hpp"
#include "game/props/CarScript.hpp"
#include "game/vehicle/CarController.hpp"
#include "game/vehicle/DrivingRoute.hpp"

namespace quendrel {
namespace {
enum class ArrowPress { None, Right, Left };
constexpr const char* kControls[] = {"Gas", "Brake", "Left", "Right"};
constexpr std::int64_t kFingerBase = 9000;  // touch ids of the autopilot's fingers
constexpr float kWheelBase = 2.7f;
constexpr float kRearAxle = 1.35f;  // behind the car's origin
constexpr float kMaxSteer = 35.f;        // the arrows' full lock
constexpr float kArrowSteerRate = 200.f;  // degrees a second the arrows turn the wheels
constexpr float kHoldBrakeDeceleration = 7.f;  // what the no-pedal brake gives, roughly
constexpr float kPassPoint = 2.f;              // a route point the car drives on through counts this near
constexpr float kMovingSpeed = 0.3f;           // faster than this, the run counts the car as moving
constexpr float kStoppedAtPointSpeed = 0.15f;  // slower than this, a car has stopped where it turns about
constexpr float kStoppedSpeed = 0.1f;          // slower than this, a car has stopped at the end of a leg
constexpr float kStillSpeed = 0.05f;           // slower than this, a car stands on the bay's centre
constexpr float kStopTolerance = 0.05f;        // back at the centre, this near
constexpr float kOnAxisLateral = 0.7f;         // near enough the bay's axis to take it straight in
constexpr float kOnAxisDegrees = 15.f;
constexpr float kWayChangeSlack = 1.5f;        // a point this far behind or ahead turns the way it is reached
constexpr float kPointCruise = 2.f;            // towards a point it may reach either way round
// Backing in: the aim leads the rear axle by a share of its distance from the
// bay's centre, and by at least the least reach.
constexpr float kBackInReachShare = 0.6f;
constexpr float kBackInReachBase = 1.f;
constexpr float kBackInReachLeast = 2.f;
constexpr float kParkLateral = 0.5f;           // further off the axis, or more crooked, is out of line
constexpr float kParkDegrees = 6.f;
constexpr float kCentreSlack = 0.5f;           // stopped this near the centre, it has stopped on it
constexpr float kOutOfLineSeconds = 0.5f;      // stopped out of line this long in a bay: pull out
constexpr float kRefusedSeconds = 5.f;         // stopped on the centre this long, not taken: pull out
constexpr float kPastCentre = 0.25f;           // this far past the centre: come back to it
constexpr float kShuffleReach = 2.5f;
constexpr float kShuffleSpeed = 0.8f;
constexpr float kPullOutSpeed = 1.2f;
constexpr float kPullOutSlack = 0.3f;
constexpr float kLandingDegrees = 8.f;         // more crooked than this, backing in, it may land on an arc
constexpr float kArrivalDeceleration = 1.2f;   // the gentle slowing towards a stop
constexpr float kStopShort = 0.1f;             // the stop is aimed this short of the end of a leg
// From wherever the car stands: a car facing the bay's way less than this
// cosine faces away from it.
constexpr float kFacingAwayCosine = -0.2f;
constexpr float kTurnAboutNearer = 2.f;     // a car that turns about does so this much nearer the bay
constexpr float kTurnAboutReach = 1.f;      // and reaches that point this closely
constexpr float kStagingNear = 3.f;         // the staging point counts as reached this near
constexpr float kBackUpDistance = 6.f;      // backed out this far along the axis, it comes in again
constexpr float kWheelsReadyDegrees = 8.f;  // a leg of the turn about starts once the wheels are this near lock
constexpr float kTurnAboutSpeed = 1.2f;
constexpr float kTurnedAboutDegrees = 40.f;  // turned this near the bay's heading, the turn about ends
constexpr float kStopPoint = 0.7f;             // a route point where the car turns about
constexpr float kPullOutDistance = 5.f;
constexpr float kStillAtStart = 1.5f;  // a car this near its start, and about as it stood, takes its route
constexpr float kStillAtStartDegrees = 20.f;
constexpr float kTurnLeg = 3.f;
constexpr float kStagingReach = 6.f;
constexpr float kFacingTheBayDegrees = 45.f;
constexpr float kTurnClearance = 0.6f;  // a leg of the turn about ends this near anything solid
constexpr float kCarHalfWidth = 0.8f;
// Stopped on a bay's centre further out of line than this, a car driven from
// where it stood backs out and comes in again: a bay counts a car only straight
// and between its lines.
constexpr float kFreeAlignLateral = 0.3f;
constexpr float kFreeAlignDegrees = 4.f;  // each leg of a turn about on the spot
constexpr float kRouteLookAhead = 4.f;
constexpr float kShuffleDepth = 0.8f;  // past the centre of a long bay, to straighten up
constexpr float kCarLength = 4.2f;
constexpr float kTurnRadius = 4.5f;     // of the rear axle on full lock (the buttons steer 31 degrees)
constexpr float kLandingRadius = 5.3f;  // an arc this wide or tighter is followed to the axis
constexpr float kLandingSpeed = 1.2f;
// Traffic: the car waits while a moving vehicle would come this close to the
// next few metres of its way within the next few seconds.
constexpr float kTrafficGap = 3.4f;
constexpr float kTrafficLookMetres = 7.f;
constexpr float kTrafficLookSeconds = 5.f;

Vec3 flat(Vec3 v) { return {v.x, 0.f, v.z}; }

// Something solid stands just beyond the end of the car that leads along
// `travel`: a wall, a cone, a parked car. Three rays, down the middle and
// along both sides.
bool blockedAlong(const SceneObject& car, const RigidBody* body, Vec3 travel) {
    PhysicsWorld* world = car.runtime().system<PhysicsWorld>();
    if (!world) return false;
    RayFilter filter;
    filter.solidsOnly = true;
    filter.ignore = body;
    for (float side : {-kCarHalfWidth, 0.f, kCarHalfWidth}) {
        RayHit hit;
        if (world->raycast(car.position() + car.right() * side, travel, kCarLength * 0.5f + kTurnClearance, hit, filter))
            return true;
    }
    return false;
}

// Pure pursuit of `aim` from the axle that is not steered, the car moving
// along `travel` (its nose or its tail): the steer angle, in degrees.
float pursuitFromRearAxle(const SceneObject& car, Vec3 aim, Vec3 travel) {
    const Vec3 from = car.position() - car.forward() * kRearAxle;
    const Vec3 toAim = flat(aim - from);
    const float ahead = glm::dot(toAim, travel);
    const float right = glm::dot(toAim, car.right());
    const float alpha = std::atan2(right, ahead);
    const float distance = std::max(std::sqrt(ahead * ahead + right * right), 1.f);
    return glm::clamp(glm::degrees(std::atan2(2.f * kWheelBase * std::sin(alpha), distance)), -kMaxSteer, kMaxSteer);
}

// The arrows hold the wheels only at full lock; released, they run back to
// straight. An angle in between is held by pressing and releasing in turn:
// each frame takes whichever of the three moves ends nearest the angle wanted,
// so the wheels keep to it on average at any frame rate.
ArrowPress arrowsFor(float wanted, const CarController& controller, float dt) {
    const float steer = controller.frontLeftWheel ? controller.frontLeftWheel->steerAngle : 0.f;
    const float step = kArrowSteerRate * dt;
    const float lock = kMaxSteer;
    const auto towards = [&](float target) {
        return steer < target ? std::min(steer + step, target) : std::max(steer - step, target);
    };
    const float error[] = {std::fabs(towards(0.f) - wanted), std::fabs(towards(lock) - wanted),
                           std::fabs(towards(-lock) - wanted)};
    if (error[1] < error[0] && error[1] <= error[2]) return ArrowPress::Right;
    if (error[2] < error[0]) return ArrowPress::Left;
    return ArrowPress::None;
}

// Another of the level's cars stands in the bay, parked or not.
bool takenByAnother(const ParkingSpot& spot, const SceneObject& car) {
    const GameManager* cars = GameManager::Instance(car.runtime());
    const SceneObject& bay = spot.object();
    for (std::size_t k = 0; cars && k < cars->playerCar.size(); ++k) {
        const SceneObject* other = cars->playerCar[k].get();
        if (!other || other == &car) continue;
        const Vec3 offset = flat(other->position() - bay.position());
        if (std::fabs(glm::dot(offset, bay.forward())) < spot.geometry.length * 0.5f &&
            std::fabs(glm::dot(offset, bay.right())) < spot.geometry.width * 0.5f)
            return true;
    }
    return false;
}

int carIndex(const SceneObject& car) {
    const GameManager* cars = GameManager::Instance(car.runtime());
    for (std::size_t k = 0; cars && k < cars->playerCar.size(); ++k)
        if (cars->playerCar[k].get() == &car) return static_cast<int>(k);
    return -1;
}
}  // namespace

void ParkingAutopilot::press(const std::string& control, bool down) {
    int index = 0;
    while (index < 4 && control != kControls[index]) ++index;
    if (index == 4 || held_[index] == down) return;
    Input& input = Input::of(runtime());
    if (pressKeys) {
        const Key keys[] = {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow};
        down ? input.keyDown(keys[index]) : input.keyUp(keys[index]);
        held_[index] = down;
        return;
    }
    TouchControl* button = ControlKit::of(runtime()).find(control);
    if (down && !button) return;
    const std::int64_t finger = kFingerBase + index;
    if (down) {
        input.touchDown(finger, button->rect(runtime().screenSize()).center());
    } else {
        input.touchUp(finger, button ? button->rect(runtime().screenSize()).center() : glm::vec2{0.f});
    }
    held_[index] = down;
}

void ParkingAutopilot::releaseAll() {
    for (const char* c : kControls) press(c, false);
}

void ParkingAutopilot::onDeactivated() { releaseAll(); }

// The car's own bay when the level gives each car one; else the bay of the
// car's number while free, else the nearest free bay.
ParkingSpot* ParkingAutopilot::chooseBay(const SceneObject& car) const {
    runtime().collectComponents(spots_);
    const std::vector<ParkingSpot*>& spots = spots_;
    for (ParkingSpot* spot : spots)
        if (spot->car.get() == &car) return spot;
    const auto open = [&](const ParkingSpot& spot) { return spot.freeFor(&car) && !takenByAnother(spot, car); };
    const std::string numbered = "Bay" + std::to_string(carIndex(car));
    for (ParkingSpot* spot : spots)
        if (spot->object().name() == numbered && open(*spot)) return spot;
    ParkingSpot* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (ParkingSpot* spot : spots) {
        if (!open(*spot)) continue;
        const float d = glm::distance(spot->object().position(), car.position());
        if (d < bestDistance) {
            bestDistance = d;
            best = spot;
        }
    }
    return best;
}

void ParkingAutopilot::plan(const SceneObject& car, const ParkingSpot& spot) {
    steps_.clear();
    step_ = 0;
    bayReverse_ = spot.reverseIn;
    const SceneObject& bay = spot.object();
    // A bay of the bay detectors counts a car either way round: one that faces
    // away from it from where it stands goes in as if the bay were turned about.
    const DrivingRoute* route = car.get<DrivingRoute>();
    const bool atTheStart = route && glm::distance(flat(car.position()), flat(route->startPosition)) < kStillAtStart &&
                            glm::dot(car.forward(), route->startForward) > std::cos(glm::radians(kStillAtStartDegrees));
    const bool anywhere = fromWhereItStands && !atTheStart;
    freeStyle_ = anywhere && !bayReverse_;
    freePhase_ = FreePhase::Approach;
    facing_ = 0.f;
    approachWay_ = 1.f;
    turned_ = anywhere && spot.volume && glm::dot(car.forward(), bay.forward()) < 0.f;
    const Vec3 axis = turned_ ? -bay.forward() : bay.forward();
    if (anywhere) {
        // The level's route starts where the car started: from anywhere else the
        // car heads straight for the staging point on the side it goes in from,
        // backing to it when it lies behind.
        const Vec3 staging = bay.position() + axis * (bayReverse_ ? approachDistance : -approachDistance);
        steps_.push_back({Vec3{0.f}, staging, false, false, true});
    } else {
        if (route)
            for (const DrivingRoute::Step& s : route->steps) steps_.push_back({Vec3{0.f}, s.point, s.reverse, false});
        if (!bayReverse_) steps_.push_back({Vec3{0.f}, bay.position() - axis * approachDistance, false, false});
    }
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        steps_[i].from = i == 0 ? flat(car.position()) : steps_[i - 1].point;
        const bool nextReverse = i + 1 < steps_.size() ? steps_[i + 1].reverse : bayReverse_;
        steps_[i].stop = nextReverse != steps_[i].reverse;
    }
    phase_ = steps_.empty() ? Phase::Park : Phase::Route;
}

// A car that already stands in the traffic's way does not wait there: it
// drives on out of it.
bool ParkingAutopilot::trafficAhead(const SceneObject& car, bool reverse) const {
    const Vec3 way = reverse ? -car.forward() : car.forward();
    runtime().collectComponents(movers_);
    bool ahead = false;
    for (const CarScript* mover : movers_) {
        const SceneObject& o = mover->object();
        if (!o.compareTag("Obstacle")) continue;
        for (float t = 0.f; t <= kTrafficLookSeconds; t += 0.25f) {
            const Vec3 there = flat(o.position() + o.forward() * (mover->speed * t));
            for (float s = -kCarLength * 0.5f; s <= kTrafficLookMetres; s += 0.5f) {
                if (glm::distance(there, flat(car.position() + way * s)) >= kTrafficGap) continue;
                if (s <= kCarLength * 0.5f) return false;
                ahead = true;
            }
        }
    }
    return ahead;
}

// From wherever the car stands into a bay entered forward: it heads for the
// staging point in front of the bay (backing to it when it lies well behind),
// then follows the bay's axis and stops on its centre. A bay of the bay
// detectors counts a car either way round, so a car facing away from it goes in
// tail first. A car that stops out of line backs up and tries again.
void ParkingAutopilot::driveFromWhereItStands(const SceneObject& car, const CarController& controller,
                                              const SceneObject& bay, bool eitherEnd, float dt) {
    const Vec3 axis = bay.forward();
    // The car goes into the bay nose first, or tail first when it faces away
    // (the bay counts a car either way round); decided again on the bay's axis.
    const auto faceTheBay = [&] {
        facing_ = !eitherEnd || glm::dot(car.forward(), axis) >= 0.f ? 1.f : -1.f;
    };
    if (facing_ == 0.f) faceTheBay();
    Vec3 nose = car.forward() * facing_, side = car.right() * facing_;

    // Where the car stands relative to the bay's axis.
    const Vec3 offset = car.position() - bay.position();
    const float along = glm::dot(offset, axis);
    const float lateral = glm::dot(offset, bay.right());
    const float headingError = glm::degrees(std::asin(glm::clamp(glm::dot(side, axis), -1.f, 1.f)));
    remaining_ = -along;
    const float speed = controller.thisrb ? controller.thisrb->speed() : 0.f;

    // A car facing away from a bay it must enter nose first turns about at the
    // staging point: nearer the bay, where the lot is clear, and reached closely.
    const bool mustTurn = !eitherEnd && glm::dot(car.forward(), axis) < kFacingAwayCosine;
    const Vec3 staging = bay.position() - axis * (mustTurn ? approachDistance - kTurnAboutNearer : approachDistance);
    // A car facing the bay takes the axis from anywhere about the staging
    // point: a point nearer than the car turns would be circled for ever.
    const float toStaging = glm::distance(flat(car.position()), flat(staging));
    const bool facingTheBay = glm::dot(nose, axis) > std::cos(glm::radians(kFacingTheBayDegrees));
    const bool nearStaging = mustTurn ? toStaging < kTurnAboutReach : toStaging < kStagingNear || (facingTheBay && toStaging < kStagingReach);
    const bool onTheAxis = std::fabs(lateral) < kOnAxisLateral && std::fabs(headingError) < kOnAxisDegrees;
    if (freePhase_ == FreePhase::Approach && along < 0.f && (nearStaging || onTheAxis)) {
        freePhase_ = FreePhase::Align;
        faceTheBay();
        nose = car.forward() * facing_;
        side = car.right() * facing_;
        // Backed up to the staging point of a bay that counts a car only nose
        // first: turn about on the spot, a few short legs each way.
        if (glm::dot(nose, axis) < kFacingAwayCosine) {
            freePhase_ = FreePhase::TurnAbout;
            turnLeg_ = -1.f;  // the first leg backs on towards the bay, into the clear
            legDone_ = 0.f;
        }
    }
    const float noseSpeed = controller.thisrb ? glm::dot(controller.thisrb->velocity(), nose) : 0.f;
    if (freePhase_ == FreePhase::Align) {
        // Stopped near the centre but out of line: back up and come in again.
        const bool misaligned = std::fabs(lateral) > kFreeAlignLateral || std::fabs(headingError) > kFreeAlignDegrees;
        stoppedFor_ = speed < kStillSpeed && std::fabs(remaining_) < kCentreSlack && misaligned ? stoppedFor_ + dt : 0.f;
        if (stoppedFor_ > kOutOfLineSeconds) {
            freePhase_ = FreePhase::BackUp;
            backedUp_ = 0.f;
        }
    }

    Vec3 aim;
    if (freePhase_ == FreePhase::Approach) {
        aim = staging;
        // A staging point well behind the nose (the car stands in the bay, or
        // past the point) is reached going the other way.
        const float ahead = glm::dot(staging - car.position(), nose);
        if (ahead < -kWayChangeSlack) approachWay_ = -1.f;
        if (ahead > kWayChangeSlack) approachWay_ = 1.f;
    } else {
        aim = bay.position() + axis * (along + lookAhead);
    }
    // Which way the car moves (+1 nose first), and how its wheels must turn to
    // bring that end towards the aim: pure pursuit, mirrored when it backs.
    float way = freePhase_ == FreePhase::Approach ? approachWay_ : 1.f;
    const auto pursuit = [&](float w) {
        const Vec3 toAim = aim - car.position();
        const float ahead = glm::dot(toAim, nose * w);
        const float right = glm::dot(toAim, side * w);
        const float alpha = std::atan2(right, ahead);
        const float distance = std::max(std::sqrt(ahead * ahead + right * right), 1.f);
        const float steer = glm::degrees(std::atan2(2.f * kWheelBase * std::sin(alpha), distance));
        return glm::clamp(steer, -kMaxSteer, kMaxSteer) * w * facing_;
    };
    // Backing, the tail leads: steer it from the axle that is not steered.
    float wanted = way > 0.f ? pursuit(way) : pursuitFromRearAxle(car, aim, -nose);

    bool push = false;  // the pedal that drives the car `way`
    if (freePhase_ == FreePhase::BackUp) {
        // Back out along the bay's axis, the tail following the line, so the
        // next try comes in straight.
        way = -1.f;
        aim = bay.position() + axis * (along - lookAhead);
        wanted = pursuitFromRearAxle(car, aim, -nose);
        backedUp_ += std::fabs(noseSpeed) * dt;
        push = noseSpeed > -kPullOutSpeed;
        if (backedUp_ > kBackUpDistance) freePhase_ = FreePhase::Approach;
    } else if (freePhase_ == FreePhase::TurnAbout) {
        const float psi = std::atan2(glm::dot(nose, bay.right()), glm::dot(nose, axis));  // 0: lined up
        way = turnLeg_;
        // Forward on one lock and back on the other both swing the nose towards the bay.
        wanted = (psi > 0.f ? -kMaxSteer : kMaxSteer) * turnLeg_;
        const float wheels = controller.frontLeftWheel ? controller.frontLeftWheel->steerAngle : 0.f;
        legDone_ += std::fabs(noseSpeed) * dt;
        const bool blocked = blockedAlong(car, controller.thisrb.get(), nose * way);
        push = std::fabs(wheels - wanted) < kWheelsReadyDegrees && noseSpeed * way < kTurnAboutSpeed && legDone_ < kTurnLeg &&
               !blocked;
        if ((legDone_ >= kTurnLeg || blocked) && speed < kStoppedSpeed) {
            turnLeg_ = -turnLeg_;
            legDone_ = 0.f;
        }
        if (std::fabs(psi) < glm::radians(kTurnedAboutDegrees)) freePhase_ = FreePhase::Approach;
    } else if (freePhase_ == FreePhase::Align && remaining_ < -kPastCentre) {
        // Past the centre: back up slowly with the wheels straight.
        way = -1.f;
        wanted = 0.f;
        push = noseSpeed > -kShuffleSpeed;
    } else {
        const float toGo = freePhase_ == FreePhase::Approach ? glm::length(aim - car.position()) + approachDistance : remaining_;
        const float stopping = speed * speed / (2.f * kHoldBrakeDeceleration) + stopTolerance;
        const float target = std::min(cruiseSpeed, std::sqrt(2.f * kArrivalDeceleration * std::max(toGo - kStopShort, 0.f)));
        push = toGo > stopping && noseSpeed * way < target;
    }
    const bool forward = way * facing_ > 0.f;
    if (push && trafficAhead(car, !forward)) push = false;

    const ArrowPress arrows = arrowsFor(wanted, controller, dt);
    press("Gas", push && forward);
    press("Brake", push && !forward);
    press("Right", arrows == ArrowPress::Right);
    press("Left", arrows == ArrowPress::Left);

}

// Takes the car in play, choosing its bay and planning its way when it is a
// new one; none while a panel covers the driving or no bay is left.
SceneObject* ParkingAutopilot::takeTheWheel(CarController*& controller) {
    const HudView* hud = LevelState::hud(runtime());
    SceneObject* car = hud ? LevelState::carInPlay(runtime()) : nullptr;
    controller = car ? car->get<CarController>() : nullptr;
    if (!car || !controller || !controller->enabled() || hud->panelOverDriving()) return nullptr;
    if (car_.get() != car) {
        car_ = car;
        ParkingSpot* spot = chooseBay(*car);
        bay_ = spot ? &spot->object() : nullptr;
        if (spot) plan(*car, *spot);
        lastPosition_ = car->position();
        stoppedFor_ = 0.f;
    }
    return car;
}

void ParkingAutopilot::countTheRun(const SceneObject& car, float forwardSpeed) {
    pathLength_ += glm::length(flat(car.position() - lastPosition_));
    lastPosition_ = car.position();
    if (std::fabs(forwardSpeed) > kMovingSpeed) {
        const bool backwards = forwardSpeed < 0.f;
        if (moved_ && backwards != lastMovedReverse_) ++directionChanges_;
        lastMovedReverse_ = backwards;
        moved_ = true;
    }
}

ParkingAutopilot::BayPose ParkingAutopilot::measure(const SceneObject& car, const SceneObject& bay) const {
    BayPose at;
    at.axis = turned_ ? -bay.forward() : bay.forward();
    at.across = turned_ ? -bay.right() : bay.right();
    const Vec3 offset = flat(car.position() - bay.position());
    at.along = glm::dot(offset, at.axis);
    at.lateral = glm::dot(offset, at.across);
    at.headingError = glm::degrees(std::asin(glm::clamp(glm::dot(car.right(), at.axis), -1.f, 1.f)));
    at.facing = glm::dot(car.forward(), at.axis) > 0.f;
    return at;
}

// Route points reached (or already passed) hand on to the next one; after the
// last, the car parks.
void ParkingAutopilot::passReachedPoints(const SceneObject& car, const BayPose& at, float speed) {
    while (phase_ == Phase::Route) {
        const Step& s = steps_[step_];
        const Vec3 toPoint = flat(s.point - car.position());
        const Vec3 way = s.reverse ? -car.forward() : car.forward();
        const float d = glm::length(toPoint);
        const bool passed = glm::dot(toPoint, way) < 0.f && d < 2.f * kPassPoint;
        const bool onTheAxis = step_ + 1 == steps_.size() && !bayReverse_ && at.along < 0.f &&
                               std::fabs(at.lateral) < kOnAxisLateral && std::fabs(at.headingError) < kOnAxisDegrees &&
                               at.facing;
        const bool reached = s.eitherWay ? d < kPassPoint
                             : s.stop  ? (d < kStopPoint || passed) && speed < kStoppedAtPointSpeed
                                       : d < kPassPoint || passed || onTheAxis;
        if (!reached) break;
        if (++step_ == steps_.size()) phase_ = Phase::Park;
    }
}

// Along the line from the previous route point, some way ahead of the car.
ParkingAutopilot::Leg ParkingAutopilot::routeLeg(const SceneObject& car) {
    Leg leg;
    leg.cruise = cruiseSpeed;
    const Step& s = steps_[step_];
    leg.reverse = s.reverse;
    if (s.eitherWay) {
        // Nose first, or backing when the point lies well behind the tail;
        // decided again as the car goes, with some slack so it does not dither.
        const Vec3 to = flat(s.point - car.position());
        const float ahead = glm::dot(to, car.forward()), aside = std::fabs(glm::dot(to, car.right()));
        if (ahead < -kWayChangeSlack && -ahead > aside) backingToPoint_ = true;
        if (ahead > kWayChangeSlack) backingToPoint_ = false;
        leg.reverse = backingToPoint_;
    }
    const Vec3 line = flat(s.point - s.from);
    const float length = glm::length(line);
    if (length > 0.1f) {
        const float at = glm::dot(flat(car.position() - s.from), line / length);
        leg.aim = s.from + line * (std::min(at + kRouteLookAhead, length) / length);
    } else {
        leg.aim = s.point;
    }
    leg.toGo = glm::length(flat(s.point - car.position()));
    leg.slowDown = s.stop || s.eitherWay;
    if (s.eitherWay) {
        leg.aim = s.point;
        leg.cruise = std::min(leg.cruise, kPointCruise);
    }
    return leg;
}

// Into the bay along its axis, to its centre; a car stopped there out of line
// pulls out (or, past the centre, comes back) and tries again.
ParkingAutopilot::Leg ParkingAutopilot::parkLeg(const SceneObject& car, const SceneObject& bay,
                                                const ParkingSpot& spot, const BayPose& at, float speed, float dt) {
    Leg leg;
    leg.cruise = cruiseSpeed;
    leg.reverse = bayReverse_;
    if (bayReverse_) {
        // Backing in, the rear axle leads: aim at the axis a little further
        // into the bay, nearer as the bay comes closer, so the car swings in
        // on full lock between parked cars and straightens up inside.
        const Vec3 rear = car.position() - car.forward() * kRearAxle;
        const float rearAlong = glm::dot(flat(rear - bay.position()), at.axis);
        const float reach = glm::clamp(kBackInReachShare * rearAlong + kBackInReachBase, kBackInReachLeast, lookAhead);
        leg.aim = bay.position() + at.axis * (rearAlong - reach);
    } else {
        leg.aim = bay.position() + at.axis * (at.along + lookAhead);
    }
    // Out of line in a bay with room to spare (between parked cars): go
    // deeper, then come forward again to the centre, straightening up.
    const bool misaligned = std::fabs(at.lateral) > kParkLateral || std::fabs(at.headingError) > kParkDegrees;
    const bool roomy = spot.length - kCarLength > 2.f * kShuffleDepth;
    const float deeper = misaligned && roomy ? kShuffleDepth : 0.f;
    leg.toGo = remaining_ + deeper;
    // Stopped near the centre without being parked: out of line. Bay
    // detectors need the car lined up; the other drivers take it at once, or
    // within a few seconds, wherever it stands.
    const bool atCentre = speed < kStillSpeed && std::fabs(remaining_) < kCentreSlack;
    stoppedFor_ = atCentre ? stoppedFor_ + dt : 0.f;
    if ((spot.volume && misaligned && stoppedFor_ > kOutOfLineSeconds) || stoppedFor_ > kRefusedSeconds) {
        phase_ = Phase::PullOut;
        pulledOut_ = 0.f;
        stoppedFor_ = 0.f;
    } else if (remaining_ < -kPastCentre - deeper) {
        phase_ = Phase::Shuffle;
    }
    return leg;
}

// Past the centre: back to it slowly the other way, steering onto the axis.
void ParkingAutopilot::shuffleLeg(Leg& leg, const SceneObject& bay, const BayPose& at, float speed) {
    leg.reverse = !bayReverse_;
    leg.aim = bay.position() + at.axis * (at.along + (bayReverse_ ? kShuffleReach : -kShuffleReach));
    leg.toGo = -remaining_;
    leg.cruise = kShuffleSpeed;
    leg.slowDown = true;
    if (remaining_ > -kStopTolerance && speed < kStoppedSpeed) phase_ = Phase::Park;
}

// Out of the bay the way it came, wheels straight, for a fresh try.
void ParkingAutopilot::pullOutLeg(Leg& leg, float forwardSpeed, float speed, float dt) {
    leg.reverse = !bayReverse_;
    leg.straight = true;
    pulledOut_ += std::fabs(forwardSpeed) * dt;
    leg.toGo = kPullOutDistance - pulledOut_;
    leg.cruise = kPullOutSpeed;
    leg.slowDown = true;
    if (leg.toGo <= kPullOutSlack && speed < kStoppedSpeed) phase_ = Phase::Park;
}

// The steer angle for the leg: pure pursuit of its aim from the axle that is
// not steered; backing into a bay at an angle, the arc that lands square on
// its axis once that arc fits.
float ParkingAutopilot::steerFor(const SceneObject& car, const SceneObject& bay, const BayPose& at, Leg& leg) const {
    if (leg.straight) return 0.f;
    const Vec3 way = leg.reverse ? -car.forward() : car.forward();
    const Vec3 from = leg.reverse ? car.position() - car.forward() * kRearAxle : car.position();
    const Vec3 toAim = flat(leg.aim - from);
    const float ahead = glm::dot(toAim, way);
    const float right = glm::dot(toAim, car.right());
    const float alpha = std::atan2(right, ahead);
    const float distance = std::max(std::sqrt(ahead * ahead + right * right), 1.f);
    float wanted = glm::degrees(std::atan2(2.f * kWheelBase * std::sin(alpha), distance));
    if (phase_ == Phase::Park && bayReverse_ && leg.reverse) {
        // Turned too late, the car swings past the axis into the next bay.
        const Vec3 rear = car.position() - car.forward() * kRearAxle;
        const float e = glm::dot(flat(rear - bay.position()), at.across);
        const float psi = std::atan2(glm::dot(car.forward(), at.across), glm::dot(car.forward(), at.axis));
        const float bend = 1.f - std::cos(psi);
        if (std::fabs(psi) > glm::radians(kLandingDegrees) && e * psi > 0.f && bend > 1e-3f) {
            const float radius = std::fabs(e) / bend;
            if (radius < kLandingRadius) {
                wanted = (psi > 0.f ? 1.f : -1.f) * glm::degrees(std::atan(kWheelBase / std::max(radius, kTurnRadius)));
                leg.cruise = std::min(leg.cruise, kLandingSpeed);  // a fast car slides wide of its arc
            }
        }
    }
    return glm::clamp(wanted, -kMaxSteer, kMaxSteer);
}

// The pedal for the leg: on while the car is slower than the leg allows and
// has room to stop short of its end; never into crossing traffic.
bool ParkingAutopilot::pedalFor(const SceneObject& car, const Leg& leg, Vec3 velocity) const {
    const Vec3 way = leg.reverse ? -car.forward() : car.forward();
    const float wayspeed = glm::dot(velocity, way);
    const float stopping = wayspeed * wayspeed / (2.f * kHoldBrakeDeceleration) + stopTolerance;
    const float arrival = std::sqrt(2.f * kArrivalDeceleration * std::max(leg.toGo - kStopShort, 0.f));
    const float target = leg.slowDown ? std::min(leg.cruise, arrival) : leg.cruise;
    bool go = (!leg.slowDown || leg.toGo > stopping) && wayspeed < target;
    if (wayspeed < -0.1f) go = false;  // still rolling the other way: the brake stops it first
    return go && !trafficAhead(car, leg.reverse);
}

void ParkingAutopilot::onFrame() {
    CarController* controller = nullptr;
    SceneObject* car = takeTheWheel(controller);
    SceneObject* bay = car ? bay_.get() : nullptr;
    const ParkingSpot* spot = bay ? bay->get<ParkingSpot>() : nullptr;
    if (!spot) {
        releaseAll();
        return;
    }
    const float dt = runtime().clock().deltaTime();
    if (freeStyle_) {
        driveFromWhereItStands(*car, *controller, *bay, spot->volume.get() != nullptr, dt);
        return;
    }
    const RigidBody* body = controller->thisrb.get();
    const Vec3 velocity = body ? body->velocity() : Vec3{0.f};
    const float speed = body ? body->speed() : 0.f;
    const float forwardSpeed = glm::dot(velocity, car->forward());
    countTheRun(*car, forwardSpeed);

    const BayPose at = measure(*car, *bay);
    remaining_ = bayReverse_ ? at.along : -at.along;
    passReachedPoints(*car, at, speed);
    Leg leg;
    if (phase_ == Phase::Route) leg = routeLeg(*car);
    if (phase_ == Phase::Park) leg = parkLeg(*car, *bay, *spot, at, speed, dt);
    if (phase_ == Phase::Shuffle) shuffleLeg(leg, *bay, at, speed);
    if (phase_ == Phase::PullOut) pullOutLeg(leg, forwardSpeed, speed, dt);

    const float wanted = steerFor(*car, *bay, at, leg);
    const bool go = pedalFor(*car, leg, velocity);
    const ArrowPress arrows = arrowsFor(wanted, *controller, dt);
    press("Gas", go && !leg.reverse);
    press("Brake", go && leg.reverse);
    press("Right", arrows == ArrowPress::Right);
    press("Left", arrows == ArrowPress::Left);
}

}  // namespace quendrel
