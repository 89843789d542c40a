// The main screen and the settings panel: opening, sound, control mode, the
// back key and the quit dialog, links and sharing.
#include <gtest/gtest.h>

#include "engine/ui/UiTheme.hpp"

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AppServices.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/LocalAnalytics.hpp"
#include "game/menus/BackgroundChecker.hpp"
#include "support/MenuWorld.hpp"

using namespace quendrel;

namespace {

// The clock is stopped before the menu opens, so a time scale of 1 afterwards can only come from
// the opening itself. The event count is read once after the first opening and again after a
// second visit in the same world, which is what makes it a check per run and not per scene load.
TEST(MainScreenTest, OpeningResetsTheClockKeepsTheScreenAwakeAndSendsGameStartOncePerRun) {
    // The log history is static and outlives a single world. Without this call, a message logged
    // by an earlier test in the same process would fail the search below. It comes before the
    // world is built so that messages from its construction still count.
    Log::clearHistory();
    MenuWorld world;
    world.runtime->clock().setTimeScale(0.f);  // as a paused level leaves it
    world.openMenu();
    EXPECT_FALSE(Log::anyContaining("is misconfigured")) << "every link of the menu scene is set";
    EXPECT_EQ(world.runtime->clock().timeScale(), 1.f);
    EXPECT_EQ(world.runtime->app().sleepTimeout(), AppServices::kNeverSleep);
    EXPECT_FALSE(world.audioPaused());
    EXPECT_TRUE(GameWorld::shown(world.main().soundOn));
    EXPECT_FALSE(GameWorld::shown(world.main().soundOf));
    EXPECT_TRUE(GameWorld::shown(world.main().mainMenu));
    EXPECT_EQ(world.services().localAnalytics().count("game_start"), 1u);

    // Back to the menu later in the run: no second event.
    world.duringFrame([&] { world.levels().SelectLevel01(); });
    EXPECT_EQ(world.scene(), 2);
    EXPECT_FALSE(Log::anyContaining("is misconfigured")) << "nor of the loading screen";
    // Loading scene 0 directly leaves the loading screen without sitting through its countdown.
    // The runtime stays the same, so the analytics count covers both visits to the menu.
    world.runtime->loadScene(0);
    world.frames(5);
    EXPECT_EQ(world.scene(), 0);
    EXPECT_EQ(world.services().localAnalytics().count("game_start"), 1u);
}

// ---------------------------------------------------------------- sound

struct SoundCase {
    const char* name;
    // Names of scene objects handed to tap one after another. Each tap has to succeed, so a case
    // must open a panel before it names a button inside it.
    std::vector<const char*> taps;  // buttons, in order
    bool muted;                     // afterwards
};

class SoundTest : public ::testing::TestWithParam<SoundCase> {};

// Both screens keep one choice: each toggle writes "SOUND" and "Sound", the
// settings panel re-applies "Sound" every frame, and both toggles show the
// button for the other choice.
TEST_P(SoundTest, BothTogglesKeepOneChoiceInBothKeysAndTheAudioPause) {
    MenuWorld world;
    world.openMenu();
    for (const char* name : GetParam().taps) ASSERT_TRUE(world.tap(name)) << name;
    // A toggle that wrote only "SOUND" would look right straight after the tap. The settings panel
    // would then re-apply the old "Sound" value during these frames and undo the pause, so the
    // checks wait until that has had time to happen.
    world.frames(5);  // the settings panel's every-frame step has had its say
    const bool muted = GetParam().muted;
    EXPECT_EQ(world.audioPaused(), muted);
    EXPECT_EQ(world.store().getString("SOUND"), muted ? "Off" : "On");
    EXPECT_EQ(world.store().getInt("Sound"), muted ? 1 : 0);
    // The two screens name their buttons in opposite ways. On the main screen soundOn is visible
    // while sound plays, and tapping it mutes. In the settings, soundOn is the button that turns
    // sound back on. After "SoundOn" is tapped on the main screen, muted is true: main shows
    // soundOf and the settings show soundOn.
    EXPECT_EQ(world.main().soundOn->activeSelf(), !muted);
    EXPECT_EQ(world.main().soundOf->activeSelf(), muted);
    EXPECT_EQ(world.menu().soundOn->activeSelf(), muted) << "the settings' sound-on button shows while muted";
    EXPECT_EQ(world.menu().soundOf->activeSelf(), !muted);

    // The choice outlives the menu: a level and the next menu start with it.
    world.duringFrame([&] { world.levels().SelectLevel01(); });
    // The level is reached through the loading screen, which holds for about 5 s, so a limit of 8
    // s leaves room to spare. The result of the wait is not used; the assertion on the scene is
    // what catches a timeout.
    world.framesUntil([&] { return world.scene() == 1; }, GameWorld::framesFor(8.0));
    ASSERT_EQ(world.scene(), 1);
    world.frames(2);
    EXPECT_EQ(world.audioPaused(), muted) << "in the level";
    world.runtime->loadScene(0);
    world.frames(2);
    EXPECT_EQ(world.audioPaused(), muted) << "in the menu again";
    EXPECT_EQ(world.main().soundOf->activeSelf(), muted);
}

// The last two cases mute on one screen and unmute on the other, which works only if each toggle
// sees the choice made by its counterpart. In settingsMuteMainUnmute the taps go from "Sound" 0 to
// 1 and back to 0, with the settings closed before the main screen's button is tapped.
INSTANTIATE_TEST_SUITE_P(
    Toggles, SoundTest,
    ::testing::Values(
        SoundCase{"mainScreenMute", {"SoundOn"}, true},
        SoundCase{"mainScreenMuteAndUnmute", {"SoundOn", "SoundOff"}, false},
        SoundCase{"settingsMute", {"SettingsButton", "SettingsSoundOff", "CloseSettings"}, true},
        SoundCase{"settingsMuteMainUnmute", {"SettingsButton", "SettingsSoundOff", "CloseSettings", "SoundOff"}, false},
        SoundCase{"mainMuteSettingsUnmute", {"SoundOn", "SettingsButton", "SettingsSoundOn", "CloseSettings"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundKeysTest, StoredValuesTheMenuDoesNotKnowLeaveThePauseAlone) {
    MenuWorld world;
    world.store().setInt("Sound", 7);
    world.store().setString("SOUND", "loud");
    world.openMenu();
    EXPECT_FALSE(world.audioPaused());
    // The pause is switched on by hand after the menu has opened unpaused. The earlier check shows
    // that the unknown values do not mute, and the frames that follow show that they do not unmute
    // either.
    setGlobalAudioPause(*world.runtime, true);
    world.frames(3);
    EXPECT_TRUE(world.audioPaused()) << "\"Sound\" 7 neither mutes nor unmutes";
    EXPECT_EQ(world.store().getInt("Sound"), 7);
}

// Only the text key is stored, and before the menu opens. Finding "Sound" at 1 afterwards shows
// that the opening carried the text choice over to the number. Otherwise the settings panel's
// every-frame step would have no muted value to apply.
TEST(SoundKeysTest, AMenuOpenedWithAnOldOffTextMutesAndAgreesInBothKeys) {
    MenuWorld world;
    world.store().setString("SOUND", "Off");  // written before "Sound" was kept with it
    world.openMenu();
    world.frames(3);
    EXPECT_TRUE(world.audioPaused());
    EXPECT_EQ(world.store().getInt("Sound"), 1);
    EXPECT_TRUE(GameWorld::shown(world.main().soundOf));
}

// ---------------------------------------------------------------- control mode

struct ControlCase {
    const char* name;
    // An empty optional leaves the key out of the store altogether, which is a different case from
    // storing a number the menu does not know.
    std::optional<int> stored;
    const char* tap;  // in the settings panel; null: none
    int expectedKey;  // 0: absent
    // Kept apart from expectedKey because the two can differ: a fresh store has no key yet marks
    // the buttons, while a stored 7 stays 7 and marks nothing.
    int chosen;       // 1 buttons, 2 tilt, 3 steering wheel, 0 none marked
};

class ControlModeTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlModeTest, TheChosenModeShowsGreenAndCannotBePressedAgain) {
    const ControlCase& c = GetParam();
    MenuWorld world;
    if (c.stored) world.store().setInt("Controller", *c.stored);
    world.openMenu();
    MainMenuScript& menu = world.menu();
    Image& buttonsImage = *menu.ButtonController->get<Image>();
    Image& tiltImage = *menu.tiltController->get<Image>();
    Image& wheelImage = *menu.wheelController->get<Image>();
    // Sampled before the settings panel is opened, so it holds the colour the scene gave the
    // image. The unknown-value case compares all three images with this one sample and so relies
    // on them starting out alike.
    const Colour sceneColour = buttonsImage.colour;
    ASSERT_TRUE(world.tap("SettingsButton"));
    if (c.tap) {
        ASSERT_TRUE(world.tap(c.tap));
    }
    world.frames(1);
    EXPECT_EQ(world.store().getInt("Controller"), c.expectedKey);
    // A missing key and a stored 0 could both read as 0 through getInt, so its presence is checked
    // separately. In freshStoreShowsTheButtonsInUse, merely showing the default must not write it.
    EXPECT_EQ(world.store().hasKey("Controller"), c.expectedKey != 0);
    const Colour green = theme::kChosen, white = theme::kOffered;
    Button& buttonsButton = *menu.ButtonController->get<Button>();
    Button& tiltButton = *menu.tiltController->get<Button>();
    Button& wheelButton = *menu.wheelController->get<Button>();
    if (c.chosen == 0) {
        EXPECT_EQ(buttonsImage.colour, sceneColour) << "untouched";
        EXPECT_EQ(tiltImage.colour, sceneColour);
        EXPECT_EQ(wheelImage.colour, sceneColour);
        EXPECT_TRUE(buttonsButton.enabled());
        EXPECT_TRUE(tiltButton.enabled());
        EXPECT_TRUE(wheelButton.enabled());
    } else {
        // Exactly one mode is green and disabled, and the other two are white and enabled. With
        // wheelThenTilt the store goes from 3 to 2, so the tilt image turns green while the wheel
        // returns to white and can be pressed again.
        EXPECT_EQ(buttonsImage.colour, c.chosen == 1 ? green : white);
        EXPECT_EQ(tiltImage.colour, c.chosen == 2 ? green : white);
        EXPECT_EQ(wheelImage.colour, c.chosen == 3 ? green : white);
        EXPECT_EQ(buttonsButton.enabled(), c.chosen != 1);
        EXPECT_EQ(tiltButton.enabled(), c.chosen != 2);
        EXPECT_EQ(wheelButton.enabled(), c.chosen != 3);
    }
}

// The cases cover a stored value shown as it is, a change from one mode to another, and a first
// choice from an absent or unknown value. Tapping the mode already chosen has to leave the key at
// 1.
INSTANTIATE_TEST_SUITE_P(Settings, ControlModeTest,
                         ::testing::Values(ControlCase{"freshStoreShowsTheButtonsInUse", std::nullopt, nullptr, 0, 1},
                                           ControlCase{"unknownValue", 7, nullptr, 7, 0},
                                           ControlCase{"storedWheel", 3, nullptr, 3, 3},
                                           ControlCase{"tapWheel", 2, "WheelController", 3, 3},
                                           ControlCase{"wheelThenTilt", 3, "TiltController", 2, 2},
                                           ControlCase{"storedTilt", 2, nullptr, 2, 2},
                                           ControlCase{"tapTilt", std::nullopt, "TiltController", 2, 2},
                                           ControlCase{"tapButtons", 2, "ButtonController", 1, 1},
                                           ControlCase{"tapTheChosenAgain", 1, "ButtonController", 1, 1},
                                           ControlCase{"unknownThenTouch", 7, "ButtonController", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- back key and quit

TEST(BackKeyTest, OnTheMainScreenItSwapsTheMenuForTheQuitDialog) {
    MenuWorld world;
    world.openMenu();
    world.services().overlays().press(OverlayKind::SignInPrompt, "cancel");  // the key would close it first
    world.pressBack();
    EXPECT_TRUE(GameWorld::shown(world.main().quitGameMenu));
    EXPECT_FALSE(GameWorld::shown(world.main().mainMenu));
    ASSERT_TRUE(world.tap("QuitGameMenuNo"));
    EXPECT_FALSE(GameWorld::shown(world.main().quitGameMenu));
    EXPECT_TRUE(GameWorld::shown(world.main().mainMenu));
    EXPECT_FALSE(world.runtime->quitRequested());
    // The second press starts from the state that No restored, so it also shows that the dialog
    // can be opened again after being dismissed.
    world.pressBack();
    ASSERT_TRUE(world.tap("QuitGameMenuYes"));
    EXPECT_TRUE(world.runtime->quitRequested());
}

// Every other screen and dialog: tests/game/BackKeyTest.cpp.

TEST(BackKeyTest, TheSettingsQuitHandlersOnlyShowAndHideTheDialog) {
    // The handlers are called directly instead of through taps. Unlike the main screen's back key,
    // this dialog opens over the menu, so mainMenu has to stay shown throughout.
    MenuWorld world;
    world.openMenu();
    world.duringFrame([&] { world.menu().QuitGameButton(); });
    EXPECT_TRUE(GameWorld::shown(world.menu().quitGamePanel));
    EXPECT_TRUE(GameWorld::shown(world.menu().mainMenu));
    world.duringFrame([&] { world.menu().QuitGameNo(); });
    EXPECT_FALSE(GameWorld::shown(world.menu().quitGamePanel));
    EXPECT_TRUE(GameWorld::shown(world.menu().mainMenu));
    // The dialog has just been hidden by No. The handler requests the quit without looking at
    // whether its panel is visible.
    world.duringFrame([&] { world.menu().QuitGameYes(); });
    EXPECT_TRUE(world.runtime->quitRequested());
}

// ---------------------------------------------------------------- links and share

struct LinkCase {
    const char* name;
    std::vector<const char*> taps;
    std::vector<std::string> links;  // opened, in order
    const char* panelLeftOpen;       // null: every dialog closed
};

class LinksTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinksTest, OffersOpenTheirLinkOnlyOnYes) {
    const LinkCase& c = GetParam();
    MenuWorld world;
    world.openMenu();
    // The main screen and the settings get different addresses for the same kind of link, so the
    // recorded address tells which of the two opened it. They are set after the menu has opened
    // and must be picked up at the time of the tap.
    world.main().rateUsLink = "https://rate.example/q";
    world.main().privacyLink = "https://privacy.example/q";
    world.main().moregamesLink = "https://more.example/q";
    world.menu().rateusLink = "https://rate.example/settings";
    world.menu().privacyLink = "https://privacy.example/settings";
    for (const char* name : c.taps) ASSERT_TRUE(world.tap(name)) << name;
    // The whole list is compared, so an extra link, a repeated one or a wrong order fails the
    // case. Cases that stop at the panel or decline the offer expect an empty list.
    EXPECT_EQ(world.runtime->app().openedLinks(), c.links);
    for (const char* panel : {"PrivacyPolicy", "RateUsPanel", "MoreGamesPanel"}) {
        const bool open = c.panelLeftOpen && std::string(panel) == c.panelLeftOpen;
        // The lookup by name is expected to return null for a closed panel, so a non-null result
        // stands for an open one. Every panel is checked in each case, which also catches one that
        // opened by mistake.
        EXPECT_EQ(world.runtime->findByName(panel) != nullptr, open) << panel;
    }
    EXPECT_TRUE(GameWorld::shown(world.main().mainMenu) || GameWorld::shown(world.menu().settingsPanel));
}

// On the main screen a button opens a panel first, and the link follows from a second tap. The
// settings buttons open theirs at once, so settingsLinks records two links from three taps, the
// first of which only opens the settings.
INSTANTIATE_TEST_SUITE_P(
    Buttons, LinksTest,
    ::testing::Values(
        LinkCase{"privacyPanel", {"PrivacyPolicyButton"}, {}, "PrivacyPolicy"},
        LinkCase{"privacyRead", {"PrivacyPolicyButton", "ReadPolicy"}, {"https://privacy.example/q"}, nullptr},
        LinkCase{"privacyClose", {"PrivacyPolicyButton", "ClosePolicy"}, {}, nullptr},
        LinkCase{"rateYes", {"RateUsButton", "RateUsPanelYes"}, {"https://rate.example/q"}, nullptr},
        LinkCase{"rateNo", {"RateUsButton", "RateUsPanelNo"}, {}, nullptr},
        LinkCase{"moreYes", {"MoreGamesButton", "MoreGamesPanelYes"}, {"https://more.example/q"}, nullptr},
        LinkCase{"moreNo", {"MoreGamesButton", "MoreGamesPanelNo"}, {}, nullptr},
        LinkCase{"settingsLinks",
                 {"SettingsButton", "SettingsPrivacy", "SettingsRateUs"},
                 {"https://privacy.example/settings", "https://rate.example/settings"},
                 nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinksTest, ALinkThePlatformCannotOpenLeavesTheScreenAsItIs) {
    MenuWorld world;
    // The opener reports failure for every link. The attempt is still recorded, hence one opened
    // link below, and the offer panel closes just as it does after a success.
    world.runtime->app().setLinkOpener([](const std::string&) { return false; });
    world.openMenu();
    ASSERT_TRUE(world.tap("RateUsButton"));
    ASSERT_TRUE(world.tap("RateUsPanelYes"));
    EXPECT_EQ(world.runtime->app().openedLinks().size(), 1u);
    EXPECT_TRUE(GameWorld::shown(world.main().mainMenu));
    EXPECT_FALSE(GameWorld::shown(world.main().RateUsPanel));
}

TEST(ShareTest, SendsTheGameNameAndTheRateUsLinkThroughAnAndroidSendIntent) {
    for (std::string link : {std::string("https://rate.example/q"), std::string()}) {
        // A new world for each link keeps the started intents and the clipboard separate, so a
        // count of one holds in both rounds.
        MenuWorld world;
        world.openMenu();
        world.main().rateUsLink = link;
        ASSERT_TRUE(world.tap("ShareButton"));
        const auto& started = world.services().desktopAndroid().startedIntents();
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].action, "android.intent.action.SEND");
        EXPECT_EQ(started[0].type, "text/plain");
        EXPECT_EQ(started[0].extras.at("android.intent.extra.SUBJECT"), "Quendrel");
        EXPECT_EQ(started[0].extras.at("android.intent.extra.TEXT"), link);
        EXPECT_EQ(world.clipboard, link);
        EXPECT_TRUE(GameWorld::shown(world.main().mainMenu)) << "the screen is unchanged";
    }
}

TEST(LeaderboardButtonTest, AsksTheGamesServicesForTheBoardOrASignIn) {
    MenuWorld world;
    world.openMenu();
    // Signing in first makes the tap lead to the board instead of a sign-in prompt. The services'
    // answer is awaited before the frames run, so the overlay has had its chance to appear when it
    // is counted.
    world.signIn();
    ASSERT_TRUE(world.tap("LeaderboardButton"));
    world.services().waitForDeliveries();
    world.frames(2);
    EXPECT_EQ(world.services().overlays().count(OverlayKind::LeaderboardScreen), 1u);
}

// ---------------------------------------------------------------- focus watcher

TEST(BackgroundCheckerTest, OneWatcherSurvivesReloadsAndFollowsTheFocus) {
    MenuWorld world;
    world.openMenu();
    BackgroundChecker* first = BackgroundChecker::Instance(*world.runtime);
    ASSERT_NE(first, nullptr);
    for (int reload = 0; reload < 2; ++reload) {
        world.runtime->loadScene(0);
        world.frames(2);
    }
    // The pointer shows that the first watcher is still the one in use. That alone would also hold
    // if each reload left another copy behind, so the number of components is checked as well.
    EXPECT_EQ(BackgroundChecker::Instance(*world.runtime), first);
    EXPECT_EQ(world.runtime->findComponents<BackgroundChecker>().size(), 1u);
    // No frame runs between a focus change and the reading after it, so the watcher has to update
    // its flag within the focus call itself.
    world.runtime->setFocus(false);
    EXPECT_TRUE(BackgroundChecker::AppInBackground(*world.runtime));
    world.runtime->setFocus(true);
    EXPECT_FALSE(BackgroundChecker::AppInBackground(*world.runtime));
}

}  // namespace
