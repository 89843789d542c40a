/*
 * Builds the panel that stands in for a level that could not be loaded. The reason is broken into
 * lines first, since the panel's height and the places of its parts follow from their number. The
 * unbroken sentence is kept in a component in the panel's group, and the lookup at the end reads
 * it back from there.
 */
#include "content/LevelNotice.hpp"

#include <algorithm>
#include <utility>

#include "content/UiKit.hpp"
#include "engine/view/Sprites.hpp"
#include "game/hud/General.hpp"

namespace quendrel::content {
namespace {

constexpr std::size_t kLineWidth = 58;  // characters that fit the panel at the line height below
constexpr float kLineHeight = 0.05f;

std::string titleOf(int level) { return "Level " + std::to_string(level) + " could not be loaded"; }

}  // namespace

// Repeated spaces give empty words, which are skipped. With width 10, "one two three" becomes "one
// two" and "three", because one line would need 7 + 1 + 5 = 13. width must be at least 1, since
// the cutting loop ends only if each cut shortens the word.
std::vector<std::string> wrapWords(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        start = end + 1;
        // A word longer than a line (a long path) is cut where the line ends.
        while (word.size() > width) {
            // The line begun so far goes out first, which keeps the words in order.
            if (!line.empty()) lines.push_back(std::exchange(line, {}));
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > width) lines.push_back(std::exchange(line, {}));
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void buildLevelNotice(Runtime& rt, SceneObject& group, int level, const std::string& reason, General& hub) {
    UiKit ui(rt);
    SceneObject& notice = ui.group("LevelNotice", &group);
    notice.add<LevelNotice>().message = titleOf(level) + ": " + reason;
    // Each line takes 0.065, so five fit the least height of 0.8 (0.42 + 0.325 = 0.745); a sixth
    // makes the panel 0.81 high.
    const std::vector<std::string> lines = wrapWords(reason, kLineWidth);
    // Tall enough to cover the tutorial panel, which may open with the level.
    const float height = std::max(0.8f, 0.42f + kLineHeight * 1.3f * static_cast<float>(lines.size()));
    const float top = height * 0.5f;
    ui.image("LevelNoticeBackground", &notice, {Anchor::Center, {0.f, 0.f}, {1.6f, height}}, sprites::kPanel,
             Colour{kPanelColour.x, kPanelColour.y, kPanelColour.z, 1.f}, 30);
    ui.text("LevelNoticeTitle", &notice, {Anchor::Center, {0.f, top - 0.09f}, {1.5f, 0.08f}}, titleOf(level) + ":",
            0.07f, kGold, 31);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float y = top - 0.19f - kLineHeight * 1.3f * static_cast<float>(i);
        ui.text("LevelNoticeLine" + std::to_string(i), &notice, {Anchor::Center, {0.f, y}, {1.5f, kLineHeight}},
                lines[i], kLineHeight, kWhite, 31);
    }
    ui.button("LevelNoticeMenuButton", &notice, {Anchor::Center, {0.f, -top + 0.1f}, {0.5f, 0.12f}}, sprites::kPanel,
              kButtonColour, "Main Menu", hub, &General::MainMenuButton, 32);
}

std::optional<std::string> shownLevelNotice(const Runtime& rt) {
    if (const LevelNotice* notice = rt.findComponent<LevelNotice>()) return notice->message;
    return std::nullopt;
}

}  // namespace quendrel::content
