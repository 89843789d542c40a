// The stored choice of driving assists: what a level shows for each stored
// value, and what the settings buttons store.
#include <gtest/gtest.h>

#include "engine/store/SettingsStore.hpp"
#include "game/assists/AssistChoices.hpp"

using namespace quendrel;

namespace {

// Each row gives the expected result for levels 1 to 10, so level n is read at index n - 1. With
// no stored value, levels 1 to 3 show the lines and 4 to 10 do not; a stored 7 counts as no choice
// rather than as on.
TEST(AssistChoicesTest, GuideLinesShowInTheFirstLevelsUntilThePlayerChooses) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool shownInLevel[10];
    } cases[] = {
        {"no choice yet", std::nullopt, {true, true, true, false, false, false, false, false, false, false}},
        {"switched on", 1, {true, true, true, true, true, true, true, true, true, true}},
        {"switched off", 0, {false, false, false, false, false, false, false, false, false, false}},
        {"a value the game never writes", 7, {true, true, true, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case keeps the key absent when the case has no stored value.
        SettingsStore store;
        if (c.stored) store.setInt("GuideLines", *c.stored);
        for (int level = 1; level <= 10; ++level)
            EXPECT_EQ(guideLinesShown(store, level), c.shownInLevel[level - 1]) << "level " << level;
        // Level 0 lies below the first levels and must not count as one of them; the switched-on
        // case, true at level 10, skips these checks.
        if (!c.shownInLevel[9]) {
            EXPECT_FALSE(guideLinesShown(store, 0)) << "no level stored";
            EXPECT_FALSE(guideLinesShown(store, 11));
        }
    }
}

TEST(AssistChoicesTest, TheGuideLinesButtonSwitchesWhatShowsNow) {
    SettingsStore store;
    EXPECT_EQ(storedGuideLines(store), GuideLinesChoice::FirstLevels);
    // Lines that show (by default) go off, then on, then off again.
    GuideLinesChoice next = nextGuideLinesChoice(storedGuideLines(store));
    EXPECT_EQ(next, GuideLinesChoice::Off);
    // The store call takes a bool, so a press leaves an explicit on or off, never the first-levels
    // default.
    storeGuideLines(store, next == GuideLinesChoice::On);
    EXPECT_EQ(store.getInt("GuideLines"), 0);
    // The key must exist: an absent one would bring the lines back in levels 1 to 3.
    EXPECT_TRUE(store.hasKey("GuideLines"));
    EXPECT_EQ(storedGuideLines(store), GuideLinesChoice::Off);
    storeGuideLines(store, nextGuideLinesChoice(storedGuideLines(store)) == GuideLinesChoice::On);
    EXPECT_EQ(store.getInt("GuideLines"), 1);
    // Level 9 is past the default range, so only the stored 1 can show the lines here.
    EXPECT_TRUE(guideLinesShown(store, 9));
    EXPECT_EQ(nextGuideLinesChoice(GuideLinesChoice::On), GuideLinesChoice::Off);
}

TEST(AssistChoicesTest, SensorsAreOnUntilSwitchedOff) {
    SettingsStore store;
    EXPECT_TRUE(sensorsOn(store));
    storeSensors(store, false);
    // Off has to be written as 0, because a store without the key reads as on.
    EXPECT_EQ(store.getInt("Sensors"), 0);
    EXPECT_FALSE(sensorsOn(store));
    storeSensors(store, true);
    EXPECT_EQ(store.getInt("Sensors"), 1);
    EXPECT_TRUE(sensorsOn(store));
    // The other keys are left alone.
    EXPECT_FALSE(store.hasKey("GuideLines"));
    EXPECT_FALSE(store.hasKey("Controller"));
}

}  // namespace
