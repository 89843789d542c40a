#include "game/parking/ParkingManager.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameplayScript.hpp"
#include "game/core/HudView.hpp"
#include "game/core/LevelState.hpp"
#include "game/core/Show.hpp"
#include "game/parking/BayCheck.hpp"
#include "game/parking/ParkingSpot.hpp"
#include "game/vehicle/CameraController.hpp"
#include "game/vehicle/Driving.hpp"

namespace quendrel {
namespace {
// Either tag satisfies a ray, but only a "col1" volume can fill the bar.
bool isMarker(const std::string& tag) { return tag == "col1" || tag == "col2"; }
}  // namespace

bool ParkingManager::rayFindsMarker(const SceneObject& car, Vec3 direction, bool current) {
    RayHit hit;
    PhysicsWorld* world = car.runtime().system<PhysicsWorld>();
    if (!world || !world->raycast(car.position(), direction, kRayLength, hit)) return false;
    // Only a marker sets the flag; anything else leaves it as the last marker set it.
    return isMarker(hit.collider->object().tag()) ? true : current;
}

// Also drops partial progress: a car that loses its line at 0.6 starts again from 0.
void ParkingManager::hideBar() {
    Image* bar = parkingfillamount.get();
    if (!bar) return;
    show(bar->object().parent(), false);
    bar->setEnabled(false);
    bar->setFillAmount(0.f);
}

void ParkingManager::onPhysicsStep() {
    const SceneObject& car = object();
    bayInContact_ = nullptr;  // this step's trigger reports say again
    hit_ray = rayFindsMarker(car, car.forward(), hit_ray);
    hit_ray2 = rayFindsMarker(car, -car.forward(), hit_ray2);
    // A step in which no bay found the car lined up empties the bar too.
    if (!(hit_ray && hit_ray2) || !linedUp_) hideBar();
    linedUp_ = false;
}

std::optional<ParkHint> ParkingManager::parkingHint(const SceneObject& car) const {
    const SceneObject* volume = bayInContact_.get();
    if (!volume) return std::nullopt;
    const std::optional<BayVerdict> verdict = judgeCarInBay(*volume, car);
    if (!verdict) return std::nullopt;
    if (verdict->hint != ParkHint::LinedUp || (hit_ray && hit_ray2)) return verdict->hint;
    const ParkingSpot* spot = bayOf(*volume);
    return parkHint(poseInBay(spot->object(), car), spot->geometry);
}

void ParkingManager::onTriggerStay(Collider& other) {
    // Touching two bays' volumes, the hint measures the car against the nearer.
    if (other.object().tag() == "col1") {
        const SceneObject* held = bayInContact_.get();
        const Vec3 at = object().position();
        if (!held || glm::length(other.object().position() - at) < glm::length(held->position() - at))
            bayInContact_ = &other.object();
    }
    if (other.object().tag() != "col1" || !hit_ray || !hit_ray2) return;
    // The same bay must hold the whole car: its rays may each have met a marker
    // of another bay, across the bays' mouths.
    const std::optional<BayVerdict> verdict = judgeCarInBay(other.object(), object());
    if (!verdict || !verdict->parks()) return;
    linedUp_ = true;
    if (Image* bar = parkingfillamount.get()) {
        show(bar->object().parent(), true);
        bar->setEnabled(true);
        bar->setFillAmount(bar->fillAmount() + kFillPerStep);
        if (bar->fillAmount() >= 1.f) {
            GameplayScript::Counter(runtime()) = GameplayScript::Counter(runtime()) - 1;
            bar->setFillAmount(0.f);
            bar->setEnabled(false);
            show(bar->object().parent(), false);
            GameplayScript::ParkedCounter(runtime()) = GameplayScript::ParkedCounter(runtime()) + 1;
            LevelState::of(runtime()).noteCarParked(&object(), GameplayScript::Counter(runtime()) == 0);
            if (BoxCollider* bay = other.object().get<BoxCollider>()) bay->setEnabled(false);
            // Not over the crash banner or the continue offer: the hand-over hides it after the continue.
            const HudView* hud = LevelState::hud(runtime());
            if (!hud || !hud->lossUnderWay()) show(CarParkedImage.get(), true);
        }
    }
    startRoutine(delay());
}

// The latch is the hub's, one for the level: a car parked earlier can still have
// hand-over routines waiting when the last car is parked, and they finish the
// level as well as the last car's own.
void ParkingManager::CompleteLevel() {
    if (HudView* hud = LevelState::hud(runtime())) hud->finishLevel();
}

Routine ParkingManager::delay() {
    co_await WaitForGameSeconds{kHandOverWait};
    // With the meter empty the next car waits under the loss screens; a
    // continue lets the hand-over go on as it would have.
    auto lossUnderWay = [this] {
        const HudView* hud = LevelState::hud(runtime());
        return hud && hud->lossUnderWay();
    };
    while (lossUnderWay()) {
        show(CarParkedImage.get(), false);  // the loss screens say what happens now
        co_await WaitOneFrame{};
    }
    const int k = GameplayScript::ParkedCounter(runtime());
    const int c = GameplayScript::Counter(runtime());
    if (k == 1 || k == 2) {
        handOver(k - 1, k);
    } else if (k == 3 || k == 4) {
        if (c == 0) {
            finishWith(k - 1);
        } else {
            handOver(k - 1, k);
        }
    }
}

void ParkingManager::handOver(int p, int q) {
    GameManager* cars = GameManager::Instance(runtime());
    SceneObject* carP = entry(cars->playerCar, p);
    SceneObject* carQ = entry(cars->playerCar, q);
    // A registry without these entries is a scene error: stop here, as far as it got.
    if (!carP || !carQ) return;
    setDriving(*carP, false);
    setDriving(*carQ, true);
    LevelState::setCarInPlay(runtime(), carQ);
    if (auto* body = carP->get<RigidBody>()) body->setDrag(kParkedDrag);
    SceneObject* rig = cars->CameraController.get();
    CameraController* camera = rig ? rig->get<CameraController>() : nullptr;
    // Without a camera the driving has already changed hands, but the effects, the parked image
    // and the detectors stay as they were.
    if (!camera) return;
    camera->target = entry(cars->CarPoint, q);
    for (const auto* list : {&cars->Part, &cars->SmokeCar, &cars->Sounds, &cars->Lights}) {
        show(entry(*list, p), false);
        show(entry(*list, q), true);
    }
    show(CarParkedImage.get(), false);
    if (auto* next = carQ->get<ParkingManager>()) next->setEnabled(true);
    if (auto* parked = carP->get<ParkingManager>()) parked->setEnabled(false);
}

// No car takes over here; a missing entry leaves the level unfinished.
void ParkingManager::finishWith(int p) {
    GameManager* cars = GameManager::Instance(runtime());
    SceneObject* car = entry(cars->playerCar, p);
    if (!car) return;
    if (auto* body = car->get<RigidBody>()) body->setDrag(kParkedDrag);
    show(CarParkedImage.get(), false);
    CompleteLevel();
}

}  // namespace quendrel
