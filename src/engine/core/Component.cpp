/*
 * Folds a component's created, enabled and destroyed flags and its object's active state into
 * participating_, and tells the runtime only when that result flips. The unoverridden per-frame
 * hooks take their component off the matching walk, and routines go to the runtime's scheduler
 * with the component as owner.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Check.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

Component::~Component() = default;

Runtime& Component::runtime() const { return object_->runtime(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    updateParticipation();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy() && !destroyed_;
}

void Component::startRoutine(Routine routine) {
    // enabled_ is not tested, so a disabled component on an active object can still start a
    // routine.
    if (!object_ || destroyed_ || object_->isDestroyed() || !object_->activeInHierarchy()) return;
    runtime().routines().start(std::move(routine), this);
}

void Component::stopAllRoutines() {
    if (object_) runtime().routines().stopOwnedBy(this);
}

void Component::onFrame() { leaveHookWalk(ParticipantList::kFrame); }
void Component::onAfterFrame() { leaveHookWalk(ParticipantList::kAfterFrame); }
void Component::onPhysicsStep() { leaveHookWalk(ParticipantList::kPhysicsStep); }

void Component::leaveHookWalk(std::uint8_t walk) {
    // The default hooks run only from their own walk of the frame.
    using Phase = Runtime::FramePhase;
    const Phase phase = runtime().phase_;
    QUENDREL_CHECK((walk == ParticipantList::kFrame && phase == Phase::Frame) ||
                       (walk == ParticipantList::kAfterFrame && phase == Phase::AfterFrame) ||
                       (walk == ParticipantList::kPhysicsStep && phase == Phase::PhysicsSteps),
                   "a per-frame hook ran outside its step of the frame");
    // ParticipantList tests this bit in both join and keeps, so switching the component off and on
    // does not bring it back to this walk.
    idleHooks_ |= walk;
    runtime().walkLeft(walk);
}

void Component::updateParticipation() {
    if (!object_) return;
    const bool should = created_ && enabled_ && !destroyed_ && object_->activeInHierarchy();
    if (should == participating_) return;
    // Stored before the hooks run, so a setEnabled call from inside onActivated compares against
    // the new state.
    participating_ = should;
    if (should) {
        runtime().joinWalks(*this);
        onActivated();
        if (!started_) runtime().pendingStart_.push_back(this);
    } else {
        runtime().leftWalks(*this);
        onDeactivated();
    }
}

}  // namespace quendrel
