// A scene with broken links is named, object and field, before its first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "content/LevelBuilder.hpp"
#include "content/ParkingDrivers.hpp"
#include "game/parking/ParkingTriggerRelay.hpp"

#include "content/SceneChecks.hpp"
#include "engine/core/Runtime.hpp"
#include "game/core/GameManager.hpp"
#include "game/hud/General.hpp"

using namespace quendrel;

namespace {

// Runs the content checks on scenes and level groups that are broken on purpose, and looks for the
// exact message each fault must give. The checks collect their messages in a SceneBuild instead of
// stopping at the first, so one call can be searched for several faults. The first test checks
// bare objects with hardly any links. The second builds real level groups, spoils the data before
// the build or the group after it, and keeps only the messages about the level file.
bool has(const std::vector<std::string>& errors, const std::string& e) {
    return std::find(errors.begin(), errors.end(), e) != errors.end();
}

TEST(SceneChecksTest, MissingLinksAreNamedWithTheirObjectAndField) {
    Runtime rt;
    SceneBuild build(rt, "gameplay");
    General& hub = rt.createObject("General").add<General>();
    content::checkHub(build, hub);
    EXPECT_TRUE(has(build.errors(), "object 'General' has no 'starsFG' set"));
    EXPECT_TRUE(has(build.errors(), "object 'General' has no 'parkingThreeBar' set"));

    GameManager& cars = rt.createObject("GameManager").add<GameManager>();
    // One car against an empty CarPoint list gives the length fault, and the null entry in Part
    // gives a fault that names its index.
    cars.playerCar.push_back(&rt.createObject("Car0"));
    cars.Part.push_back(nullptr);
    content::checkCars(build, cars, "L1");
    EXPECT_TRUE(has(build.errors(), "object 'GameManager of L1' has no 'CameraController' set"));
    EXPECT_TRUE(has(build.errors(), "object 'GameManager of L1' has no 'Part[0]' set"));
    EXPECT_TRUE(has(build.errors(), "object 'GameManager of L1' lists 0 CarPoint for 1 cars"));
    // A fault of the car itself is reported under the car's own object name, not under the
    // manager's.
    EXPECT_TRUE(has(build.errors(), "object 'Car0' has no 'CarController' set"));
}

}  // namespace

// A level's group against its driver: each shipped level's group passes, and a
// group whose data was changed to no longer fit its driver is named by file and
// field before the first frame.
namespace {

struct DriverCase {
    const char* name;
    int level;
    // Runs on the loaded layout before the group is built, so the fault is in the data. The tamper
    // function below runs on the finished group instead. Either may be empty and is tested before
    // it is called.
    std::function<void(content::LevelLayout&)> edit;
    std::function<void(Runtime&, SceneObject& group)> tamper;
    std::string error;  // empty: no fault
};

TEST(SceneChecksTest, ALevelWhoseDataDoesNotFitItsDriverIsNamed) {
    const std::string file = "Level file 'level.json': ";
    // Volume counts include what the level already has: COL3 exists once in level 4, so one more
    // makes the 2 in the message.
    const DriverCase cases[] = {
        {"the sequencer level as shipped", 1, {}, {}, ""},
        {"the three-car checker level as shipped", 2, {}, {}, ""},
        {"a four-car checker level as shipped", 4, {}, {}, ""},
        {"a bays level as shipped", 3, {}, {}, ""},
        {"a fourth car in a three-car level", 2,
         [](content::LevelLayout& l) { l.cars.push_back(l.cars.back()); }, {},
         file + "cars lists 4 cars, but level 2 has 3."},
        {"the four-car checker with three bays", 4, [](content::LevelLayout& l) { l.bays.pop_back(); }, {},
         file + "bays lists 3 bays, but the fourCarChecker driver needs 4: one marker pair for each car."},
        {"the sequencer named for a four-car level", 3,
         [](content::LevelLayout& l) { l.driver = content::LevelDriver::Sequencer; }, {},
         file + "cars lists 4 cars, but the sequencer driver parks 3."},
        {"a stray marker in a three-car level", 2, {},
         [](Runtime& rt, SceneObject& group) { content::tagTrigger(rt, "COL7", &group, Vec3{0.f}, Vec3{1.f}); },
         file + "bays give 1 volume tagged \"COL7\", which the threeCarChecker driver does not listen for."},
        {"a marker pair given twice", 4, {},
         [](Runtime& rt, SceneObject& group) { content::tagTrigger(rt, "COL3", &group, Vec3{0.f}, Vec3{1.f}); },
         file + "bays give 2 volumes tagged \"COL3\"; the fourCarChecker driver needs exactly one."},
        {"a car that reports to no driver", 1, {},
         [](Runtime&, SceneObject& group) { group.findChild("Car2")->get<ParkingTriggerRelay>()->driver = nullptr; },
         file + "cars[2] does not report its trigger contacts to the sequencer driver."},
    };
    for (const DriverCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto layout = content::loadLevelLayout(content::levelFile(c.level), error);
        ASSERT_TRUE(layout) << error;
        // The messages quote this name, so a fixed one makes them match the expected text whatever
        // path the level was loaded from.
        layout->fileName = "level.json";
        if (c.edit) c.edit(*layout);
        // A new runtime for each case keeps the tagged volumes of one case out of the next.
        Runtime rt;
        SceneBuild build(rt, "gameplay");
        SceneObject& group = content::buildLevelGroup(build, *layout, {});
        // The tampering comes after the build, so the group is checked again with an error list of
        // its own. Both lists are searched below.
        SceneBuild recheck(rt, "gameplay");
        if (c.tamper) c.tamper(rt, group);
        content::checkLevelDriver(recheck, group, *layout, layout->fileName);
        std::vector<std::string> driverErrors;
        // rfind with position 0 matches only at the start of the text. Other messages, such as
        // those about links, do not count here.
        for (const std::vector<std::string>* list : {&build.errors(), &recheck.errors()})
            for (const std::string& e : *list)
                if (e.rfind("Level file", 0) == 0) driverErrors.push_back(e);
        if (c.error.empty()) {
            // The text after << is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(driverErrors.empty()) << driverErrors.front();
        } else {
            EXPECT_TRUE(has(driverErrors, c.error)) << (driverErrors.empty() ? "no error" : driverErrors.front());
        }
    }
}

}  // namespace
