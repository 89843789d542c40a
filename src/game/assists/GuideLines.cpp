#include "game/assists/GuideLines.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/view/MeshVisual.hpp"
#include "game/assists/AssistChoices.hpp"
#include "game/assists/DrivenCar.hpp"
#include "game/core/StoreKeys.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel {
namespace {

constexpr float kLift = 0.03f;  // above the asphalt, below the bay's paint glow

Vec3 flat(Vec3 v) {
    v.y = 0.f;
    const float n = glm::length(v);
    return n > 1e-4f ? v / n : kForward;
}

// The turn about the upright that heads +z along d (d on the ground, any length).
Quat yawAlong(Vec3 d) {
    const float n = std::sqrt(d.x * d.x + d.z * d.z);
    if (!(n > 1e-6f)) return Quat{1.f, 0.f, 0.f, 0.f};
    const float c = d.z / n;
    const float half = std::sqrt(std::max(0.f, 0.5f * (1.f - c)));
    return Quat{std::sqrt(std::max(0.f, 0.5f * (1.f + c))), 0.f, d.x < 0.f ? -half : half, 0.f};
}

Vec3 localOf(const Ref<VehicleWheel>& w) { return w ? w->object().localPosition() : Vec3{0.f}; }

}  // namespace

CarFootprint footprintOf(const CarController& car) {
    CarFootprint f;
    if (!car.frontLeftWheel || !car.frontRightWheel || !car.rearLeftWheel || !car.rearRightWheel) return f;
    const float front = 0.5f * (localOf(car.frontLeftWheel).z + localOf(car.frontRightWheel).z);
    const float rear = 0.5f * (localOf(car.rearLeftWheel).z + localOf(car.rearRightWheel).z);
    f.wheelbase = front - rear;
    f.track = 0.5f * (localOf(car.frontRightWheel).x - localOf(car.frontLeftWheel).x +
                      localOf(car.rearRightWheel).x - localOf(car.rearLeftWheel).x);
    f.axleOffset = 0.5f * (front + rear);
    return f;
}

void GuideLines::onAfterFrame() {
    SceneObject* car = drivenCar(runtime());
    SettingsStore& store = runtime().settings();
    const CarController* controller = car ? car->get<CarController>() : nullptr;
    if (!controller || !guideLinesShown(store, store.getInt(keys::LevelNumber))) {
        hide();
        return;
    }
    if (car != lastCar_.get()) {
        lastCar_ = car;
        pedals_.reset();
    }
    const TravelDirection direction = pedals_.update(runtime());
    // Both front wheels steer toward the same target; between them is the bicycle's one wheel.
    float steer = 0.f;
    int wheels = 0;
    for (const Ref<VehicleWheel>* w : {&controller->frontLeftWheel, &controller->frontRightWheel})
        if (const VehicleWheel* wheel = w->get()) {
            steer += wheel->steerAngle;
            ++wheels;
        }
    steer_ = wheels > 0 ? steer / static_cast<float>(wheels) : 0.f;
    const std::size_t pieces = std::min(leftLine.size(), rightLine.size());
    SceneObject* at = frame.get();
    if (pieces == 0 || !at) return;
    follow(*at, *car, groundUnder(*controller) + kLift);
    const Shape shape{steer_, direction, footprintOf(*controller), length, width, pieces};
    if (!laid_ || !(shape == laidFor_)) {
        guideLines(steer_, direction, shape.car, length, static_cast<int>(pieces), lines_);
        if (!laid_ || shape.pieces != laidFor_.pieces) {
            // Shown afresh: the pieces' visuals are looked up again.
            for (int k = 0; k < 2; ++k) {
                const auto& line = k == 0 ? leftLine : rightLine;
                visuals_[k].clear();
                for (const Ref<SceneObject>& p : line) visuals_[k].push_back(p ? p->get<MeshVisual>() : nullptr);
            }
        }
        lay(leftLine, lines_[0], visuals_[0]);
        lay(rightLine, lines_[1], visuals_[1]);
        laidFor_ = shape;
        laid_ = true;
    }
    shown_ = true;
}

// The frame stands on the ground under the car's centre, turned with the car
// about the upright only: x to the car's right, z along its heading.
void GuideLines::follow(SceneObject& to, const SceneObject& car, float ground) {
    const Vec3 forward = flat(car.forward());
    const Vec3 centre = car.position();
    to.setPosition({centre.x, ground, centre.z});
    to.setRotation(yawAlong(forward));
}

void GuideLines::lay(std::vector<Ref<SceneObject>>& pieces, const std::vector<glm::vec2>& points,
                     const std::vector<Ref<MeshVisual>>& visuals) {
    SceneObject* at = frame.get();
    for (std::size_t i = 0; i < pieces.size() && i + 1 < points.size(); ++i) {
        SceneObject* o = pieces[i].get();
        if (!o) continue;
        if (o->parent() != at) o->setParent(at);  // laid out in the frame, whatever the scene made
        const Vec3 a{points[i].x, 0.f, points[i].y}, b{points[i + 1].x, 0.f, points[i + 1].y};
        const Vec3 d = b - a;
        o->setActive(true);
        hidden_ = false;
        o->setLocalPosition((a + b) * 0.5f);
        o->setLocalRotation(yawAlong(d));
        // A touch longer than its chord, so neighbouring pieces meet round a bend.
        if (MeshVisual* v = i < visuals.size() ? visuals[i].get() : nullptr)
            v->size = {width, 0.02f, glm::length(d) + 0.02f};
    }
}

void GuideLines::hide() {
    shown_ = false;
    laid_ = false;
    if (hidden_) return;
    hidden_ = true;
    for (auto* line : {&leftLine, &rightLine})
        for (const Ref<SceneObject>& p : *line)
            if (SceneObject* o = p.get()) o->setActive(false);
}

}  // namespace quendrel
