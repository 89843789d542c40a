/*
 * Reports each include under a source tree that reaches a layer or engine folder its file may not
 * use. checkTree hands the source files one by one to checkFile, which reads the include lines
 * with includesOf, finds the file each lands on with resolve, and tests that destination against
 * the Rules passed in. Layers are tested first; engine folder tiers matter only when both ends lie
 * in the engine. The rules come from buildLayers and readEngineOrder and must be built before any
 * check. Breaches are returned as text, while an unreadable or incomplete README throws.
 */
#include "IncludeRules.hpp"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace quendrel::layercheck {

namespace {

// The match is case-sensitive. It limits which files are scanned, not what they may include: a
// target with another extension is still checked.
bool isSource(const fs::path& p) {
    const auto ext = p.extension();
    return ext == ".cpp" || ext == ".hpp" || ext == ".h" || ext == ".cc" || ext == ".inl";
}

// The guard matters because an empty path has no first element to dereference.
std::string firstComponent(const fs::path& relative) {
    return relative.empty() ? std::string() : relative.begin()->string();
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

// Where the compiler finds the include: the including file's folder (quoted
// includes only), then the include roots of the layers the file's layer links.
// A spelling that only another layer's root would satisfy is resolved there
// too, so the breach is named instead of left to a compiler error.
std::optional<fs::path> resolve(const Include& inc, const fs::path& src, const fs::path& file,
                                const std::vector<std::string>& visible) {
    // With an error code, the existence tests answer false for a path that cannot be examined
    // instead of throwing.
    std::error_code ec;
    if (!inc.angle) {
        const fs::path local = file.parent_path() / inc.spelled;
        if (fs::is_regular_file(local, ec)) return fs::weakly_canonical(local);
    }
    const fs::path spelled(inc.spelled);
    const std::string head = firstComponent(spelled);
    // The layer name is part of the spelling, so the lookup starts at src itself:
    // "engine/core/X.hpp" has the head "engine" and is tried as src/engine/core/X.hpp.
    for (const std::string& layer : visible)
        if (head == layer && fs::is_regular_file(src / spelled, ec)) return fs::weakly_canonical(src / spelled);
    if (fs::is_directory(src / head, ec) && fs::is_regular_file(src / spelled, ec))
        return fs::weakly_canonical(src / spelled);
    return std::nullopt;  // a system or library header
}

// The path must start with the engine component, which is skipped unread. A file directly in
// engine gives an empty string.
std::string engineFolder(const fs::path& relativeToSrc) {
    // "engine/platform/services/X.hpp" -> "platform/services"
    fs::path folder;
    auto it = relativeToSrc.begin();
    ++it;
    for (; it != relativeToSrc.end(); ++it)
        if (std::next(it) != relativeToSrc.end()) folder /= *it;
    return folder.generic_string();
}

}  // namespace

std::vector<Include> includesOf(std::istream& in) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    std::string line;
    std::smatch m;
    bool inComment = false;
    for (int n = 1; std::getline(in, line); ++n) {
        // Block comments that open on a line of their own hide the lines they span.
        if (inComment) {
            // The whole closing line is skipped too, including whatever follows the end of the
            // comment.
            if (line.find("*/") != std::string::npos) inComment = false;
            continue;
        }
        if (std::regex_search(line, m, kInclude)) {
            found.push_back({n, m[2].str(), m[1] == "<"});
            continue;
        }
        const auto open = line.find("/*");
        if (open != std::string::npos && line.find_first_not_of(" \t") == open &&
            line.find("*/", open + 2) == std::string::npos)
            inComment = true;
    }
    return found;
}

// Each layer must list itself, because checkFile makes no exception for includes within a layer.
// The lists also appear in the breach messages in this order.
std::map<std::string, std::vector<std::string>> buildLayers() {
    // Mirrors the layer targets in CMakeLists.txt (engine, game, content,
    // render, app_lib) and what each links.
    return {
        {"engine", {"engine"}},
        {"game", {"game", "engine"}},
        {"content", {"content", "game", "engine"}},
        {"render", {"render", "engine"}},
        {"app", {"app", "engine", "content", "game", "render"}},
    };
}

std::map<std::string, int> readEngineOrder(const fs::path& readme) {
    std::ifstream in(readme);
    if (!in) throw std::runtime_error(readme.string() + " cannot be read; it states the engine's folder order.");
    std::map<std::string, int> tiers;
    std::string line;
    bool inBlock = false, seen = false;
    int tier = 0;
    while (std::getline(in, line)) {
        if (!inBlock) {
            if (line.rfind("```folder-order", 0) == 0) inBlock = seen = true;
            continue;
        }
        if (line.rfind("```", 0) == 0) break;
        // Without a note the position is npos, and substr then keeps the whole line.
        const auto note = line.find(" -- ");
        std::istringstream words(line.substr(0, note));
        std::string folder;
        bool any = false;
        while (words >> folder) {
            // A folder listed twice keeps its later, higher tier.
            tiers[folder] = tier;
            any = true;
        }
        // Blank lines use up no tier: "a b", an empty line, then "c" gives a and b tier 0 and c
        // tier 1.
        if (any) ++tier;
    }
    if (!seen || tiers.empty())
        throw std::runtime_error(readme.string() + " has no ```folder-order block listing the engine's folders.");
    return tiers;
}

std::vector<std::string> checkFile(const Rules& rules, const fs::path& srcIn, const fs::path& fileIn) {
    // Both paths are made canonical, as resolve does with its results, so that symbolic links or
    // ".." cannot upset the relative paths compared below.
    const fs::path src = fs::weakly_canonical(srcIn);
    const fs::path file = fs::weakly_canonical(fileIn);
    const fs::path rel = fs::relative(file, src);
    const std::string where = "src/" + rel.generic_string();
    const std::string layer = firstComponent(rel);
    std::vector<std::string> breaches;
    const auto sees = rules.sees.find(layer);
    // Without an entry there is no list of visible layers to check includes against, so this
    // single breach ends the file.
    if (sees == rules.sees.end()) {
        breaches.push_back(where + ":1: src/" + layer + " is not a layer the build knows; add it to the layer table.");
        return breaches;
    }
    const std::string fromFolder = layer == "engine" ? engineFolder(rel) : "";
    // An empty result keeps an unlisted folder apart from one on tier 0.
    const auto tierOf = [&](const std::string& folder) -> std::optional<int> {
        const auto it = rules.engineTier.find(folder);
        if (it == rules.engineTier.end()) return std::nullopt;
        return it->second;
    };
    // Checking goes on after this breach, since the layer rules still apply to the file.
    if (layer == "engine" && !tierOf(fromFolder))
        breaches.push_back(where + ":1: the engine folder " + fromFolder +
                           " has no place in the folder order in src/engine/README.md.");

    std::ifstream in(file);
    for (const Include& inc : includesOf(in)) {
        const auto target = resolve(inc, src, file, sees->second);
        if (!target) continue;
        const std::string spelled = inc.angle ? "<" + inc.spelled + ">" : "\"" + inc.spelled + "\"";
        const std::string at = where + ":" + std::to_string(inc.line) + ": #include " + spelled;
        const fs::path targetRel = fs::relative(*target, src);
        // A relative path that begins with ".." has left src, for instance through a quoted
        // include that climbs too far.
        if (targetRel.empty() || firstComponent(targetRel) == "..") {
            breaches.push_back(at + " lands on " + target->string() + ", outside src/; code in src/" + layer +
                               " may include only the layers it links (" + joined(sees->second) + ").");
            continue;
        }
        const std::string targetLayer = firstComponent(targetRel);
        const std::string landing = "src/" + targetRel.generic_string();
        if (std::find(sees->second.begin(), sees->second.end(), targetLayer) == sees->second.end()) {
            breaches.push_back(at + " lands on " + landing + " in the " + targetLayer + " layer, but code in src/" +
                               layer + " may include only " + joined(sees->second) + ".");
            continue;
        }
        if (layer != "engine" || targetLayer != "engine") continue;
        const std::string toFolder = engineFolder(targetRel);
        // This must come before the tier comparison, where equal tiers count as a breach and would
        // forbid a folder its own headers.
        if (toFolder == fromFolder) continue;
        // From tier 2, targets on tiers 0 and 1 pass, another folder on tier 2 is "beside" and
        // tier 3 is "above". When the including folder has no tier the comparison is skipped, as
        // that was already reported once for the file.
        const auto fromTier = tierOf(fromFolder), toTier = tierOf(toFolder);
        if (!toTier) {
            breaches.push_back(at + " lands on " + landing + " in the engine folder " + toFolder +
                               ", which has no place in the folder order in src/engine/README.md.");
        } else if (fromTier && *toTier >= *fromTier) {
            breaches.push_back(at + " lands on " + landing + ", but engine/" + fromFolder +
                               " may include only engine folders below it and engine/" + toFolder +
                               (*toTier == *fromTier ? " is beside it" : " is above it") +
                               " in the folder order in src/engine/README.md.");
        }
    }
    return breaches;
}

std::vector<std::string> checkTree(const Rules& rules, const fs::path& src) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(src))
        if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    std::vector<std::string> breaches;
    for (const fs::path& f : files) {
        auto found = checkFile(rules, src, f);
        breaches.insert(breaches.end(), found.begin(), found.end());
    }
    return breaches;
}

}  // namespace quendrel::layercheck
