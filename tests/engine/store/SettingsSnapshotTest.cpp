// The settings text made from a kept snapshot: it reads back as the values it
// was made from, whatever the keys and texts hold, and a snapshot used again
// for fewer or other values says only what it was last given.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/store/SettingsFile.hpp"
#include "engine/store/SettingsSnapshot.hpp"

using namespace quendrel;

namespace {

SettingsValues readBack(const std::string& text) {
    SettingsFileContents contents = parseSettingsText(text);
    EXPECT_EQ(contents.outcome, SettingsFileOutcome::Loaded) << text;
    EXPECT_TRUE(contents.droppedValues.empty()) << text;
    return contents.values;
}

TEST(SettingsSnapshot, TheTextReadsBackAsTheValuesWhateverTheyHold) {
    const SettingsValues cases[] = {
        {},
        {{"TotalCoins", 1667}},
        {{"Big", INT32_MIN}, {"Top", INT32_MAX}, {"Zero", 0}},
        {{"SOUND", std::string("On")}, {"Empty", std::string()}},
        {{"Quote \"and\" back\\slash", std::string("a\"b\\c")}},
        {{"Controls\x01\x1f", std::string("tab\tline\nfeed\fback\bcr\r")}, {"Del", std::string("\x7f")}},
        {{"Grüße ü", std::string("日本語 ✓ 🚗")}},
        {{"LEVEL02", 1}, {"LEVEL01", 1}, {"Level", std::string("10")}, {"A", 3}, {"a", std::string("x")}},
    };
    for (const SettingsValues& values : cases) {
        SettingsSnapshot snapshot;
        snapshot.copyFrom(values);
        std::string text;
        snapshot.writeText(text);
        EXPECT_EQ(readBack(text), values) << text;
    }
}

TEST(SettingsSnapshot, TheFileLooksAsItAlwaysHasWithKeysInByteOrder) {
    SettingsSnapshot snapshot;
    snapshot.copyFrom({{"b", std::string("x\"y")}, {"B", 2}, {"a", -5}});
    std::string text;
    snapshot.writeText(text);
    EXPECT_EQ(text,
              "{\n \"quendrel-settings\": 1,\n \"values\": {\n  \"B\": 2,\n  \"a\": -5,\n  \"b\": \"x\\\"y\"\n }\n}\n");
    snapshot.copyFrom({});
    snapshot.writeText(text);
    EXPECT_EQ(text, "{\n \"quendrel-settings\": 1,\n \"values\": {}\n}\n");
}

TEST(SettingsSnapshot, UsedAgainItHoldsOnlyTheLatestValues) {
    SettingsSnapshot snapshot;
    std::string text = "left over from before";
    const SettingsValues steps[] = {
        {{"One", 1}, {"Two", std::string("a long text that does not fit in a short string")}, {"Three", 3}},
        {{"Two", 2}},                                   // fewer: the others are gone
        {{"Two", std::string("now a text")}, {"Four", 4}},  // a number turned text, a new key
        {{"Two", 7}},                                   // a text turned number
        {},
    };
    for (const SettingsValues& values : steps) {
        snapshot.copyFrom(values);
        EXPECT_EQ(snapshot.size(), values.size());
        snapshot.writeText(text);
        EXPECT_EQ(readBack(text), values) << text;
    }
}

}  // namespace
