// The HUD's control-mode switch: it names the mode the car is driven with now,
// from the first start on, and a tap moves to the next mode, which the level
// then drives with and the settings store.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/Text.hpp"
#include "game/hud/General.hpp"
#include "game/vehicle/CarController.hpp"
#include "support/MenuWorld.hpp"

using namespace quendrel;

namespace {

using Type = CarController::ControllerType;

struct ModeCase {
    const char* name;
    std::optional<int> stored;  // "Controller" before the level; none: a first start
    const char* words;          // on the one switch in sight
    Type driven;
    bool arrows, wheel;
    int afterTap;  // "Controller" once the switch is tapped
};

class ControlModeSwitchTest : public ::testing::TestWithParam<ModeCase> {};

// The mode switch in sight; null when none or more than one shows.
SceneObject* switchInSight(MenuWorld& w) {
    SceneObject* found = nullptr;
    for (const Ref<SceneObject>* s :
         {&w.hub().tiltControlsButton, &w.hub().buttonControlsButton, &w.hub().wheelControlsButton}) {
        if (!GameWorld::shown(*s)) continue;
        if (found) return nullptr;
        found = s->get();
    }
    return found;
}

TEST_P(ControlModeSwitchTest, NamesTheModeInUseAndATapMovesOn) {
    const ModeCase& c = GetParam();
    MenuWorld world;
    if (c.stored) world.store().setInt("Controller", *c.stored);
    world.loadLevel(1);
    world.frames(2);
    SceneObject* shownSwitch = switchInSight(world);
    ASSERT_NE(shownSwitch, nullptr) << "exactly one mode switch shows";
    const Text* label = shownSwitch->get<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, std::string("Controls\n") + c.words);
    EXPECT_EQ(world.controller(0).thisController, c.driven);
    EXPECT_EQ(GameWorld::shown(world.hub().leftButton), c.arrows);
    EXPECT_EQ(GameWorld::shown(world.hub().rightButton), c.arrows);
    EXPECT_EQ(GameWorld::shown(world.hub().steeringWheel), c.wheel);

    ASSERT_TRUE(world.tap(shownSwitch->name()));
    EXPECT_EQ(world.store().getInt("Controller"), c.afterTap);
    SceneObject* next = switchInSight(world);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, shownSwitch) << "the switch now names the new mode";
}

INSTANTIATE_TEST_SUITE_P(Hud, ControlModeSwitchTest,
                         ::testing::Values(ModeCase{"firstStartDrivesWithButtons", std::nullopt, "Buttons",
                                                    Type::buttons, true, false, 2},
                                           ModeCase{"buttons", 1, "Buttons", Type::buttons, true, false, 2},
                                           ModeCase{"tilt", 2, "Tilt", Type::tilt, false, false, 1},
                                           ModeCase{"wheel", 3, "Wheel", Type::steering, false, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
