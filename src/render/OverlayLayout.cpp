#include "render/OverlayLayout.hpp"

#include <algorithm>
#include <cmath>

#include "render/FontAtlas.hpp"

namespace quendrel::render {
namespace {
// Line heights in screen heights: the same readable size on every screen.
constexpr float kTitleLine = 0.056f;
constexpr float kBodyLine = 0.04f;
constexpr float kPadding = 0.03f;
const Colour kTitleColour{1.f, 1.f, 1.f, 1.f};
const Colour kBodyColour{0.85f, 0.88f, 0.95f, 1.f};

void breakLongWord(const std::string& word, float lineHeight, float maxWidth, const FontAtlas& font,
                   std::vector<std::string>& out) {
    std::string piece;
    for (char c : word) {
        std::string longer = piece + c;
        // Never split inside a UTF-8 sequence: continuation bytes stay with their lead.
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (!piece.empty() && !continuation && font.measure(longer, lineHeight) > maxWidth) {
            out.push_back(piece);
            piece = std::string(1, c);
        } else {
            piece = std::move(longer);
        }
    }
    if (!piece.empty()) out.push_back(piece);
}
}  // namespace

std::vector<std::string> wrapText(const std::string& text, float lineHeight, float maxWidth, const FontAtlas& font) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t space = text.find(' ', at);
        if (space == std::string::npos) space = text.size();
        const std::string word = text.substr(at, space - at);
        at = space + 1;
        if (word.empty()) continue;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (font.measure(joined, lineHeight) <= maxWidth) {
            line = joined;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line.clear();
        if (font.measure(word, lineHeight) <= maxWidth) {
            line = word;
        } else {
            breakLongWord(word, lineHeight, maxWidth, font, lines);
            line = lines.back();
            lines.pop_back();
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

OverlayLook layoutOverlay(const Overlay& o, glm::vec2 screen, const SafeArea& safe, const FontAtlas* font) {
    OverlayLook look;
    const float unit = screen.y;
    look.slim = o.kind == OverlayKind::Notice || o.kind == OverlayKind::Toast;
    look.card = o.rect.pixels(screen, safe);
    // A full-screen ad's card reaches past the screen's sides: its texts go on the part that shows.
    const float left = std::max(look.card.x, 0.f), right = std::min(look.card.x + look.card.width, screen.x);
    const ScreenRect shown{left, look.card.y, std::max(0.f, right - left), look.card.height};
    for (const OverlayButton& b : o.buttons) look.buttons.push_back(b.rect.pixels(screen, safe));
    if (!font || !font->loaded()) return look;

    const float pad = kPadding * unit;
    const float textWidth = std::max(1.f, shown.width - 2.f * pad);
    const float titleH = kTitleLine * unit;
    const float bodyH = kBodyLine * unit;
    std::vector<std::string> title = o.title.empty() ? std::vector<std::string>{} : wrapText(o.title, titleH, textWidth, *font);
    std::vector<std::string> body;
    for (const std::string& line : o.lines)
        for (std::string& part : wrapText(line, bodyH, textWidth, *font)) body.push_back(std::move(part));

    if (look.slim || o.kind == OverlayKind::Banner) {
        // A bar round its lines: it grows about its centre when they need more room.
        const float needed = static_cast<float>(title.size()) * titleH + static_cast<float>(body.size()) * bodyH * 1.2f +
                             pad;
        if (needed > look.card.height) {
            look.card.y -= (needed - look.card.height) * 0.5f;
            look.card.height = needed;
        }
        float top = look.card.y + look.card.height * 0.5f +
                    (static_cast<float>(title.size()) * titleH + static_cast<float>(body.size()) * bodyH * 1.2f) * 0.5f;
        for (const std::string& l : title) {
            look.texts.push_back({l, {shown.x + pad, top - titleH, textWidth, titleH}, titleH, kTitleColour});
            top -= titleH;
        }
        for (const std::string& l : body) {
            top -= bodyH * 1.2f;
            look.texts.push_back({l, {shown.x + pad, top + bodyH * 0.1f, textWidth, bodyH}, bodyH, kBodyColour});
        }
        return look;
    }

    float y = look.card.y + look.card.height - pad;
    for (const std::string& l : title) {
        y -= titleH * 1.1f;
        look.texts.push_back({l, {shown.x + pad, y, textWidth, titleH}, titleH, kTitleColour});
    }
    if (!title.empty()) y -= titleH * 0.3f;
    for (const std::string& l : body) {
        y -= bodyH * 1.25f;
        look.texts.push_back({l, {shown.x + pad, y, textWidth, bodyH}, bodyH, kBodyColour});
    }
    for (std::size_t i = 0; i < o.buttons.size(); ++i) {
        const ScreenRect& r = look.buttons[i];
        if (o.buttons[i].label.empty()) continue;
        const float h = std::min(r.height * 0.5f, titleH);
        const Colour c{1.f, 1.f, 1.f, o.buttons[i].enabled ? 1.f : 0.6f};
        look.texts.push_back({o.buttons[i].label, {r.x + r.height * 0.2f, r.y, r.width - r.height * 0.4f, r.height}, h, c});
    }
    if (o.countdown >= 0.f) {
        const ScreenRect corner{shown.x + shown.width - 0.11f * unit, look.card.y + look.card.height - 0.1f * unit,
                                0.08f * unit, 0.07f * unit};
        look.texts.push_back({std::to_string(static_cast<int>(std::ceil(o.countdown))), corner, 0.06f * unit,
                              Colour{1.f, 0.85f, 0.3f, 1.f}});
    }
    return look;
}

}  // namespace quendrel::render
