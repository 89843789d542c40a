#pragma once
// The whole program started offscreen on a level, as the screenshot tests of
// play want it: no sound device, the tutorial already seen, the sign-in prompt
// answered "Not now". A data folder of the test's own keeps what it stores.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Program.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"

namespace quendrel {

struct ProgramStart {
    bool captureEveryFrame = true;
    std::function<void(SettingsStore&)> seed;  // more stored values before the start
    bool fullLook = false;                      // the high graphics setting even outside QUENDREL_DOCS
};

// The running program, or none (with a failed expectation naming why).
inline std::unique_ptr<app::Program> startOnLevel(app::AppOptions options, const std::filesystem::path& dataDir,
                                                  const ProgramStart& how = {}) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    {
        SettingsStore store(dataDir / SettingsStore::kFileName);
        store.setInt("Tutorial", 1);  // no tutorial overlay over the lot
        if (how.seed) how.seed(store);
    }
    options.dataDir = dataDir.string();
    options.screenshot = (dataDir / "unused.png").string();
    // Levels drawn in software cost half as much without the sun's shadow
    // map; its own tests start it themselves, and the pictures kept for the
    // documentation (QUENDREL_DOCS) get the full look.
    if (!how.fullLook && !std::getenv("QUENDREL_DOCS")) options.graphics = "low";
    auto program = std::make_unique<app::Program>(options);
    std::string error;
    const bool started = program->start(error);
    EXPECT_TRUE(started) << error;
    if (!started) return nullptr;
    program->setCaptureEveryFrame(how.captureEveryFrame);
    program->frame();
    PlatformServices::of(program->runtime()).overlays().press(OverlayKind::SignInPrompt, "cancel");
    return program;
}

}  // namespace quendrel
