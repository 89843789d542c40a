#include "game/assists/ParkingSensors.hpp"

#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/platform/services/Haptics.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/view/MeshVisual.hpp"
#include "game/assists/AssistChoices.hpp"
#include "game/assists/DrivenCar.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel {
namespace {

constexpr float kArcHalfWidth = 0.9f;  // as wide as the car
constexpr float kArcOut = 0.18f;       // past the bumper at the car's corners
constexpr float kArcBulge = 0.3f;      // further out in the middle
constexpr float kArcBand = 0.14f;      // width of the painted band
constexpr float kArcLift = 0.035f;     // above the asphalt

Colour arcColour(SensorColour c) {
    switch (c) {
        case SensorColour::Green: return {0.15f, 0.95f, 0.3f, 0.95f};
        case SensorColour::Yellow: return {1.f, 0.85f, 0.05f, 0.95f};
        case SensorColour::Red: return {1.f, 0.12f, 0.08f, 0.95f};
        case SensorColour::None: break;
    }
    return {0.f, 0.f, 0.f, 0.f};
}

// A point of the arc in the car's frame: x across the car, bulging out from the bumper.
glm::vec2 arcPoint(float x, float end, float bumper) {
    const float u = x / kArcHalfWidth;
    return {x, end * (bumper + kArcOut + kArcBulge * (1.f - u * u))};
}

Vec3 flat(Vec3 v) {
    v.y = 0.f;
    const float n = glm::length(v);
    return n > 1e-4f ? v / n : kForward;
}

}  // namespace

bool ParkingSensors::steadyTone() const {
    const AudioSource* t = tone.get();
    return t && t->isPlaying();
}

void ParkingSensors::onFrame() {
    SceneObject* car = drivenCar(runtime());
    if (!car || !sensorsOn(runtime().settings())) {
        fallSilent();
        return;
    }
    if (car != lastCar_.get()) {
        // A new car in play: it starts forward, with nothing heard yet.
        lastCar_ = car;
        pedals_.reset();
        stepper_.reset();
        sinceBeep_ = 0.f;
        measured_ = false;
    }
    const TravelDirection heading = pedals_.update(runtime());
    measure(*car);
    const EndGaps& ahead = heading == TravelDirection::Forward ? gaps_.front : gaps_.rear;
    stepper_.update(ahead.nearest);
    if (stepper_.closer()) {
        ++ticks_;
        Haptics::of(runtime()).lightImpact();
    }
    sound(runtime().clock().deltaTime());
    active_ = true;
    if (const CarController* controller = car->get<CarController>()) drawArcs(*car, groundUnder(*controller));
}

// Between physics steps nothing the rays can see has moved, so the gaps of the
// last step stand; the stepper still reads them every frame, which gives the
// same steps (a reading equal to the last one is no step closer).
void ParkingSensors::measure(const SceneObject& car) {
    const PhysicsWorld* world = runtime().system<PhysicsWorld>();
    const long step = world ? world->stepCount() : -1;
    if (measured_ && step == measuredAtStep_) return;
    gaps_ = measureGaps(car, car.get<RigidBody>());
    measured_ = true;
    measuredAtStep_ = step;
}

void ParkingSensors::sound(float dt) {
    const std::optional<float> interval = beepInterval(stepper_.step());
    AudioSource* steady = tone.get();
    const bool wantTone = interval && *interval <= 0.f;
    if (steady) {
        if (wantTone && !steady->isPlaying()) steady->play();
        if (!wantTone && steady->isPlaying()) steady->stop();
    }
    if (!interval || wantTone) {
        // Out of range, or steady: the next beep comes at once when beeping starts.
        sinceBeep_ = interval ? 0.f : 1e9f;
        return;
    }
    sinceBeep_ += dt;
    if (sinceBeep_ >= *interval) {
        // The overshoot carries over, so the rhythm keeps its beat at any frame time.
        sinceBeep_ -= *interval;
        if (sinceBeep_ >= *interval) sinceBeep_ = 0.f;
        ++beeps_;
        if (AudioSource* b = beeper.get()) b->play();
    }
}

void ParkingSensors::drawArcs(const SceneObject& car, float groundHeight) {
    SceneObject* frame = arcFrame.get();
    if (!frame) return;
    const Vec3 forward = flat(car.forward());
    const Vec3 centre = car.position();
    frame->setPosition({centre.x, groundHeight + kArcLift, centre.z});
    frame->setRotation(eulerDegrees({0.f, glm::degrees(std::atan2(forward.x, forward.z)), 0.f}));
    if (!arcsLaid_) layArcs();
    const EndGaps* ends[2] = {&gaps_.front, &gaps_.rear};
    for (std::size_t sector = 0; sector < kSectors; ++sector) {
        const SensorColour colour = sensorColour(sensorStep(ends[sector / 3]->sectors[sector % 3]));
        if (colour == shown_[sector]) continue;
        shown_[sector] = colour;
        arcsHidden_ = false;
        for (std::size_t k = 0; k < kArcPieces; ++k) {
            const std::size_t piece = sector * kArcPieces + k;
            SceneObject* o = piece < arcPieces.size() ? arcPieces[piece].get() : nullptr;
            if (!o) continue;
            o->setActive(colour != SensorColour::None);
            if (MeshVisual* v = o->get<MeshVisual>()) v->colour = arcColour(colour);
        }
    }
}

// Each piece's place in the frame: x across the car, z along it, on the ground.
void ParkingSensors::layArcs() {
    SceneObject* frame = arcFrame.get();
    const SensorMount mount;
    const float sectorWidth = 2.f * kArcHalfWidth / 3.f;
    std::size_t piece = 0;
    for (int e = 0; e < 2; ++e) {
        const float end = e == 0 ? 1.f : -1.f;
        for (int s = 0; s < 3; ++s) {
            for (int k = 0; k < kArcPieces; ++k, ++piece) {
                if (piece >= arcPieces.size()) break;
                SceneObject* o = arcPieces[piece].get();
                if (!o) continue;
                if (o->parent() != frame) o->setParent(frame);
                const float x0 = -kArcHalfWidth + sectorWidth * (static_cast<float>(s) + k / float(kArcPieces));
                const float x1 = x0 + sectorWidth / kArcPieces;
                const glm::vec2 a2 = arcPoint(x0, end, mount.bumper), b2 = arcPoint(x1, end, mount.bumper);
                const Vec3 a{a2.x, 0.f, a2.y}, b{b2.x, 0.f, b2.y};
                const Vec3 d = b - a;
                o->setLocalPosition((a + b) * 0.5f);
                o->setLocalRotation(eulerDegrees({0.f, glm::degrees(std::atan2(d.x, d.z)), 0.f}));
                // A little longer than the chord, so the pieces meet round the bend.
                if (MeshVisual* v = o->get<MeshVisual>()) v->size = {kArcBand, 0.02f, glm::length(d) + 0.03f};
            }
        }
    }
    arcsLaid_ = true;
}

void ParkingSensors::hideArcs() {
    if (arcsHidden_) return;
    for (const Ref<SceneObject>& p : arcPieces)
        if (SceneObject* o = p.get()) o->setActive(false);
    shown_.fill(SensorColour::None);
    arcsHidden_ = true;
}

void ParkingSensors::fallSilent() {
    if (AudioSource* t = tone.get(); t && t->isPlaying()) t->stop();
    // The steps are kept: back from a pause, the same gap gives no fresh tick.
    active_ = false;
    gaps_ = {};
    measured_ = false;
    sinceBeep_ = 1e9f;
    hideArcs();
}

void ParkingSensors::onDeactivated() {
    if (AudioSource* t = tone.get(); t && t->isPlaying()) t->stop();
}

}  // namespace quendrel
