// Inside the game, core holds the state the folders share, and the other
// folders depend on one another in one direction: a folder that includes
// another is never included back by it, directly or through others.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Folder -> folders it includes -> where it first does ("file:line").
using FolderGraph = std::map<std::string, std::map<std::string, std::string>>;

FolderGraph gameFolderIncludes(const fs::path& game) {
    // Captures the folder after game/, so "game/hud/X.hpp" gives hud. An include of a file
    // directly under game/ has no second slash and does not match.
    static const std::regex kGameInclude(R"(^\s*#\s*include\s*"game/([^/"]+)/)");
    FolderGraph graph;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".hpp") continue;
        // The first part of the relative path is the folder, however deep the file lies:
        // hud/parts/X.cpp counts as hud.
        const std::string from = fs::relative(entry.path(), game).begin()->string();
        // Creates the entry even when the file includes no other folder. The lookup of core in the
        // test below relies on this, since at() throws for a missing key.
        graph[from];
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        // Includes within the same folder are no edge. emplace() keeps the first place found for a
        // pair of folders and ignores later ones.
        for (int n = 1; std::getline(in, line); ++n)
            if (std::regex_search(line, m, kGameInclude) && m[1] != from)
                graph[from].emplace(m[1], fs::relative(entry.path(), game).string() + ":" + std::to_string(n));
    }
    return graph;
}

// One cycle of folders, first folder repeated at the end; empty when there is none.
std::vector<std::string> findCycle(const FolderGraph& graph) {
    // Unseen must come first: mark[folder] creates missing entries with the value zero, which then
    // means not visited.
    enum Mark { Unseen, OnPath, Done };
    std::map<std::string, Mark> mark;
    std::vector<std::string> path, cycle;
    // Depth-first search; path holds the folders from the start to the current one. It is a
    // std::function so that the lambda can call itself.
    std::function<bool(const std::string&)> visit = [&](const std::string& folder) {
        mark[folder] = OnPath;
        path.push_back(folder);
        if (auto it = graph.find(folder); it != graph.end())
            for (const auto& [to, where] : it->second) {
                // Reaching a folder still on the path closes a circle. With a to b, b to c, c to d
                // and d to b, the path is a, b, c, d and the result is b, c, d, b; the lead-in a
                // is left out.
                if (mark[to] == OnPath) {
                    cycle.assign(std::find(path.begin(), path.end(), to), path.end());
                    cycle.push_back(to);
                    return true;
                }
                if (mark[to] == Unseen && visit(to)) return true;
            }
        // Everything reachable from here has been searched without a circle. Marking it Done lets
        // a second way to the same folder pass without being taken for one.
        path.pop_back();
        mark[folder] = Done;
        return false;
    };
    // Each unseen folder starts a search, because a circle may not be reachable from the first
    // one.
    for (const auto& [folder, edges] : graph)
        if (mark[folder] == Unseen && visit(folder)) return cycle;
    return {};
}

TEST(GameFolderCyclesTest, NoGameFolderIsIncludedBackByOneItIncludes) {
    const fs::path game = fs::path(QUENDREL_SOURCE_DIR) / "src" / "game";
    ASSERT_TRUE(fs::is_directory(game)) << game;
    const FolderGraph graph = gameFolderIncludes(game);
    // An empty graph has no circles, so without this check a wrong path would let the test pass.
    ASSERT_TRUE(graph.count("core") && graph.count("hud")) << "the game folders were not read";
    const std::vector<std::string> cycle = findCycle(graph);
    std::string story;
    // Written as i + 1 < size() because size() - 1 would wrap around for an empty cycle.
    for (std::size_t i = 0; i + 1 < cycle.size(); ++i)
        story += "\n  " + cycle[i] + " includes " + cycle[i + 1] + " (" + graph.at(cycle[i]).at(cycle[i + 1]) + ")";
    EXPECT_TRUE(cycle.empty()) << "game folders include each other in a circle:" << story;
    // core may include no other game folder at all, circle or not. The message reads begin() only
    // when the expectation fails, and then there is at least one entry.
    EXPECT_TRUE(graph.at("core").empty())
        << "core includes " << graph.at("core").begin()->first << " (" << graph.at("core").begin()->second << ")";
}

TEST(GameFolderCyclesTest, TheCheckFindsACircleOfAnyLength) {
    const auto edges = [](std::initializer_list<std::pair<const char*, const char*>> list) {
        FolderGraph g;
        for (const auto& [from, to] : list) {
            g[from][to] = "x";
            // Gives the target its own entry too, as the folder scan does for a folder without
            // includes.
            g[to];
        }
        return g;
    };
    struct Row {
        FolderGraph graph;
        std::size_t cycleFolders;  // 0: none
    } rows[] = {
        {edges({{"hud", "core"}, {"vehicle", "core"}, {"hud", "vehicle"}}), 0},
        {edges({{"hud", "vehicle"}, {"vehicle", "hud"}}), 2},
        {edges({{"menus", "hud"}, {"hud", "services"}, {"services", "menus"}, {"menus", "core"}}), 3},
        {edges({{"a", "b"}, {"b", "c"}, {"c", "d"}, {"d", "b"}}), 3},
        {edges({{"a", "b"}, {"a", "c"}, {"b", "d"}, {"c", "d"}}), 0},  // two ways to one folder is no circle
    };
    for (const Row& r : rows) {
        const std::vector<std::string> cycle = findCycle(r.graph);
        SCOPED_TRACE(testing::Message() << "expected a circle of " << r.cycleFolders);
        if (r.cycleFolders == 0) {
            EXPECT_TRUE(cycle.empty());
        } else {
            // The result repeats its first folder at the end, so a circle of three folders has
            // four entries.
            ASSERT_EQ(cycle.size(), r.cycleFolders + 1);
            EXPECT_EQ(cycle.front(), cycle.back());
            // Checks that each step is a real edge, so a list of the right length with the wrong
            // folders fails too.
            for (std::size_t i = 0; i + 1 < cycle.size(); ++i)
                EXPECT_TRUE(r.graph.at(cycle[i]).count(cycle[i + 1])) << cycle[i] << " -> " << cycle[i + 1];
        }
    }
}

}  // namespace
