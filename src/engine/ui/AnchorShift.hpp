#pragma once
// Keeps its object's local position at the shift that carries a screen element
// placed at `from` onto the place `to`, on the screen as it is now (its shape
// and safe area). A node moved this way can carry elements from one screen edge
// to the other, which a fixed shift cannot do on screens of every width.
#include "engine/core/Component.hpp"
#include "engine/ui/UiElement.hpp"

namespace quendrel {

struct AnchoredPoint {
    Anchor anchor = Anchor::Center;
    glm::vec2 offset{0.f};  // screen heights from the anchor
};

class AnchorShift : public Cloneable<AnchorShift> {
public:
    AnchoredPoint from;
    AnchoredPoint to;

    void onCreate() override { apply(); }
    void onFrame() override { apply(); }
    void apply();
};

}  // namespace quendrel
