// The program's way out and in: a quit signal saves like closing the window,
// and a settings file that cannot be read is said once on screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/GameSetup.hpp"
#include "app/Program.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "support/TempDir.hpp"

namespace quendrel {
namespace {

// The child plays a few frames, stores a value that only the final save can
// write, and gets the signal; it must leave its frame loop and exit normally.
TEST(QuitSignals, SighupSigintAndSigtermEndTheGameWithTheFinalSave) {
    for (int signal : {SIGHUP, SIGINT, SIGTERM}) {
        TempDir dir;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log::setEcho(false);
            int code = 0;
            {
                app::AppOptions options;
                options.headless = true;
                options.dataDir = dir.path().string();
                app::Program program(options);
                std::string error;
                if (!program.start(error)) _exit(2);
                for (int f = 0; f < 3; ++f) program.frame();
                program.runtime().settings().setInt("SavedAtQuit", 1000 + signal);
                ::raise(signal);
                int frames = 0;
                while (program.frame())
                    if (++frames > 600) {
                        code = 3;  // the signal did not end the loop
                        break;
                    }
            }  // the program closes: the game's last save
            _exit(code);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << strsignal(signal) << " killed the game instead of ending it";
        EXPECT_EQ(WEXITSTATUS(status), 0) << strsignal(signal);
        EXPECT_EQ(SettingsStore(dir.path() / SettingsStore::kFileName).getInt("SavedAtQuit"), 1000 + signal)
            << strsignal(signal);
    }
}

// How often each line is on screen among the services' overlays.
int onScreen(Runtime& runtime, const std::string& text) {
    int shown = 0;
    for (const Overlay* o : PlatformServices::of(runtime).overlays().all())
        for (const std::string& line : o->lines)
            if (line == text) ++shown;
    return shown;
}

// A data folder the store cannot use: the game starts (no abort), plays
// without saving and says so once, once no dialog covers the screen.
TEST(StoreNotice, AFolderOrFileThatCannotBeUsedIsSaidOnceOnScreen) {
    struct Case {
        const char* what;
        std::function<std::filesystem::path(const std::filesystem::path&)> folder;
    };
    const Case cases[] = {
        {"the settings file is a folder",
         [](const std::filesystem::path& dir) {
             std::filesystem::create_directory(dir / SettingsStore::kFileName);
             return dir;
         }},
        {"a name longer than the system allows",
         [](const std::filesystem::path& dir) { return dir / std::string(300, 'q') / "data"; }},
        {"a path longer than the system allows",
         [](const std::filesystem::path& dir) {
             std::filesystem::path deep = dir;
             for (int i = 0; i < 24; ++i) deep /= std::string(200, 'a' + i);
             return deep;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        app::AppOptions options;
        options.headless = true;
        options.dataDir = c.folder(dir.path()).string();
        std::unique_ptr<Runtime> runtime;
        ASSERT_NO_THROW(runtime = app::makeRuntime(options, app::SoundOutput::Silent));
        EXPECT_FALSE(runtime->settings().saving());
        Overlays& overlays = PlatformServices::of(*runtime).overlays();
        const std::string notice = "Progress will not be saved this time: the settings file could not be read.";
        for (int frame = 0; frame < 3; ++frame) {
            runtime->runFrame(app::Program::kFixedFrame);
            while (overlays.anyModal()) {
                EXPECT_EQ(onScreen(*runtime, notice), 0) << "under a dialog";
                overlays.backOut();
                runtime->runFrame(app::Program::kFixedFrame);
            }
        }
        EXPECT_EQ(onScreen(*runtime, notice), 1);
        for (int frame = 0; frame < 60; ++frame) runtime->runFrame(app::Program::kFixedFrame);
        EXPECT_EQ(onScreen(*runtime, notice), 1) << "said once";
    }
}

// On a first start the sign-in prompt covers the screen: the notice waits for it.
TEST(StoreNotice, TheNoticeWaitsForTheFirstStartSignInPrompt) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / SettingsStore::kFileName);
    app::AppOptions options;
    options.headless = true;
    options.dataDir = dir.path().string();
    auto runtime = app::makeRuntime(options, app::SoundOutput::Silent);
    app::loadFirstScene(*runtime, options);
    Overlays& overlays = PlatformServices::of(*runtime).overlays();
    const std::string notice = "Progress will not be saved this time: the settings file could not be read.";
    int framesUnderThePrompt = 0;
    for (int frame = 0; frame < 30 && framesUnderThePrompt < 10; ++frame) {
        runtime->runFrame(app::Program::kFixedFrame);
        if (overlays.topmost(OverlayKind::SignInPrompt)) {
            ++framesUnderThePrompt;
            EXPECT_EQ(onScreen(*runtime, notice), 0) << "drawn under the sign-in prompt";
        }
    }
    ASSERT_GT(framesUnderThePrompt, 0) << "a first start asks to sign in";
    ASSERT_TRUE(overlays.press(OverlayKind::SignInPrompt, "cancel"));
    runtime->runFrame(app::Program::kFixedFrame);
    runtime->runFrame(app::Program::kFixedFrame);
    EXPECT_EQ(onScreen(*runtime, notice), 1);
}

// Two games on one data folder (a second window), each winning levels and
// saving in turn: the file keeps both games' coins and unlocks.
TEST(TwoCopies, TwoGamesOnOneFolderKeepEachOthersCoinsAndUnlocks) {
    TempDir dir;
    app::AppOptions options;
    options.headless = true;
    options.dataDir = dir.path().string();
    auto first = app::makeRuntime(options, app::SoundOutput::Silent);
    auto second = app::makeRuntime(options, app::SoundOutput::Silent);
    for (int round = 1; round <= 3; ++round) {
        first->settings().setInt("TotalCoins", first->settings().getInt("TotalCoins") + 1000);
        first->settings().setInt("LEVEL0" + std::to_string(round + 1), 1);
        first->settings().flushAndWait();
        second->settings().setInt("TotalCoins", second->settings().getInt("TotalCoins") + 333);
        second->settings().setInt("BestStars0" + std::to_string(round), 3);
        second->settings().flushAndWait();
    }
    first.reset();
    second.reset();
    const SettingsStore saved(dir.path() / SettingsStore::kFileName);
    EXPECT_EQ(saved.getInt("TotalCoins"), 3 * 1000 + 3 * 333);
    for (const char* key : {"LEVEL02", "LEVEL03", "LEVEL04"}) EXPECT_EQ(saved.getInt(key), 1) << key;
    for (const char* key : {"BestStars01", "BestStars02", "BestStars03"}) EXPECT_EQ(saved.getInt(key), 3) << key;
}

TEST(StoreNotice, AReadableSettingsFileShowsNoNotice) {
    TempDir dir;
    app::AppOptions options;
    options.headless = true;
    options.dataDir = dir.path().string();
    auto runtime = app::makeRuntime(options, app::SoundOutput::Silent);
    for (const Overlay* o : PlatformServices::of(*runtime).overlays().all())
        for (const std::string& line : o->lines) EXPECT_EQ(line.find("saved"), std::string::npos) << line;
}

}  // namespace
}  // namespace quendrel
