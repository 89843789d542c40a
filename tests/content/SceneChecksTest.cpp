// A scene with broken links is named, object and field, before its first frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/SceneChecks.hpp"
#include "engine/core/Runtime.hpp"
#include "game/core/GameManager.hpp"
#include "game/hud/General.hpp"

using namespace quendrel;

namespace {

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
    cars.playerCar.push_back(&rt.createObject("Car0"));
    cars.Part.push_back(nullptr);
    content::checkCars(build, cars, "L1");
    EXPECT_TRUE(has(build.errors(), "object 'GameManager of L1' has no 'CameraController' set"));
    EXPECT_TRUE(has(build.errors(), "object 'GameManager of L1' has no 'Part[0]' set"));
    EXPECT_TRUE(has(build.errors(), "object 'GameManager of L1' lists 0 CarPoint for 1 cars"));
    EXPECT_TRUE(has(build.errors(), "object 'Car0' has no 'CarController' set"));
}

}  // namespace
