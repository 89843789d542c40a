// The settings' graphics button names the look in use and a tap stores the other.
#include <gtest/gtest.h>

#include "engine/ui/Text.hpp"
#include "engine/view/GraphicsLevel.hpp"
#include "support/MenuWorld.hpp"

using namespace quendrel;

TEST(GraphicsChoiceTest, TheButtonNamesTheLookAndATapStoresTheOther) {
    MenuWorld world;
    world.openMenu();
    ASSERT_TRUE(world.tap("SettingsButton"));
    Text& words = *world.runtime->findByName("GraphicsButton")->get<Text>();
    EXPECT_EQ(words.text, "Graphics: High") << "nothing stored: the default look";
    EXPECT_FALSE(world.store().hasKey(GraphicsLevel::kKey));

    ASSERT_TRUE(world.tap("GraphicsButton"));
    EXPECT_EQ(world.store().getInt(GraphicsLevel::kKey), GraphicsLevel::kLow);
    EXPECT_EQ(words.text, "Graphics: Low\nedges at next start");
    ASSERT_TRUE(world.tap("GraphicsButton"));
    EXPECT_EQ(world.store().getInt(GraphicsLevel::kKey), GraphicsLevel::kHigh);
    EXPECT_EQ(words.text, "Graphics: High");

    // A run fixed by the launch option says the choice waits for the next start.
    GraphicsLevel::of(*world.runtime).setLaunchChoice(true);
    ASSERT_TRUE(world.tap("GraphicsButton"));
    EXPECT_EQ(words.text, "Graphics: Low\nfrom the next start");
    EXPECT_TRUE(GraphicsLevel::of(*world.runtime).high(world.store()));
}
