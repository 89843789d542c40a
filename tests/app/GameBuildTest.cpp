// The game built on a worker while the window opens: the same game as one built
// in line, on the screen the window gives, and nothing left behind when the
// window never opens.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/GameBuild.hpp"
#include "app/GameSetup.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/Log.hpp"
#include "engine/store/SettingsStore.hpp"
#include "support/TempDir.hpp"

namespace quendrel {
namespace {

app::AppOptions optionsFor(int level, const TempDir& dir) {
    app::AppOptions options;
    options.level = level;
    options.dataDir = dir.path().string();
    options.width = 1280;
    options.height = 720;
    return options;
}

// As the program built it before: the window's size in the options, then the scene.
std::unique_ptr<Runtime> buildInLine(app::AppOptions options, glm::ivec2 screen) {
    options.width = screen.x;
    options.height = screen.y;
    auto runtime = app::makeRuntime(options, app::SoundOutput::Silent);
    app::loadFirstScene(*runtime, options);
    return runtime;
}

TEST(GameBuild, BuildsTheGameALineBuildWouldOnTheWindowsScreen) {
    Log::setEcho(false);
    // The drawable can differ from the size asked for (high-DPI screens).
    const glm::ivec2 screen{1700, 810};
    for (int level : {0, 1, 4, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        TempDir besideDir, lineDir;
        std::unique_ptr<Runtime> beside;
        {
            app::GameBuild build(optionsFor(level, besideDir), app::SoundOutput::Silent);
            // The window takes its time; the worker must wait for its size.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            build.setScreen(screen);
            beside = build.take();
        }
        ASSERT_TRUE(beside);
        const std::unique_ptr<Runtime> line = buildInLine(optionsFor(level, lineDir), screen);

        EXPECT_EQ(beside->screenSize(), glm::vec2(screen));
        EXPECT_EQ(beside->loadedSceneIndex(), line->loadedSceneIndex());
        EXPECT_EQ(beside->objectCount(), line->objectCount());
        EXPECT_EQ(beside->settings().getInt("LevelNumber"), line->settings().getInt("LevelNumber"));
        // Played on this thread, both worlds move alike frame by frame.
        for (int frame = 0; frame < 90; ++frame) {
            beside->runFrame(1.0 / 60.0);
            line->runFrame(1.0 / 60.0);
            ASSERT_EQ(beside->system<PhysicsWorld>()->stateHash(), line->system<PhysicsWorld>()->stateHash())
                << "frame " << frame;
        }
        EXPECT_EQ(beside->objectCount(), line->objectCount());
    }
}

TEST(GameBuild, AGameNotTakenGoesWithTheBuild) {
    Log::setEcho(false);
    struct Case {
        const char* what;
        bool screenGiven;
    };
    for (const Case c : {Case{"the window never opened", false}, Case{"the renderer failed", true}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        {
            app::GameBuild build(optionsFor(1, dir), app::SoundOutput::Silent);
            if (c.screenGiven) build.setScreen({800, 600});
        }  // must not hang; the build owns its runtime, which the sanitizer run checks is freed
    }
}

}  // namespace
}  // namespace quendrel
