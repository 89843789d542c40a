// The build gives each layer only the project folders it may use; this test
// covers what an include root cannot hide: the system's SDL, GL, OpenAL and
// Bullet headers stay behind the engine's adapters (and the renderer and
// program, which own the window and the GL context).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::regex kPlatformHeader(R"(^\s*#\s*include\s*<\s*(SDL|GL|GLES|EGL|KHR|AL/|al\.h|alc\.h|bullet/|bt[A-Z]|LinearMath/|BulletCollision/|BulletDynamics/|emscripten))");

std::vector<std::string> platformIncludes(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".hpp") continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (std::regex_search(line, kPlatformHeader))
                found.push_back(entry.path().string() + ":" + std::to_string(n) + ": " + line);
    }
    return found;
}

TEST(LayerIncludesTest, GameAndContentCodeIncludeNoPlatformLibrary) {
    for (const char* layer : {"game", "content"}) {
        const fs::path folder = fs::path(QUENDREL_SOURCE_DIR) / "src" / layer;
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
        for (const std::string& hit : platformIncludes(folder))
            ADD_FAILURE() << hit << " (game code reaches the platform through src/engine)";
    }
}

TEST(LayerIncludesTest, TheCheckSeesAPlatformInclude) {
    for (const char* line : {"#include <SDL.h>", "#include <GLES3/gl3.h>", "#  include <AL/al.h>",
                             "#include <btBulletDynamicsCommon.h>", "#include <SDL2/SDL_timer.h>"})
        EXPECT_TRUE(std::regex_search(std::string(line), kPlatformHeader)) << line;
    for (const char* line : {"#include <string>", "#include <glm/vec3.hpp>", "#include \"engine/audio/Sound.hpp\""})
        EXPECT_FALSE(std::regex_search(std::string(line), kPlatformHeader)) << line;
}

}  // namespace
