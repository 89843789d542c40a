// The level selection: locks from the unlock keys, level buttons that store the
// level and open the right scene, the chapter pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Log.hpp"
#include "game/core/StoreKeys.hpp"
#include "engine/ui/Text.hpp"
#include "game/menus/LockedLevelHint.hpp"
#include "support/MenuWorld.hpp"

using namespace quendrel;

namespace {

// Puts a 0 before a single digit: level 4 gives "SelectLevel04", level 10 "SelectLevel10".
std::string levelButton(int level) {
    return "SelectLevel" + std::string(level < 10 ? "0" : "") + std::to_string(level);
}

struct LockCase {
    // Becomes the end of the test's name through the generator below, so it must be made of
    // letters, digits or underscores and differ from case to case.
    const char* name;
    std::vector<std::pair<const char*, int>> stored;
    std::vector<int> open;  // levels 2 to 10 whose lock is hidden
};

class LocksTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(LocksTest, OnlyAKeyOfExactlyOneHidesItsLock) {
    MenuWorld world;
    // The keys go in before the menu opens, because LevelsManager looks at them once, before its
    // first frame.
    for (auto [key, value] : GetParam().stored) world.store().setInt(key, value);
    world.openMenu();
    LevelsManager& levels = world.levels();
    // Level 1 has no lock, so the array begins at level 2 and a level's lock is locks[level - 2].
    const Ref<Image>* locks[] = {&levels.l2, &levels.l3, &levels.l4, &levels.l5, &levels.l6,
                                 &levels.l7, &levels.l8, &levels.l9, &levels.l10};
    for (int level = 2; level <= 10; ++level) {
        const bool open = std::count(GetParam().open.begin(), GetParam().open.end(), level) > 0;
        ASSERT_TRUE(*locks[level - 2]);
        EXPECT_EQ((*locks[level - 2])->enabled(), !open) << "level " << level;
    }
}

// In "only1" the values 2 and -1 leave levels 5 and 6 locked, while 7 and 10 open although the
// levels before them are closed: each key counts for itself and nothing is derived from its
// neighbours.
INSTANTIATE_TEST_SUITE_P(
    Store, LocksTest,
    ::testing::Values(LockCase{"empty", {}, {}},
                      LockCase{"progress", {{"LEVEL02", 1}, {"LEVEL03", 1}, {"LEVEL04", 1}}, {2, 3, 4}},
                      LockCase{"only1", {{"LEVEL05", 2}, {"LEVEL06", -1}, {"LEVEL07", 1}, {"LEVEL10", 1}}, {7, 10}},
                      LockCase{"all",
                               {{"LEVEL02", 1},
                                {"LEVEL03", 1},
                                {"LEVEL04", 1},
                                {"LEVEL05", 1},
                                {"LEVEL06", 1},
                                {"LEVEL07", 1},
                                {"LEVEL08", 1},
                                {"LEVEL09", 1},
                                {"LEVEL10", 1}},
                               {2, 3, 4, 5, 6, 7, 8, 9, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST in a suite of the same name: it does not use the LocksTest fixture and runs once,
// without a parameter.
TEST(LocksTest, LevelsManagerLooksOnceAndTheMenuEveryFrame) {
    MenuWorld world;
    world.openMenu();
    LevelsManager& levels = world.levels();
    MainMenuScript& menu = world.menu();
    // Separate images for the two components, to tell their checks apart.
    Image& own = world.runtime->createObject("own lock").add<Image>();
    // LevelsManager's one look is already over when its lock is exchanged here, and the menu still
    // refers to the scene's lock. If LevelsManager read the keys again, it would switch this image
    // off.
    levels.l5 = &own;
    world.store().setInt("LEVEL05", 1);
    world.frames(2);
    EXPECT_TRUE(own.enabled()) << "LevelsManager checked before its first frame only";
    EXPECT_FALSE(menu.l5->enabled()) << "the menu re-reads the keys every frame";
    // The menu hides a lock on a key of 1 but does not show it again on 0, so taking a key back
    // has no effect on the open menu.
    world.store().setInt("LEVEL05", 0);
    world.frames(2);
    EXPECT_FALSE(menu.l5->enabled()) << "a lock once hidden stays hidden";
}

// ---------------------------------------------------------------- level buttons

struct SelectCase {
    const char* name;
    bool menuScript;  // MainMenuScript's own buttons instead of LevelsManager's
    int level;
    int expectedScene;        // -1: no scene is opened
    int expectedLevelToLoad;  // LevelsManager::levelToLoad(*world.runtime) afterwards (it starts at 0)
};

class SelectLevelTest : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectLevelTest, AnOpenLevelStoresItsNumberAndOpensItsScene) {
    const SelectCase& c = GetParam();
    MenuWorld world;
    if (c.level >= 2) world.store().setInt(keys::unlockKey(c.level), 1);
    world.openMenu();
    using H = void (LevelsManager::*)();
    using M = void (MainMenuScript::*)();
    // Both tables hold member function pointers in level order, the button of level n at n - 1, so
    // one test body can drive either component.
    const H levelsButtons[] = {&LevelsManager::SelectLevel01, &LevelsManager::SelectLevel02,
                               &LevelsManager::SelectLevel03, &LevelsManager::SelectLevel04,
                               &LevelsManager::SelectLevel05, &LevelsManager::SelectLevel06,
                               &LevelsManager::SelectLevel07, &LevelsManager::SelectLevel08,
                               &LevelsManager::SelectLevel09, &LevelsManager::SelectLevel10};
    const M menuButtons[] = {&MainMenuScript::SelectLevel01, &MainMenuScript::SelectLevel02,
                             &MainMenuScript::SelectLevel03, &MainMenuScript::SelectLevel04,
                             &MainMenuScript::SelectLevel05, &MainMenuScript::SelectLevel06,
                             &MainMenuScript::SelectLevel07, &MainMenuScript::SelectLevel08,
                             &MainMenuScript::SelectLevel09, &MainMenuScript::SelectLevel10};
    world.duringFrame([&] {
        if (c.menuScript)
            (world.menu().*menuButtons[c.level - 1])();
        else
            (world.levels().*levelsButtons[c.level - 1])();
    });
    EXPECT_EQ(world.store().getInt("LevelNumber"), c.level);
    EXPECT_EQ(LevelsManager::levelToLoad(*world.runtime), c.expectedLevelToLoad);
    if (c.expectedScene >= 0) {
        EXPECT_EQ(world.scene(), c.expectedScene);
    } else {
        EXPECT_EQ(world.scene(), 0) << "the menu stays";
        EXPECT_TRUE(Log::anyContaining("Cannot load scene " + std::to_string(c.level)));
    }
}

// LevelsManager's rows end in scene 2 with levelToLoad 1 whatever the level, so the level chosen
// shows in the stored "LevelNumber". MainMenuScript's level 2 also opens scene 2; levelToLoad
// staying 0 tells that row from the LevelsManager ones.
INSTANTIATE_TEST_SUITE_P(
    Buttons, SelectLevelTest,
    ::testing::Values(SelectCase{"Levels1", false, 1, 2, 1}, SelectCase{"Levels2", false, 2, 2, 1},
                      SelectCase{"Levels7", false, 7, 2, 1}, SelectCase{"Levels10", false, 10, 2, 1},
                      // MainMenuScript opens the scene numbered like the level, without the loading screen.
                      SelectCase{"Menu1", true, 1, 1, 0}, SelectCase{"Menu2", true, 2, 2, 0},
                      // This build has no scenes 3 to 10: the request is refused and logged.
                      SelectCase{"Menu7", true, 7, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectLevelTest, ALockedLevelButtonDoesNothingAtAll) {
    for (int value : {0, 2, -1}) {
        SCOPED_TRACE("LEVEL04 = " + std::to_string(value));
        MenuWorld world;
        // 0 stands for a key that was not stored at all; 2 and -1 are stored and must count as
        // locked as well.
        if (value != 0) world.store().setInt("LEVEL04", value);
        world.store().setInt("LevelNumber", 3);
        world.openMenu();
        ASSERT_TRUE(world.tap("PlayButton"));
        ASSERT_TRUE(world.tap("Chapter1Next"));
        // The tap arrives although the level is locked. The direct calls after it ask both
        // components, whichever one the button is wired to.
        ASSERT_TRUE(world.tap("SelectLevel04"));
        world.duringFrame([&] {
            world.levels().SelectLevel04();
            world.menu().SelectLevel04();
        });
        world.frames(2);
        EXPECT_EQ(world.store().getInt("LevelNumber"), 3) << "nothing stored";
        EXPECT_EQ(LevelsManager::levelToLoad(*world.runtime), 0);
        EXPECT_EQ(world.scene(), 0);
        EXPECT_TRUE(GameWorld::shown(world.menu().chapter2)) << "no panel changes";
    }
}

TEST(SelectLevelTest, TappingLevelOneOnTheFirstPageGoesThroughTheLoadingScreen) {
    MenuWorld world;
    world.openMenu();
    EXPECT_FALSE(world.tap(levelButton(1))) << "the level selection is hidden at first";
    ASSERT_TRUE(world.tap("PlayButton"));
    EXPECT_FALSE(GameWorld::shown(world.main().mainMenu));
    ASSERT_TRUE(world.tap(levelButton(1)));
    EXPECT_EQ(world.scene(), 2);
    EXPECT_EQ(world.store().getInt("LevelNumber"), 1);
    EXPECT_EQ(LevelsManager::levelToLoad(*world.runtime), 1);
}

// ---------------------------------------------------------------- pages and panels

TEST(ChapterPagesTest, NextAndBackWalkThePagesOneAtATime) {
    MenuWorld world;
    world.openMenu();
    ASSERT_TRUE(world.tap("PlayButton"));
    MainMenuScript& menu = world.menu();
    const Ref<SceneObject>* pages[] = {&menu.chapter1, &menu.chapter2, &menu.chapter3, &menu.chapter4,
                                       &menu.chapter5, &menu.chapter6, &menu.chapter7, &menu.chapter8};
    auto onlyPage = [&](int k) {
        for (int i = 0; i < 8; ++i)
            if (GameWorld::shown(*pages[i]) != (i == k)) return false;
        return true;
    };
    EXPECT_TRUE(onlyPage(0));
    EXPECT_FALSE(world.tap("Chapter1Back")) << "page 1 has no back button";
    // Five pages hold the ten levels; the pages after them are never shown empty.
    for (int k = 1; k <= 4; ++k) {
        ASSERT_TRUE(world.tap("Chapter" + std::to_string(k) + "Next"));
        EXPECT_TRUE(onlyPage(k)) << "page " << k + 1;
    }
    EXPECT_FALSE(world.tap("Chapter5Next")) << "page 5, the last with levels, has no next button";
    EXPECT_TRUE(onlyPage(4));
    for (int k = 5; k >= 2; --k) {
        ASSERT_TRUE(world.tap("Chapter" + std::to_string(k) + "Back"));
        // Back from page k lands on page k - 1, which is index k - 2: "Chapter5Back" shows
        // pages[3].
        EXPECT_TRUE(onlyPage(k - 2)) << "page " << k - 1;
    }
    // Every level has a button on its page.
    for (int level = 1; level <= 10; ++level) {
        // The walk back ended on page 1, which would otherwise stay visible next to the page under
        // test. That page's index is (level - 1) / 2 in whole numbers: 0 for levels 1 and 2, 4 for
        // 9 and 10. For levels 1 and 2 page 1 is itself under test, so it is hidden and then shown
        // again.
        menu.chapter1->setActive(false);
        (*pages[(level - 1) / 2])->setActive(true);
        world.frames(1);
        EXPECT_NE(world.runtime->findByName(levelButton(level)), nullptr) << "level " << level;
        (*pages[(level - 1) / 2])->setActive(false);
    }
}

TEST(ChapterPagesTest, BackToMainHidesEveryPageAndBackToMainMenuKeepsThePage) {
    MenuWorld world;
    world.openMenu();
    ASSERT_TRUE(world.tap("PlayButton"));
    ASSERT_TRUE(world.tap("Chapter1Next"));
    ASSERT_TRUE(world.tap("BackButton"));  // LevelsManager.BackToMainMenu
    EXPECT_TRUE(GameWorld::shown(world.main().mainMenu));
    EXPECT_FALSE(GameWorld::shown(world.levels().levelSelectionMenu));
    ASSERT_TRUE(world.tap("PlayButton"));
    // Nothing is stored, so level 1 is the newest open one and its page comes up, although page 2
    // was open when the player left.
    EXPECT_TRUE(GameWorld::shown(world.menu().chapter1)) << "the level selection opens on the newest open level";
    EXPECT_FALSE(GameWorld::shown(world.menu().chapter2));

    world.duringFrame([&] { world.menu().BackToMain(); });
    EXPECT_TRUE(GameWorld::shown(world.menu().mainMenu));
    EXPECT_FALSE(world.menu().levelSelectionMenu->activeSelf());
    // activeSelf reads the object's own switch. A page merely hidden along with a parent would
    // still be on here and fail.
    EXPECT_FALSE(world.menu().chapter2->activeSelf());
    world.duringFrame([&] { world.menu().PlayGameButton(); });
    EXPECT_TRUE(GameWorld::shown(world.menu().chapter1));
    EXPECT_FALSE(GameWorld::shown(world.menu().mainMenu));
}

// The selection opens on the page of the newest open level, each time it shows,
// wherever the player left it.
TEST(ChapterPagesTest, TheSelectionOpensOnThePageOfTheNewestOpenLevel) {
    // The page is (newest - 1) / 2 + 1 in whole numbers: level 3 gives 2, level 7 gives 4, level
    // 10 gives 5. The newest is the highest level whose key is exactly 1, even with closed levels
    // before it, and the 2 stored for level 9 does not count.
    const struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> stored;
        int page;  // 1 to 5
    } cases[] = {{"a new player", {}, 1},
                 {"level 2 open", {{"LEVEL02", 1}}, 1},
                 {"level 3 open", {{"LEVEL02", 1}, {"LEVEL03", 1}}, 2},
                 {"levels to 7 open", {{"LEVEL02", 1}, {"LEVEL03", 1}, {"LEVEL04", 1}, {"LEVEL05", 1}, {"LEVEL06", 1},
                                       {"LEVEL07", 1}}, 4},
                 {"only level 10 open", {{"LEVEL10", 1}}, 5},
                 {"a damaged key past the newest", {{"LEVEL02", 1}, {"LEVEL03", 1}, {"LEVEL09", 2}}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuWorld world;
        for (auto [key, value] : c.stored) world.store().setInt(key, value);
        world.openMenu();
        MainMenuScript& menu = world.menu();
        const Ref<SceneObject>* pages[] = {&menu.chapter1, &menu.chapter2, &menu.chapter3, &menu.chapter4,
                                           &menu.chapter5, &menu.chapter6, &menu.chapter7, &menu.chapter8};
        // The second round starts after the player left the selection on another page, so a page
        // merely remembered from last time would fail it.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(world.tap("PlayButton"));
            for (int k = 1; k <= 8; ++k)
                EXPECT_EQ(GameWorld::shown(*pages[k - 1]), k == c.page) << "page " << k << ", round " << round;
            // Elsewhere, then back to the main screen: the next opening finds the newest page again.
            const std::string turn = "Chapter" + std::to_string(c.page) + (c.page == 1 ? "Next" : "Back");
            // Page 1 has no back button and page 5 no next button, so page 1 turns forward and the
            // others turn back.
            ASSERT_TRUE(world.tap(turn));
            ASSERT_TRUE(world.tap("BackButton"));
        }
    }
}

// A tap on a locked card says which level opens it, for a while, and changes
// nothing else; an open level's card is not touched.
TEST(ChapterPagesTest, ATapOnALockedCardSaysWhichLevelToFinish) {
    MenuWorld world;
    // Level 2 is open and 3 is not, so cards 3 and 4 are both locked and can show hints side by
    // side.
    world.store().setInt("LEVEL02", 1);
    world.openMenu();
    ASSERT_TRUE(world.tap("PlayButton"));
    ASSERT_TRUE(world.tap("Chapter1Next"));
    SceneObject* card = world.runtime->findByName("SelectLevel04");
    ASSERT_TRUE(card);
    Text& words = *card->get<Text>();
    EXPECT_EQ(words.text, "Level 4");
    ASSERT_TRUE(world.tap("SelectLevel04"));
    // The hint names the level before the card's own, 4 - 1 = 3, even though level 3 is still
    // locked itself.
    EXPECT_EQ(words.text, "Finish level 3\nto open it");
    // Asks for the key and not its value: a locked card must not create it at all.
    EXPECT_FALSE(world.store().hasKey("LevelNumber")) << "a locked level is not chosen";
    EXPECT_EQ(world.scene(), 0);
    EXPECT_TRUE(GameWorld::shown(world.menu().chapter2));
    ASSERT_TRUE(world.tap("SelectLevel03"));
    EXPECT_EQ(words.text, "Finish level 3\nto open it") << "the other card's tap leaves it";
    EXPECT_EQ(world.runtime->findByName("SelectLevel03")->get<Text>()->text, "Finish level 2\nto open it");
    // The wait is counted from the second card's tap, so the hint of card 4, shown earlier, has
    // had its full time.
    world.frames(GameWorld::framesFor(LockedLevelHint::kShownSeconds));
    EXPECT_EQ(words.text, "Level 4") << "the card reads its name again";
}

TEST(ChapterPagesTest, TheGemCounterShowsTheStoredWholeNumber) {
    // -1 marks the case in which nothing is stored, and the counter then shows 0; -7 is stored and
    // appears with its sign. The first entry spells out std::pair so that the compiler can deduce
    // the list's element type from it.
    for (auto [stored, shown] : {std::pair{-1, "0"}, {0, "0"}, {42, "42"}, {-7, "-7"}}) {
        MenuWorld world;
        if (stored != -1) world.store().setInt("GEM", stored);
        world.openMenu();
        EXPECT_EQ(world.menu().diamondsText->text, shown) << "GEM " << stored;
    }
}

}  // namespace
