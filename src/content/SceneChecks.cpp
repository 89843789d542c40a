/*
 * Checks a built gameplay scene and reports what is absent or inconsistent through the SceneBuild
 * it is given. checkHub and checkCars follow component links, and checkCars runs checkCar on each
 * car the registry lists. checkLevelDriver compares a level's object group with its layout in
 * steps: car count and driver choice, then tags, then the driver object and the cars' relays. The
 * checks keep no state of their own and mostly carry on after a report, so one run can name
 * several problems. They return early where the next test would need the thing just found absent.
 */
#include "content/SceneChecks.hpp"

#include <map>
#include <string>
#include <vector>

#include "content/ParkingDrivers.hpp"

#include "engine/core/SceneObject.hpp"
#include "game/core/GameManager.hpp"
#include "game/hud/General.hpp"
#include "game/parking/FourCarsScript.hpp"
#include "game/parking/ParkingManager.hpp"
#include "game/parking/ParkingTriggerRelay.hpp"
#include "game/parking/ThreeCars.hpp"
#include "game/parking/ThreeCarsScript.hpp"
#include "game/vehicle/CameraController.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel::content {

// Each label repeats the field's own spelling and each report carries the object's name, so a
// message leads straight to the link to set. Nothing lists the fields by itself: a link added to
// General that the scene relies on needs its own line here.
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

// bayDetector decides what a ParkingManager on the car means: required, with its own links, when
// true, and an error when false. The CarController links are checked in both cases.
void checkCar(SceneBuild& build, const SceneObject& car, bool bayDetector) {
    const std::string n = car.name();
    const CarController* c = car.get<CarController>();
    // Without the controller there are no links to read, so this one report stands for them all
    // and the ParkingManager is not looked at either.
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
    // Cars of a multi-car level report through a ParkingTriggerRelay instead, which
    // checkLevelDriver tests.
    if (!bayDetector) {
        if (p) build.error("object '" + n + "' carries a ParkingManager, but its level is run by a multi-car driver");
        return;
    }
    if (!p) {
        build.missing(n, "ParkingManager");
        return;
    }
    build.require(n, "parkingfillamount", p->parkingfillamount);
    // The fill image needs a parent object as its frame. The null test comes first because an
    // unset image, already named by the line above, has no object to ask.
    if (p->parkingfillamount && !p->parkingfillamount->object().parent()) build.missing(n, "parkingfillamount's frame");
    build.require(n, "CarParkedImage", p->CarParkedImage);
}

}  // namespace

void checkCars(SceneBuild& build, const GameManager& cars, const std::string& levelName, bool bayDetectors) {
    const std::string n = "GameManager of " + levelName;
    // A rig that is set but lacks the component is reported under the rig's own name, since the
    // link itself is there. Neither case stops the checks of the cars.
    const SceneObject* rig = cars.CameraController.get();
    if (!rig) {
        build.missing(n, "CameraController");
    } else if (!rig->get<CameraController>()) {
        build.missing(rig->name(), "CameraController component");
    }
    // playerCar sets the length the other five lists are held to. With three cars and two entries
    // in Lights, the report reads "lists 2 Lights for 3 cars".
    const std::size_t count = cars.playerCar.size();
    const std::pair<const char*, const std::vector<Ref<SceneObject>>*> arrays[] = {
        {"Part", &cars.Part},     {"CarPoint", &cars.CarPoint}, {"SmokeCar", &cars.SmokeCar},
        {"Sounds", &cars.Sounds}, {"Lights", &cars.Lights},
    };
    for (auto [field, list] : arrays) {
        if (list->size() != count)
            build.error("object '" + n + "' lists " + std::to_string(list->size()) + " " + field + " for " +
                        std::to_string(count) + " cars");
        // Runs to the list's own length rather than count, so a short list is not read past its
        // end and surplus entries are checked too. Labels come out as "Part[0]", "Part[1]".
        for (std::size_t i = 0; i < list->size(); ++i)
            build.require(n, std::string(field) + "[" + std::to_string(i) + "]", (*list)[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const SceneObject* car = cars.playerCar[i].get();
        // An empty slot is named by its index and skipped; the cars after it are still checked.
        if (!car) {
            build.missing(n, "playerCar[" + std::to_string(i) + "]");
            continue;
        }
        checkCar(build, *car, bayDetectors);
    }
}

namespace {

// Walks depth first from o itself, so the group's root is tallied and listed along with its
// descendants. The list holds plain pointers, valid for as long as those objects stand.
void collect(const SceneObject& o, std::map<std::string, int>& tags, std::vector<const SceneObject*>& all) {
    ++tags[o.tag()];
    all.push_back(&o);
    for (const SceneObject* c : o.children()) collect(*c, tags, all);
}

std::string plural(int n, const std::string& what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

}  // namespace

void checkLevelDriver(SceneBuild& build, const SceneObject& group, const LevelLayout& layout,
                      const std::string& fileName) {
    const std::string file = "Level file '" + fileName + "': ";
    const std::string driver = driverName(layout.driver);
    // Levels up to 2 need three cars, later ones four. A level 3 file with three cars gives "cars
    // lists 3 cars, but level 3 has 4."
    const std::size_t needed = layout.level > 2 ? 4 : 3;
    if (layout.cars.size() != needed)
        build.error(file + "cars lists " + plural(static_cast<int>(layout.cars.size()), "car") + ", but level " +
                    std::to_string(layout.level) + " has " + std::to_string(needed) + ".");
    // An empty string means the driver suits the layout. The message goes out without the file
    // prefix, as driverMismatch is given the file name itself.
    if (const std::string mismatch = driverMismatch(layout, fileName); !mismatch.empty()) build.error(mismatch);

    std::map<std::string, int> tags;
    std::vector<const SceneObject*> all;
    collect(group, tags, all);
    // Looks for the tag before indexing, because operator[] on the map would insert an entry for
    // each absent tag asked about.
    const auto count = [&](const std::string& tag) { return tags.count(tag) ? tags[tag] : 0; };

    // Exactly one of each tag the driver listens for, and none of the others'
    // (a stray "COL7" in a three-car level is a fault of its data too).
    std::vector<std::string> wanted, unwanted;
    // The layout's own number of cars, not needed, bounds the relay loop at the end. A list one
    // car short is thus reported once above and not again as a missing relay.
    const int cars = static_cast<int>(layout.cars.size());
    switch (layout.driver) {
        case LevelDriver::Bays:
            for (int n = 1; n <= 8; ++n) unwanted.push_back("COL" + std::to_string(n));
            unwanted.push_back("col3");
            break;
        case LevelDriver::Sequencer:
            for (int k = 0; k < 3; ++k) wanted.push_back(sequencerTag(k));
            for (int n = 1; n <= 8; ++n) unwanted.push_back("COL" + std::to_string(n));
            break;
        case LevelDriver::ThreeCarChecker:
        case LevelDriver::FourCarChecker: {
            const int pairs = layout.driver == LevelDriver::ThreeCarChecker ? 3 : 4;
            // Goes over all four pairs whichever checker runs. ThreeCarChecker wants the six tags
            // of pairs 0 to 2 and rejects the two of pair 3, while FourCarChecker wants all eight.
            for (int k = 0; k < 4; ++k)
                for (bool front : {true, false}) (k < pairs ? wanted : unwanted).push_back(markerTag(k, front));
            for (int k = 0; k < 3; ++k) unwanted.push_back(sequencerTag(k));
            break;
        }
    }
    // The tally takes in the whole group, root and cars included, so an object outside the bays
    // that carries the tag is counted too.
    for (const std::string& tag : wanted)
        if (count(tag) != 1)
            build.error(file + "bays give " + plural(count(tag), "volume") + " tagged \"" + tag + "\"; the " + driver +
                        " driver needs exactly one.");
    for (const std::string& tag : unwanted)
        if (count(tag) != 0)
            build.error(file + "bays give " + plural(count(tag), "volume") + " tagged \"" + tag + "\", which the " +
                        driver + " driver does not listen for.");

    // The driver object, and every car reporting to it.
    const Component* component = nullptr;
    // An object counts once at most, whatever number of driver components it has. component keeps
    // the last one found and is used further down just when the count is exactly one.
    int drivers = 0;
    for (const SceneObject* o : all) {
        const Component* c = nullptr;
        if (!c) c = o->get<ThreeCars>();
        if (!c) c = o->get<ThreeCarsScript>();
        if (!c) c = o->get<FourCarsScript>();
        if (c) {
            ++drivers;
            component = c;
        }
    }
    const bool multi = layout.driver != LevelDriver::Bays;
    if (drivers != (multi ? 1 : 0)) {
        build.error(file + "driver is \"" + driver + "\", but its level group holds " + plural(drivers, "driver object") +
                    (multi ? " instead of one." : "."));
        // With no driver or several, there is no single component to hold the cars against.
        return;
    }
    if (!multi) return;
    const bool fits = (layout.driver == LevelDriver::Sequencer && dynamic_cast<const ThreeCars*>(component)) ||
                      (layout.driver == LevelDriver::ThreeCarChecker && dynamic_cast<const ThreeCarsScript*>(component)) ||
                      (layout.driver == LevelDriver::FourCarChecker && dynamic_cast<const FourCarsScript*>(component));
    if (!fits) build.error(file + "driver is \"" + driver + "\", but the level's driver object is another driver.");
    // Cars are looked up as Car0, Car1 and so on, so the builder must name them in the order of
    // the layout's list. The loop also runs after a driver of the wrong kind, as the relays can
    // still be compared with it.
    for (int k = 0; k < cars; ++k) {
        const std::string carName = "Car" + std::to_string(k);
        const SceneObject* car = group.findChild(carName);
        const ParkingTriggerRelay* relay = car ? car->get<ParkingTriggerRelay>() : nullptr;
        // A car not found, a car without a relay and a relay linked to something else all end in
        // the same report.
        if (!relay || relay->driver.get() != component)
            build.error(file + "cars[" + std::to_string(k) + "] does not report its trigger contacts to the " + driver +
                        " driver.");
    }
}

}  // namespace quendrel::content
