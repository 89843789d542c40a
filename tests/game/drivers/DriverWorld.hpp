#pragma once
// A level laid out for one of the multi-car drivers, as a scene builder would
// lay it out: the level's cars (with their bay detectors switched off), a driver
// object, a relay on every car, and tagged bay volumes or marker pairs on an
// open ground. Cars are put where a test wants them by teleporting, since here
// the drivers' rules are under test, not the driving.
#include <string>

#include <type_traits>
#include <vector>

#include "content/CarBuilder.hpp"
#include "content/ParkingDrivers.hpp"
#include "engine/physics/Collider.hpp"
#include "game/parking/FourCarsScript.hpp"
#include "game/parking/ParkingSpot.hpp"
#include "game/parking/ParkingTriggerRelay.hpp"
#include "game/parking/ThreeCars.hpp"
#include "game/parking/ThreeCarsScript.hpp"
#include "game/vehicle/CameraController.hpp"
#include "support/GameWorld.hpp"

// Where the bays lie: bay k (car k's) at x = kBayX[k], z = kBayZ, heading 0.
inline constexpr float kBayX[] = {-9.f, -3.f, 3.f, 9.f};
inline constexpr float kBayZ = 8.f;

// The bays' size: as level 1 paints them.
inline constexpr float kBayWidth = 2.8f;
inline constexpr float kBayLength = 5.4f;
// A trigger for a report handed to a driver by hand, far from every car.
inline constexpr quendrel::Vec3 kReportSize{0.6f, 1.0f, 0.4f};

class DriverWorld : public GameWorld {
public:
    // Level 1 has three cars, level 3 four. The ground is cleared of the level's
    // bays and obstacles; the cars wait in a row at z = -14.
    explicit DriverWorld(int level) {
        using namespace quendrel;
        Log::setEcho(false);  // the sequencer writes a debug line every frame
        loadLevel(level, [](content::LevelLayout& layout) {
            layout.driver = content::LevelDriver::Bays;  // plain cars: the test adds the driver
            layout.bays.clear();
            layout.obstacles.clear();
            for (std::size_t k = 0; k < layout.cars.size(); ++k)
                layout.cars[k].start = {-9.f + 6.f * static_cast<float>(k), -14.f, 0.f};
        });
        for (int k = 0; car(k); ++k) parking(k).setEnabled(false);
    }

    int carCount() { return static_cast<int>(quendrel::GameManager::Instance(*runtime)->playerCar.size()); }

    // The driver object and the cars' relays, as the level builder makes them
    // (any other component stands in for a driver the same way).
    template <class Driver>
    Driver& addDriver() {
        using quendrel::content::LevelDriver;
        std::vector<quendrel::SceneObject*> cars;
        for (int k = 0; k < carCount(); ++k) cars.push_back(car(k));
        if constexpr (std::is_same_v<Driver, quendrel::ThreeCars>) {
            return *static_cast<Driver*>(quendrel::content::addParkingDriver(*runtime, LevelDriver::Sequencer, nullptr, cars));
        } else if constexpr (std::is_same_v<Driver, quendrel::ThreeCarsScript>) {
            return *static_cast<Driver*>(quendrel::content::addParkingDriver(*runtime, LevelDriver::ThreeCarChecker, nullptr, cars));
        } else if constexpr (std::is_same_v<Driver, quendrel::FourCarsScript>) {
            return *static_cast<Driver*>(quendrel::content::addParkingDriver(*runtime, LevelDriver::FourCarChecker, nullptr, cars));
        } else {
            Driver& driver = runtime->createObject("ParkingDriver").add<Driver>();
            for (quendrel::SceneObject* c : cars) c->add<quendrel::ParkingTriggerRelay>().driver = &driver;
            return driver;
        }
    }

    // A static trigger volume with the given tag, standing on the ground.
    quendrel::SceneObject& trigger(const std::string& tag, float x, float z, quendrel::Vec3 size) {
        return quendrel::content::tagTrigger(*runtime, tag, nullptr, {x, 0.f, z}, size);
    }
    // Car k's bay object, as the level builder makes it: a ParkingSpot of car k
    // at kBayX[k], kBayZ, with nothing under it yet.
    quendrel::SceneObject& bayObject(int k) {
        using namespace quendrel;
        if (bays_[k]) return *bays_[k];
        SceneObject& root = runtime->createObject("Bay" + std::to_string(k));
        bays_[k] = &root;
        root.setPosition({kBayX[k], 0.f, kBayZ});
        ParkingSpot& spot = root.add<ParkingSpot>();
        spot.car = car(k);
        spot.geometry = BayGeometry::sized(kBayWidth, kBayLength);
        return root;
    }
    // Bays "col1" .. "col3" of the sequencer.
    void sequencerBays() { driverBays(quendrel::content::LevelDriver::Sequencer, 3); }
    // Marker pairs "COL1"/"COL2" (bay 0) .. of the bay checkers, front then back.
    void markerPairs(int bays) { driverBays(quendrel::content::LevelDriver::FourCarChecker, bays); }
    void driverBays(quendrel::content::LevelDriver driver, int bays) {
        quendrel::content::BayLayout layout;
        layout.width = kBayWidth;
        layout.length = kBayLength;
        for (int k = 0; k < bays; ++k) quendrel::content::buildDriverBay(*runtime, driver, bayObject(k), k, layout);
    }
    // A report of the tag to hand to a driver: a trigger far from every car, in
    // the bay of the car the tag is for ("COL1" car 0's, "col2" car 1's), so the
    // driver measures the car in play against that bay.
    quendrel::Collider& report(const std::string& tag) {
        int owner = -1;
        if (tag.size() == 4 && tag.rfind("COL", 0) == 0) owner = (tag[3] - '1') / 2;
        if (tag.size() == 4 && tag.rfind("col", 0) == 0) owner = tag[3] - '1';
        quendrel::SceneObject* parent = owner >= 0 && owner < carCount() ? &bayObject(owner) : nullptr;
        const float x = 100.f + 10.f * static_cast<float>(reports_++);
        return *quendrel::content::tagTrigger(*runtime, tag, parent, {x, 0.f, 100.f}, kReportSize)
                    .get<quendrel::BoxCollider>();
    }

    // Moves car k at once, standing still (or at the given velocity).
    void putCar(int k, float x, float z, quendrel::Vec3 velocity = quendrel::Vec3{0.f}) {
        quendrel::SceneObject& c = *car(k);
        c.setPosition({x, quendrel::content::kCarOriginHeight, z});
        c.setRotation(quendrel::Quat{1.f, 0.f, 0.f, 0.f});
        auto* body = c.get<quendrel::RigidBody>();
        body->setVelocity(velocity);
        body->setAngularVelocity(quendrel::Vec3{0.f});
    }
    void putCarInBay(int k, float dx = 0.f, float dz = 0.f) { putCar(k, kBayX[k] + dx, kBayZ + dz); }
    void putCarAway(int k) { putCar(k, -9.f + 6.f * static_cast<float>(k), -14.f); }

    double now() { return runtime->clock().gameTime(); }
    quendrel::CameraController& camera() {
        return *quendrel::GameManager::Instance(*runtime)->CameraController->get<quendrel::CameraController>();
    }
    bool inPlay(int k) { return hub().activeCarController.get() == car(k); }
    // Car k becomes the car in play, as its hand-over would make it: the hub's
    // car, and the only car whose controller is on. Not before the first frame,
    // in which the hub looks its first car up.
    void putInPlay(int k) {
        hub().activeCarController = car(k);
        for (int j = 0; j < carCount(); ++j) controller(j).setEnabled(j == k);
    }
    bool frozen(int k) {
        auto* body = car(k)->get<quendrel::RigidBody>();
        return body->constraints() == quendrel::RigidBody::FreezeAll && body->drag() == 10.f &&
               !controller(k).enabled();
    }
    quendrel::SceneObject* part(int k) { return quendrel::entry(quendrel::GameManager::Instance(*runtime)->Part, k); }
    quendrel::SceneObject* smoke(int k) { return quendrel::entry(quendrel::GameManager::Instance(*runtime)->SmokeCar, k); }
    quendrel::SceneObject* carPoint(int k) { return quendrel::entry(quendrel::GameManager::Instance(*runtime)->CarPoint, k); }

private:
    int reports_ = 0;
    quendrel::SceneObject* bays_[4] = {};
};
