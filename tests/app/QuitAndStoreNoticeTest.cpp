// The program's way out and in: a quit signal saves like closing the window,
// and a settings file that cannot be read is said once on screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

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

TEST(StoreNotice, AnUnreadableSettingsFileIsSaidOnceOnScreen) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / SettingsStore::kFileName);  // cannot be read as a file
    app::AppOptions options;
    options.headless = true;
    options.dataDir = dir.path().string();
    auto runtime = app::makeRuntime(options, app::SoundOutput::Silent);
    Overlays& overlays = PlatformServices::of(*runtime).overlays();
    int shown = 0;
    for (const Overlay* o : overlays.all())
        for (const std::string& line : o->lines)
            if (line == "Progress will not be saved this time: the settings file could not be read.") ++shown;
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(runtime->settings().saving());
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
