// Sign-in, the leaderboard button, the score and the achievements.
#include "ServicesFixture.hpp"
#include "engine/store/SettingsStore.hpp"

using namespace quendrel;
using quendrel::testing::ServicesTest;

namespace {

class LeaderboardTest : public ServicesTest {
protected:
    // Launch, answer the prompt if one shows, and let the answer arrive.
    void launchAndAnswer(const char* button) {
        // The prompt gets two frames to appear, and one more second lets the answer take effect. A
        // null button leaves the prompt unanswered. The result of press() is not checked, so a
        // missing prompt shows only in the caller's later expectations.
        start(true, false, false);
        run(0.2);
        if (button) overlays().press(OverlayKind::SignInPrompt, button);
        run(1.0);
    }
    void signedIn() {
        launchAndAnswer("sign_in");
        // A failed ASSERT leaves only this helper, not the test that called it. Clearing the log
        // afterwards lets tests count just the lines their own steps produce.
        ASSERT_TRUE(games().isAuthenticated());
        Log::clearHistory();
    }
};

TEST_F(LeaderboardTest, SignInAtLaunchEndsByItsAnswer) {
    struct Case {
        const char* name;
        bool noNetwork;
        bool signInFails;
        const char* answer;  // button pressed on the prompt, if it shows
        bool prompt;
        bool signedIn;
        std::size_t failedLines;
    };
    const Case cases[] = {
        {"accepted", false, false, "sign_in", true, true, 0},
        {"declined", false, false, "cancel", true, false, 1},
        {"refused by the service", false, true, "sign_in", true, false, 1},
        {"no network: no attempt, no message", true, false, nullptr, false, false, 0},
    };
    // SetUp() runs once for the whole table, so each case clears the log and sets its settings
    // before start(). The data folder is shared: the declined case still expects a prompt although
    // the accepted one signed in before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clearHistory();
        settings.noNetwork = c.noNetwork;
        settings.signInFails = c.signInFails;
        start(true, false, false);
        run(0.2);
        EXPECT_EQ(overlays().count(OverlayKind::SignInPrompt), c.prompt ? 1u : 0u);
        if (c.answer) {
            EXPECT_TRUE(overlays().press(OverlayKind::SignInPrompt, c.answer));
        }
        run(1.0);
        EXPECT_EQ(games().isAuthenticated(), c.signedIn);
        EXPECT_EQ(board().silentSignIn(), c.signedIn);
        // Declining and being refused by the service give the same single line, while a launch
        // without network makes no attempt and so logs no failure.
        EXPECT_EQ(Log::count("Sign-in failed..."), c.failedLines);
        EXPECT_EQ(games().authenticateCalls(), c.noNetwork ? 0u : 1u);
        // start() builds the new runtime before its assignment releases the old one. Resetting
        // here keeps two runtimes from living on the same data folder at once.
        rt.reset();
    }
}

TEST_F(LeaderboardTest, ButtonWhileSignedOutStartsSignInAndTheNextPressShowsTheScreen) {
    settings.noNetwork = true;
    start(true, false, false);
    run(0.5);
    // The launch made no sign-in attempt without a network, so the player is still signed out when
    // the button is pressed.
    services->setNoNetwork(false);  // the network comes back

    board().ShowLeaderboard();
    run(0.2);
    EXPECT_EQ(overlays().count(OverlayKind::LeaderboardScreen), 0u);
    ASSERT_TRUE(overlays().press(OverlayKind::SignInPrompt, "sign_in"));
    run(1.0);
    EXPECT_EQ(overlays().count(OverlayKind::LeaderboardScreen), 0u);  // not shown by the signing-in press

    board().ShowLeaderboard();
    run(0.2);
    EXPECT_EQ(overlays().count(OverlayKind::LeaderboardScreen), 1u);
    EXPECT_TRUE(overlays().press(OverlayKind::LeaderboardScreen, "close"));
    EXPECT_EQ(overlays().count(OverlayKind::LeaderboardScreen), 0u);
}

TEST_F(LeaderboardTest, EveryLaunchBeginsWithAnInteractiveSignIn) {
    signedIn();
    rt.reset();
    start(true, false, false);  // same data folder: the player is known to the client
    run(0.2);
    EXPECT_EQ(overlays().count(OverlayKind::SignInPrompt), 1u);
    // silentSignIn() turns true only once a sign-in of this launch has succeeded; with the prompt
    // still open it is false, even for a known player.
    EXPECT_FALSE(board().silentSignIn());
}

TEST_F(LeaderboardTest, ReportsDoNothingWhileSignedOut) {
    launchAndAnswer("cancel");
    // Cancelling logs a sign-in failure. It is removed here so that the empty history below speaks
    // only for the two reports.
    Log::clearHistory();
    rt->settings().setInt("TotalCoins", 1000);
    board().PostScore();
    board().ShowAchievement(0);
    run(1.0);
    EXPECT_TRUE(Log::history().empty());
    EXPECT_TRUE(games().scores("total_coins").empty());
    EXPECT_FALSE(games().achievement("level_1"));
}

TEST_F(LeaderboardTest, ReportsLogTheAnswerWhenSignedIn) {
    struct Case {
        bool networkAfterSignIn;
        const char* answer;
    };
    for (const Case c : {Case{true, "True"}, Case{false, "False"}}) {
        SCOPED_TRACE(c.answer);
        signedIn();
        // The network goes only after sign-in, so the player still counts as signed in: the
        // reports are sent and answered with False instead of being skipped.
        if (!c.networkAfterSignIn) services->setNoNetwork(true);
        rt->settings().setInt("TotalCoins", 2000);
        board().PostScore();
        // Indexes start at 0 while the fixture's ids run from level_1 to level_10, so index 6
        // reports level_7.
        board().ShowAchievement(6);
        run(1.0);
        EXPECT_EQ(Log::count(std::string("Leaderboard update success: ") + c.answer), 1u);
        EXPECT_EQ(Log::count(std::string("Achievement (level_7) update success: ") + c.answer), 1u);
        if (c.networkAfterSignIn) {
            ASSERT_EQ(games().scores("total_coins").size(), 1u);
            EXPECT_EQ(games().scores("total_coins")[0].score, 2000);
            EXPECT_EQ(games().achievement("level_7")->progress, 100.0);
        }
        rt.reset();
        settings = {};
        // Removed after the runtime is gone, so the second round does not begin with the score and
        // achievement stored by the first.
        std::filesystem::remove_all(dir.path() / LocalGamesServices::kFileName);
    }
}

TEST_F(LeaderboardTest, AchievementIndexOutsideTheListReportsNothing) {
    signedIn();
    // The fixture lists ten ids, so 0 to 9 are valid: -1 and 10 are the nearest values outside,
    // and 99 is far beyond.
    for (int n : {-1, 10, 99}) board().ShowAchievement(n);
    run(1.0);
    EXPECT_FALSE(Log::anyContaining("Achievement ("));
}

TEST_F(LeaderboardTest, SecondCopyDestroysItselfAndStartsNothing) {
    signedIn();
    Leaderboard* first = &board();
    // The count is taken before the reload and compared afterwards, so the test holds however many
    // calls the first sign-in needed.
    const std::size_t calls = games().authenticateCalls();
    rt->loadScene(0);  // the menu again, with its own Leaderboard
    run(1.0);
    EXPECT_EQ(&board(), first);
    EXPECT_TRUE(board().silentSignIn());
    EXPECT_EQ(rt->findComponents<Leaderboard>().size(), 1u);
    EXPECT_EQ(games().authenticateCalls(), calls);
}

}  // namespace
