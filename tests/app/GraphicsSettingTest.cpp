// The graphics setting: the player's stored choice wins over the host's default,
// the launch option wins over both for its run, and a change in the settings
// reaches the renderer at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "app/GameSetup.hpp"
#include "app/Program.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/view/GraphicsLevel.hpp"
#include "render/Renderer.hpp"
#include "support/TempDir.hpp"

namespace quendrel {
namespace {

// The rows keep two answers apart: `high` is the look this run uses, `chosenHigh` the one the
// settings show. They differ only in the last two rows, where the launch option overrules a stored
// choice without changing it: High stored with "low" launched draws low but still shows High.
TEST(GraphicsSettingTest, TheStoredChoiceWinsOverTheDefaultAndTheLaunchOptionOverBoth) {
    const struct Case {
        const char* what;
        std::optional<int> stored;
        const char* launch;  // "" none
        const char* fallback;
        bool high, chosenHigh;
    } cases[] = {
        {"nothing stored, high default", {}, "", "high", true, true},
        {"nothing stored, a weak GPU's default", {}, "", "low", false, false},
        {"Low stored over a high default", GraphicsLevel::kLow, "", "high", false, false},
        {"High stored over a weak GPU's default", GraphicsLevel::kHigh, "", "low", true, true},
        {"a damaged value counts as no choice", 7, "", "low", false, false},
        {"the launch option over a stored High", GraphicsLevel::kHigh, "low", "high", false, true},
        {"the launch option over a stored Low", GraphicsLevel::kLow, "high", "low", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        {
            // This store lives in its own block, so it is gone before makeRuntime opens the same
            // folder; the runtime must find the seeded value already in the file.
            SettingsStore seed(dir.path() / SettingsStore::kFileName);
            if (c.stored) seed.setInt(GraphicsLevel::kKey, *c.stored);
        }
        app::AppOptions options;
        options.dataDir = dir.path().string();
        options.graphics = c.launch;
        options.graphicsDefault = c.fallback;
        // Answered from the options alone, before a runtime exists, because the window needs it
        // first. It has to agree with what the runtime's own GraphicsLevel says below.
        EXPECT_EQ(app::startsWithHighGraphics(options), c.high) << "the window opens with this look";
        std::unique_ptr<Runtime> runtime = app::makeRuntime(options, content::SoundOutput::Silent);
        const GraphicsLevel& look = GraphicsLevel::of(*runtime);
        EXPECT_EQ(look.high(runtime->settings()), c.high);
        EXPECT_EQ(look.chosenHigh(runtime->settings()), c.chosenHigh) << "what the settings show";
        // `*c.launch` is the first character, zero for "", so only rows without a launch option
        // are held to this.
        EXPECT_FALSE(look.edgesWaitForRestart(runtime->settings()) && !*c.launch);
    }
}

TEST(GraphicsSettingTest, AChoiceMadeInTheSettingsReachesTheRendererAtTheNextFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    app::AppOptions options;
    options.dataDir = dir.path().string();
    options.screenshot = (dir.path() / "unused.png").string();
    options.width = 480;
    options.height = 270;
    app::Program program(options);
    std::string error;
    ASSERT_TRUE(program.start(error)) << error;
    program.frame();
    // The new folder holds no choice, so this is the starting look. Shadows must be on here, or
    // their absence after Low would prove nothing.
    EXPECT_TRUE(program.renderer()->shadows());
    Runtime& rt = program.runtime();
    // Only the settings are told of the choice; the renderer has to pick it up by itself during
    // the next frame().
    GraphicsLevel::choose(rt.settings(), false);
    program.frame();
    EXPECT_FALSE(program.renderer()->shadows()) << "Low drops the sun's shadows without a restart";
    EXPECT_TRUE(GraphicsLevel::of(rt).edgesWaitForRestart(rt.settings())) << "the smoothed edges wait for a start";
    GraphicsLevel::choose(rt.settings(), true);
    program.frame();
    EXPECT_TRUE(program.renderer()->shadows());
    // High is again what the program started with, so no restart is pending any more.
    EXPECT_FALSE(GraphicsLevel::of(rt).edgesWaitForRestart(rt.settings()));
}

}  // namespace
}  // namespace quendrel
