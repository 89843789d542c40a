/*
 * Turns an overlay's title, lines and buttons into pixel rectangles and wrapped lines of text,
 * with y growing upwards. The look is emptied first, then the card and buttons are placed, and
 * texts follow when a loaded font can measure them. Wrapped lines gather in a packed buffer and
 * are copied into the look, so the result holds no view of the working storage. Notices, toasts
 * and banners grow to fit their lines and return early; other kinds stack their texts down from
 * the card's top, then add button labels and a countdown.
 */
#include "render/OverlayLayout.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "render/FontAtlas.hpp"

namespace quendrel::render {
namespace {
// Line heights in screen heights: the same readable size on every screen.
constexpr float kTitleLine = 0.056f;
constexpr float kBodyLine = 0.04f;
constexpr float kPadding = 0.03f;
const Colour kTitleColour{1.f, 1.f, 1.f, 1.f};
const Colour kBodyColour{0.85f, 0.88f, 0.95f, 1.f};

// Wrapped lines in one buffer: clearing keeps the storage for the next layout.
struct WrappedLines {
    std::string chars;
    // Offsets rather than views, because appending to chars may move its storage.
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // offset, length

    void clear() {
        chars.clear();
        spans.clear();
    }
    void add(std::string_view line) {
        spans.emplace_back(chars.size(), line.size());
        chars.append(line);
    }
    std::size_t size() const { return spans.size(); }
    // The view holds only until the next add or clear.
    std::string_view operator[](std::size_t i) const {
        return std::string_view(chars).substr(spans[i].first, spans[i].second);
    }
};

// The strings a wrap works in, kept between layouts.
struct WrapBuffers {
    std::string line;
    std::string candidate;
};

// Cuts a word too long for a line into pieces that fit; the last piece is left
// in `piece` to begin the next line.
void breakLongWord(std::string_view word, float lineHeight, float maxWidth, const FontAtlas& font, WrappedLines& out,
                   std::string& piece, std::string& longer) {
    // With room for four equal letters, abcdefghij puts out abcd and efgh and leaves ij. wrapInto
    // passes its own line as piece, so it must have put that line out before this clears it.
    piece.clear();
    for (char c : word) {
        longer.assign(piece);
        longer += c;
        // Never split inside a UTF-8 sequence: continuation bytes stay with their lead.
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        // An empty piece takes its first character whatever the width, so a tiny maxWidth still
        // moves forward and puts out no empty line.
        if (!piece.empty() && !continuation && font.measure(longer, lineHeight) > maxWidth) {
            out.add(piece);
            piece.assign(1, c);
        } else {
            piece.swap(longer);
        }
    }
}

// Words are the runs between spaces; a line joins them with one space.
void wrapInto(std::string_view text, float lineHeight, float maxWidth, const FontAtlas& font, WrapBuffers& b,
              WrappedLines& out) {
    std::string& line = b.line;
    line.clear();
    std::size_t at = 0;
    // The last word sets at to one past text.size(), which ends the loop; empty text gives one
    // empty word and so no line.
    while (at <= text.size()) {
        std::size_t space = text.find(' ', at);
        if (space == std::string_view::npos) space = text.size();
        const std::string_view word = text.substr(at, space - at);
        at = space + 1;
        if (word.empty()) continue;
        b.candidate.assign(line);
        if (!line.empty()) b.candidate += ' ';
        b.candidate.append(word);
        // With six equal letters to a line, "go to camp" joins the first two words, finds the
        // third too wide, puts out "go to" and starts the next line with camp.
        if (font.measure(b.candidate, lineHeight) <= maxWidth) {
            line.swap(b.candidate);
            continue;
        }
        if (!line.empty()) out.add(line);
        if (font.measure(word, lineHeight) <= maxWidth) {
            line.assign(word);
        } else {
            // The tail stays in line, so the next word can still join it.
            breakLongWord(word, lineHeight, maxWidth, font, out, line, b.candidate);
        }
    }
    if (!line.empty()) out.add(line);
}

// A layout's working storage, kept per thread between layouts.
struct LayoutBuffers {
    WrapBuffers wrap;
    WrappedLines title;
    WrappedLines body;
};
}  // namespace

// The strings must be moved out before texts.clear() destroys them. Spares that a shorter look
// left unused stay underneath, which keeps the order from one layout to the next.
void OverlayLook::clear() {
    // Last first, so the next layout's first text gets this one's first storage.
    for (std::size_t i = texts.size(); i-- > 0;) spareTexts_.push_back(std::move(texts[i].text));
    texts.clear();
    buttons.clear();
    card = {};
    slim = false;
}

void OverlayLook::addText(std::string_view text, const ScreenRect& rect, float lineHeight, const Colour& colour) {
    std::string kept;
    if (!spareTexts_.empty()) {
        kept = std::move(spareTexts_.back());
        spareTexts_.pop_back();
    }
    kept.assign(text);
    texts.push_back({std::move(kept), rect, lineHeight, colour});
}

std::vector<std::string> wrapText(const std::string& text, float lineHeight, float maxWidth, const FontAtlas& font) {
    WrapBuffers buffers;
    WrappedLines wrapped;
    wrapInto(text, lineHeight, maxWidth, font, buffers, wrapped);
    std::vector<std::string> lines;
    lines.reserve(wrapped.size());
    for (std::size_t i = 0; i < wrapped.size(); ++i) lines.emplace_back(wrapped[i]);
    return lines;
}

OverlayLook layoutOverlay(const Overlay& o, glm::vec2 screen, const SafeArea& safe, const FontAtlas* font) {
    OverlayLook look;
    layoutOverlay(o, screen, safe, font, look);
    return look;
}

void layoutOverlay(const Overlay& o, glm::vec2 screen, const SafeArea& safe, const FontAtlas* font,
                   OverlayLook& look) {
    look.clear();
    const float unit = screen.y;
    look.slim = o.kind == OverlayKind::Notice || o.kind == OverlayKind::Toast;
    look.card = o.rect.pixels(screen, safe);
    // A full-screen ad's card reaches past the screen's sides: its texts go on the part that shows.
    const float left = std::max(look.card.x, 0.f), right = std::min(look.card.x + look.card.width, screen.x);
    const ScreenRect shown{left, look.card.y, std::max(0.f, right - left), look.card.height};
    // Each button gets a rectangle, labelled or not, so the label loop below can use one index for
    // both lists.
    for (const OverlayButton& b : o.buttons) look.buttons.push_back(b.rect.pixels(screen, safe));
    // The card and buttons are already set here, so they are drawn even when no text can be.
    if (!font || !font->loaded()) return;

    thread_local LayoutBuffers buffers;
    WrappedLines& title = buffers.title;
    WrappedLines& body = buffers.body;
    title.clear();
    body.clear();
    const float pad = kPadding * unit;
    const float textWidth = std::max(1.f, shown.width - 2.f * pad);
    const float titleH = kTitleLine * unit;
    const float bodyH = kBodyLine * unit;
    if (!o.title.empty()) wrapInto(o.title, titleH, textWidth, *font, buffers.wrap, title);
    for (const std::string& line : o.lines) wrapInto(line, bodyH, textWidth, *font, buffers.wrap, body);
    const auto titleLines = static_cast<float>(title.size());
    const auto bodyLines = static_cast<float>(body.size());

    if (look.slim || o.kind == OverlayKind::Banner) {
        // A bar round its lines: it grows about its centre when they need more room.
        const float needed = titleLines * titleH + bodyLines * bodyH * 1.2f + pad;
        if (needed > look.card.height) {
            look.card.y -= (needed - look.card.height) * 0.5f;
            look.card.height = needed;
        }
        float top = look.card.y + look.card.height * 0.5f + (titleLines * titleH + bodyLines * bodyH * 1.2f) * 0.5f;
        for (std::size_t i = 0; i < title.size(); ++i) {
            look.addText(title[i], {shown.x + pad, top - titleH, textWidth, titleH}, titleH, kTitleColour);
            top -= titleH;
        }
        for (std::size_t i = 0; i < body.size(); ++i) {
            top -= bodyH * 1.2f;
            // The line sits in the middle of its 1.2-line slot, a tenth of a line free on either
            // side.
            look.addText(body[i], {shown.x + pad, top + bodyH * 0.1f, textWidth, bodyH}, bodyH, kBodyColour);
        }
        return;
    }

    float y = look.card.y + look.card.height - pad;
    for (std::size_t i = 0; i < title.size(); ++i) {
        y -= titleH * 1.1f;
        look.addText(title[i], {shown.x + pad, y, textWidth, titleH}, titleH, kTitleColour);
    }
    if (title.size() > 0) y -= titleH * 0.3f;
    for (std::size_t i = 0; i < body.size(); ++i) {
        y -= bodyH * 1.25f;
        look.addText(body[i], {shown.x + pad, y, textWidth, bodyH}, bodyH, kBodyColour);
    }
    for (std::size_t i = 0; i < o.buttons.size(); ++i) {
        const ScreenRect& r = look.buttons[i];
        if (o.buttons[i].label.empty()) continue;
        // Half the button's height, capped at a title line: with a cap of 56, a button 80 high
        // gets 40 and one 200 high gets 56.
        const float h = std::min(r.height * 0.5f, titleH);
        const Colour c{1.f, 1.f, 1.f, o.buttons[i].enabled ? 1.f : 0.6f};
        look.addText(o.buttons[i].label, {r.x + r.height * 0.2f, r.y, r.width - r.height * 0.4f, r.height}, h, c);
    }
    // A negative countdown means there is none. Rounding up shows 3 for 2.1 and reaches 0 only at
    // zero itself. The corner box ends 0.03 of the screen's height from the right and top edges,
    // the same as kPadding.
    if (o.countdown >= 0.f) {
        const ScreenRect corner{shown.x + shown.width - 0.11f * unit, look.card.y + look.card.height - 0.1f * unit,
                                0.08f * unit, 0.07f * unit};
        char digits[16];
        // to_chars writes no terminator, so the text's length comes from the end it returns;
        // sixteen characters hold any int.
        const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<int>(std::ceil(o.countdown))).ptr;
        look.addText(std::string_view(digits, static_cast<std::size_t>(end - digits)), corner, 0.06f * unit,
                     Colour{1.f, 0.85f, 0.3f, 1.f});
    }
}

}  // namespace quendrel::render
