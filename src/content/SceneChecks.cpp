#include "content/SceneChecks.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"
#include "game/core/GameManager.hpp"
#include "game/hud/General.hpp"
#include "game/parking/ParkingManager.hpp"
#include "game/vehicle/CameraController.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel::content {

void checkHub(SceneBuild& build, const General& hub) {
    const std::string n = hub.object().name();
    build.require(n, "scoreText", hub.scoreText);
    build.require(n, "mainControls", hub.mainControls);
    build.require(n, "pausePanel", hub.pausePanel);
    build.require(n, "beforeGameOverPanel", hub.beforeGameOverPanel);
    build.require(n, "gameoverPanel", hub.gameoverPanel);
    build.require(n, "completePanel", hub.completePanel);
    build.require(n, "tutorialPanel", hub.tutorialPanel);
    build.require(n, "leftButton", hub.leftButton);
    build.require(n, "rightButton", hub.rightButton);
    build.require(n, "tiltControlsButton", hub.tiltControlsButton);
    build.require(n, "buttonControlsButton", hub.buttonControlsButton);
    build.require(n, "crashedImage", hub.crashedImage);
    build.require(n, "successImage", hub.successImage);
    build.require(n, "carParkedImage", hub.carParkedImage);
    build.require(n, "leftButtonPosition", hub.leftButtonPosition);
    build.require(n, "brakeButtonPosition", hub.brakeButtonPosition);
    build.require(n, "starsFG", hub.starsFG);
    build.require(n, "parkingOneSprite", hub.parkingOneSprite);
    build.require(n, "parkingTwoSprite", hub.parkingTwoSprite);
    build.require(n, "parkingThreeSprite", hub.parkingThreeSprite);
    build.require(n, "parkingOneBar", hub.parkingOneBar);
    build.require(n, "parkingTwoBar", hub.parkingTwoBar);
    build.require(n, "parkingThreeBar", hub.parkingThreeBar);
}

namespace {

void checkCar(SceneBuild& build, const SceneObject& car) {
    const std::string n = car.name();
    const CarController* c = car.get<CarController>();
    if (!c) {
        build.missing(n, "CarController");
        return;
    }
    if (!c->crashClip) build.missing(n, "crashClip");
    build.require(n, "engineSound", c->engineSound);
    build.require(n, "crashSound", c->crashSound);
    build.require(n, "reverseBeep", c->reverseBeep);
    build.require(n, "thisrb", c->thisrb);
    build.require(n, "flParent", c->flParent);
    build.require(n, "frParent", c->frParent);
    build.require(n, "wheelFrontLeft", c->wheelFrontLeft);
    build.require(n, "wheelFrontRight", c->wheelFrontRight);
    build.require(n, "wheelRearLeft", c->wheelRearLeft);
    build.require(n, "WheelRearRight", c->WheelRearRight);
    build.require(n, "frontLeftWheel", c->frontLeftWheel);
    build.require(n, "frontRightWheel", c->frontRightWheel);
    build.require(n, "rearLeftWheel", c->rearLeftWheel);
    build.require(n, "rearRightWheel", c->rearRightWheel);
    build.require(n, "brakeLight01", c->brakeLight01);
    build.require(n, "brakeLight02", c->brakeLight02);
    build.require(n, "revereLight01", c->revereLight01);
    build.require(n, "reverseLight02", c->reverseLight02);
    const ParkingManager* p = car.get<ParkingManager>();
    if (!p) {
        build.missing(n, "ParkingManager");
        return;
    }
    build.require(n, "parkingfillamount", p->parkingfillamount);
    if (p->parkingfillamount && !p->parkingfillamount->object().parent()) build.missing(n, "parkingfillamount's frame");
    build.require(n, "CarParkedImage", p->CarParkedImage);
}

}  // namespace

void checkCars(SceneBuild& build, const GameManager& cars, const std::string& levelName) {
    const std::string n = "GameManager of " + levelName;
    const SceneObject* rig = cars.CameraController.get();
    if (!rig) {
        build.missing(n, "CameraController");
    } else if (!rig->get<CameraController>()) {
        build.missing(rig->name(), "CameraController component");
    }
    const std::size_t count = cars.playerCar.size();
    const std::pair<const char*, const std::vector<Ref<SceneObject>>*> arrays[] = {
        {"Part", &cars.Part},     {"CarPoint", &cars.CarPoint}, {"SmokeCar", &cars.SmokeCar},
        {"Sounds", &cars.Sounds}, {"Lights", &cars.Lights},
    };
    for (auto [field, list] : arrays) {
        if (list->size() != count)
            build.error("object '" + n + "' lists " + std::to_string(list->size()) + " " + field + " for " +
                        std::to_string(count) + " cars");
        for (std::size_t i = 0; i < list->size(); ++i)
            build.require(n, std::string(field) + "[" + std::to_string(i) + "]", (*list)[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const SceneObject* car = cars.playerCar[i].get();
        if (!car) {
            build.missing(n, "playerCar[" + std::to_string(i) + "]");
            continue;
        }
        checkCar(build, *car);
    }
}

}  // namespace quendrel::content
