#include "engine/view/SkidTrack.hpp"

#include "engine/view/EffectField.hpp"

namespace quendrel {

void SkidTrack::skid(EffectField& field, Vec3 point, float width, float strength) {
    const float distance = glm::length(point - last_);
    if (!down_ || distance > kJump) {
        down_ = true;
        joined_ = false;
        last_ = point;
        return;
    }
    if (distance < kPiece) return;
    // Across the way the tyre went, on the ground.
    Vec3 along = point - last_;
    along.y = 0.f;
    const float flat = glm::length(along);
    if (!(flat > 1e-4f)) return;
    along /= flat;
    const Vec3 side = Vec3{along.z, 0.f, -along.x} * (0.5f * width);
    // A piece starts on the edge the one before it ended on: the mark bends
    // without a gap or an overlap.
    const Vec3 sideFrom = joined_ ? lastSide_ : side;
    SkidSegment s;
    s.from = last_;
    s.to = point;
    s.sideFrom = sideFrom;
    s.sideTo = side;
    s.strength = strength;
    field.addSkid(s);
    joined_ = true;
    last_ = point;
    lastSide_ = side;
}

}  // namespace quendrel
