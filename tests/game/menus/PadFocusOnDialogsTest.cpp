// The dialogs and panels over the main screen with a gamepad alone: the D-pad
// walks only the buttons of the topmost one (the focus ring never goes behind
// it), A presses, and B closes it, back to what was under it.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "support/MenuWorld.hpp"

using namespace quendrel;

namespace {

class PadFocusOnDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.openMenu();
        world.services().overlays().press(OverlayKind::SignInPrompt, "cancel");  // B would close it first
    }

    void press(Key key) {
        world.input().keyDown(key);
        world.frames(1);
        world.input().keyUp(key);
        world.frames(1);
    }
    // The focused button, which the screen draws with a ring; null when none.
    Button* focused() {
        std::vector<Button*> buttons;
        world.runtime->collectComponents(buttons);
        Button* found = nullptr;
        for (Button* b : buttons) {
            if (!b->focused()) continue;
            EXPECT_EQ(found, nullptr) << "one focus at a time";
            found = b;
        }
        return found;
    }
    std::string focusedName() {
        Button* b = focused();
        return b ? b->object().name() : "";
    }
    static bool inside(const SceneObject& o, const std::string& group) {
        for (const SceneObject* p = &o; p; p = p->parent())
            if (p->name() == group) return true;
        return false;
    }
    // Walks down the D-pad until the focus comes round again; every button it
    // met, each one shown, pressable and inside `group`.
    std::set<std::string> walk(const std::string& group) {
        std::set<std::string> met;
        press(Key::DownArrow);  // shows the focus (or moves it on)
        for (int i = 0; i < 40; ++i) {
            Button* b = focused();
            if (!b) {
                ADD_FAILURE() << "the D-pad shows no focus on " << group;
                break;
            }
            EXPECT_TRUE(b->isActiveAndEnabled() && b->interactable) << b->object().name();
            EXPECT_TRUE(inside(b->object(), group)) << b->object().name() << " is not on " << group;
            if (!met.insert(b->object().name()).second) break;
            press(Key::DownArrow);
        }
        return met;
    }
    // Walks to the named button with the D-pad and presses A.
    void choose(const std::string& name) {
        for (int i = 0; i < 40 && focusedName() != name; ++i) press(Key::DownArrow);
        ASSERT_EQ(focusedName(), name) << "the D-pad reaches " << name;
        press(Key::Confirm);
    }
    bool shown(const std::string& name) {
        SceneObject* o = world.runtime->findByName(name);
        return o && o->activeInHierarchy();
    }

    MenuWorld world;
};

TEST_F(PadFocusOnDialogsTest, TheQuitQuestionIsWalkedOnItsOwnAndBClosesIt) {
    press(Key::Back);
    ASSERT_TRUE(shown("QuitGameMenu"));
    EXPECT_EQ(walk("QuitGameMenu"), (std::set<std::string>{"QuitGameMenuYes", "QuitGameMenuNo"}));
    press(Key::Back);
    EXPECT_FALSE(shown("QuitGameMenu")) << "B closes the question";
    EXPECT_TRUE(shown("MainMenu"));
    walk("MainMenu");
}

struct DialogCase {
    const char* name;
    std::vector<const char*> opening;  // buttons chosen with the pad, in order, from the main screen
    const char* group;                 // what shows then
    std::set<std::string> buttons;     // what the D-pad walks there; empty: any of the group's
    const char* under;                 // what B brings back
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class PadFocusOnEachDialog : public PadFocusOnDialogsTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(PadFocusOnEachDialog, ThePadOpensItWalksOnlyItsButtonsAndBGoesBack) {
    const DialogCase& c = GetParam();
    for (const char* button : c.opening) choose(button);
    ASSERT_TRUE(shown(c.group)) << c.group << " opened by the pad";
    const std::set<std::string> met = walk(c.group);
    if (!c.buttons.empty()) EXPECT_EQ(met, c.buttons);
    else EXPECT_GE(met.size(), 2u);
    press(Key::Back);
    EXPECT_FALSE(shown(c.group)) << "B closes " << c.group;
    EXPECT_TRUE(shown(c.under));
    // The walk goes on on what is under it.
    walk(c.under);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, PadFocusOnEachDialog,
    ::testing::Values(
        DialogCase{"Privacy", {"PrivacyPolicyButton"}, "PrivacyPolicy", {"ReadPolicy", "ClosePolicy"}, "MainMenu"},
        DialogCase{"RateUs", {"RateUsButton"}, "RateUsPanel", {"RateUsPanelYes", "RateUsPanelNo"}, "MainMenu"},
        DialogCase{"MoreGames", {"MoreGamesButton"}, "MoreGamesPanel", {"MoreGamesPanelYes", "MoreGamesPanelNo"}, "MainMenu"},
        DialogCase{"Settings", {"SettingsButton"}, "Settings", {}, "MainMenu"},
        DialogCase{"LevelSelection", {"PlayButton"}, "LevelSelection", {}, "MainMenu"}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
