// Where the settings go: the command line, QUENDREL_DATA_DIR, then the user's
// data folder by the XDG rule, and never the filesystem root.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/platform/DataDirectory.hpp"
#include "support/TempDir.hpp"

using namespace quendrel;
namespace fs = std::filesystem;

namespace {

#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__) && !defined(__APPLE__)
// These tests fix how resolveDataDirectory picks a folder when its sources disagree, are empty or
// are relative. The first two feed it a lookup function in place of the real environment, where a
// null answer means the variable is unset and an empty string means it is set to nothing. The last
// one goes through the process environment, so it has to save, change and restore three variables
// around a single call. TempDir folders stand for the home and XDG folders, so the expected paths
// are built from them.
TEST(DataDirectory, FollowsTheCommandLineTheEnvironmentAndTheXdgRule) {
    TempDir home;
    TempDir xdg;
    const std::string h = home.path().string();
    const std::string x = xdg.path().string();
    const fs::path homeFolder = home.path() / ".local" / "share" / "Quendrel" / "quendrel";
    struct Case {
        std::string commandLine;
        std::map<std::string, std::string> environment;
        fs::path expected;
    };
    const Case cases[] = {
        {"", {{"HOME", h}}, homeFolder},
        {"", {{"HOME", h}, {"XDG_DATA_HOME", x}}, xdg.path() / "Quendrel" / "quendrel"},
        {"", {{"HOME", h}, {"XDG_DATA_HOME", ""}}, homeFolder},            // empty counts as unset
        {"", {{"HOME", h}, {"XDG_DATA_HOME", "data"}}, homeFolder},        // relative counts as unset
        {"", {{"HOME", h}, {"XDG_DATA_HOME", "./x/../y"}}, homeFolder},
        {"", {{"HOME", h}, {"QUENDREL_DATA_DIR", x}}, x},
        {"", {{"HOME", h}, {"QUENDREL_DATA_DIR", ""}}, homeFolder},
        {x, {{"HOME", h}, {"QUENDREL_DATA_DIR", "/elsewhere"}}, x},
    };
    for (const Case& c : cases) {
        // The returned pointer refers to text held in the case's own map, so it stays valid for
        // the whole resolve call.
        const EnvironmentLookup lookup = [&c](const char* name) -> const char* {
            auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        std::string shown = "command line '" + c.commandLine + "'";
        for (const auto& [name, value] : c.environment) shown += ", " + name + "='" + value + "'";
        const fs::path folder = resolveDataDirectory(c.commandLine, lookup);
        EXPECT_EQ(folder, c.expected) << shown;
        EXPECT_TRUE(folder.is_absolute()) << shown;
    }
    // Nothing in the test itself creates this folder, so it can only come from the resolve calls
    // that chose it.
    EXPECT_TRUE(fs::is_directory(homeFolder)) << "the user's data folder is made when it is missing";
}

TEST(DataDirectory, WithoutAUsableHomeTheFolderIsNeverTheFilesystemRoot) {
    for (const char* home : {"", "relative/home"}) {
        // XDG_DATA_HOME is empty here, so it falls through to HOME, which is empty or relative;
        // neither gives a base folder and xdgDataHome has no value.
        const EnvironmentLookup lookup = [home](const char* name) -> const char* {
            const std::string n = name;
            if (n == "HOME") return home;
            if (n == "XDG_DATA_HOME") return "";
            return nullptr;
        };
        EXPECT_FALSE(xdgDataHome(lookup).has_value()) << "HOME='" << home << "'";
        const fs::path folder = resolveDataDirectory("", lookup);
        EXPECT_EQ(folder.filename(), "quendrel-data") << "HOME='" << home << "'";
        // Gluing an empty HOME to a folder name with a slash would give "/quendrel-data", whose
        // parent is the root; this check catches that.
        EXPECT_NE(folder.parent_path(), fs::path("/")) << "HOME='" << home << "'";
    }
}

// The same through the real environment, the way the game starts.
TEST(DataDirectory, AnEmptyXdgDataHomeInTheProcessEnvironmentMeansHomeLocalShare) {
    TempDir home;
    const char* oldHome = std::getenv("HOME");
    // The text is copied at once because setenv may invalidate the pointer from getenv; later
    // oldHome serves only to tell a set variable from an unset one.
    const std::string savedHome = oldHome ? oldHome : "";
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldOwn = std::getenv(kDataDirEnvironment);
    const std::string savedOwn = oldOwn ? oldOwn : "";
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_DATA_HOME", "", 1);
    unsetenv(kDataDirEnvironment);
    const fs::path folder = resolveDataDirectory();
    // The environment is put back before the result is checked, and a variable that was unset is
    // unset again, not left as an empty string.
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    // This needs no else branch: the variable was already removed above, which is the right state
    // if it was unset to begin with.
    if (oldOwn) setenv(kDataDirEnvironment, savedOwn.c_str(), 1);
    EXPECT_EQ(folder, home.path() / ".local" / "share" / "Quendrel" / "quendrel");
}
#endif

}  // namespace
