// Usage analytics start-up and the game's analytics events.
#include <fstream>
#include <nlohmann/json.hpp>

#include "ServicesFixture.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/services/AnalyticsEvents.hpp"

using namespace quendrel;
using quendrel::testing::ServicesTest;

namespace {

// Starts the runtime with the analytics component alone, so no leaderboard or ads component can
// add to the log entries the tests count.
class AnalyticsStarterTest : public ServicesTest {
protected:
    void launch() {
        start(false, false, true);
        run(0.1);
        // Comes after the first frame, so a test that returns from launch() can read the outcome
        // of the dependency check at once.
        AnalyticsStarter::Instance(*rt)->waitForCheck();
    }
    LocalUsageAnalytics& usage() { return services->localUsageAnalytics(); }
};

TEST_F(AnalyticsStarterTest, AvailableDependenciesConfigureTheService) {
    launch();
    const auto config = usage().configuration();
    EXPECT_EQ(config.collectionEnabled, true);
    EXPECT_EQ(config.userProperties,
              (std::map<std::string, std::string>{{UsageAnalyticsService::kUserPropertySignUpMethod, "Google"}}));
    EXPECT_EQ(config.userId, "");
    EXPECT_EQ(config.minimumSessionDuration, std::chrono::seconds(10));
    EXPECT_EQ(config.sessionTimeout, std::chrono::minutes(30));
    EXPECT_EQ(AnalyticsStarter::Instance(*rt)->_app.load(), usage().defaultApp());
    EXPECT_FALSE(Log::anyContaining("usage analytics"));
}

TEST_F(AnalyticsStarterTest, MissingDependenciesLogOneErrorAndConfigureNothing) {
    // Set before launch(), because start() hands the settings over when it installs the services.
    settings.dependencyCheckFails = true;
    launch();
    const auto history = Log::history();
    // SetUp cleared the history, so the count covers this test alone; the assert also guards the
    // index below.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].level, LogLevel::Error);
    EXPECT_EQ(history[0].text, "Could not resolve all usage analytics dependencies: UnavailableMissing");
    EXPECT_TRUE(usage().configuration().empty());
    EXPECT_EQ(AnalyticsStarter::Instance(*rt)->_app.load(), nullptr);
    // 300 frames, three times the ten-second minimum session the first test expects, so an empty
    // list cannot be put down to a session that was too short.
    run(30.0);
    EXPECT_TRUE(usage().sessions().empty());  // never configured: nothing is collected
}

TEST_F(AnalyticsStarterTest, SecondCopyDestroysItselfAndChecksNothing) {
    launch();
    AnalyticsStarter* first = AnalyticsStarter::Instance(*rt);
    // Runs the menu builder again, which adds another AnalyticsStarter; five frames later the same
    // pointer, a single check and a single component must remain.
    rt->loadScene(0);
    run(0.5);
    EXPECT_EQ(AnalyticsStarter::Instance(*rt), first);
    EXPECT_EQ(usage().checksStarted(), 1);
    EXPECT_EQ(rt->findComponents<AnalyticsStarter>().size(), 1u);
}

TEST_F(AnalyticsStarterTest, ConfiguredServiceCountsSessionsInTheDataFolder) {
    launch();
    // Together with the 0.1 s frame in launch() this makes 12.1 s, above the ten-second minimum;
    // the tolerance below is one and a half frames.
    run(12.0);
    rt->setFocus(false);
    run(31 * 60.0);  // away longer than the timeout: the session ends when the app left
    rt->setFocus(true);
    // These seconds belong to a session that is still open, so the list holds just the earlier
    // one.
    run(3.0);
    ASSERT_EQ(usage().sessions().size(), 1u);
    EXPECT_NEAR(usage().sessions()[0].seconds(), 12.1, 0.15);
    std::ifstream file(dir.path() / LocalUsageAnalytics::kFileName);
    std::string line;
    ASSERT_TRUE(std::getline(file, line));
    EXPECT_NE(line.find("\"sign_up_method\":\"Google\""), std::string::npos) << line;
}

TEST_F(AnalyticsStarterTest, LevelEventsCarryTheStoredLevelAsJsonLines) {
    launch();
    rt->settings().setInt("LevelNumber", 3);
    analytics::sendGameStart(*rt);
    analytics::sendLevelStart(*rt);  // play
    analytics::sendLevelStart(*rt);  // restart
    analytics::sendLevelComplete(*rt);
    LocalAnalytics& events = services->localAnalytics();
    EXPECT_EQ(events.count("game_start"), 1u);
    EXPECT_EQ(events.count("level_start"), 2u);
    ASSERT_EQ(events.count("level_complete"), 1u);
    // level_complete was sent last, so back() is that event.
    EXPECT_EQ(events.events().back().parameters.at("level_index"), AnalyticsValue(std::int32_t{3}));

    std::ifstream file(dir.path() / LocalAnalytics::kFileName);
    std::vector<nlohmann::json> lines;
    // A line that is not valid JSON makes parse() throw, which fails the test; four lines are due,
    // 1 + 2 + 1 from the sends above.
    for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "game_start");
    EXPECT_EQ(lines[3]["event"], "level_complete");
    EXPECT_EQ(lines[3]["parameters"]["level_index"], 3);
    EXPECT_TRUE(lines[3]["time"].get<std::string>().ends_with("Z"));
}

}  // namespace
