#pragma once
// The mark one tyre is laying: while the tyre skids, each call runs the mark
// on from where it last reached, in pieces at least kPiece long, each joined
// to the one before. Once the tyre grips again (lift), the next skid starts a
// new mark.
#include "engine/core/Math.hpp"

namespace quendrel {

class EffectField;

class SkidTrack {
public:
    static constexpr float kPiece = 0.15f;  // scene units
    // A tyre further than this from where its mark reached has jumped (a car
    // put back at its start): its mark starts afresh.
    static constexpr float kJump = 2.f;

    // The tyre touches the ground at `point` and skids with strength 0..1; its
    // mark is `width` wide.
    void skid(EffectField& field, Vec3 point, float width, float strength);
    void lift() { down_ = false; }
    bool down() const { return down_; }

private:
    bool down_ = false;
    bool joined_ = false;  // a piece was laid since the mark began
    Vec3 last_{0.f};
    Vec3 lastSide_{0.f};
};

}  // namespace quendrel
