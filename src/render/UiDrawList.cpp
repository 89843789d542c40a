/*
 * Turns the scene's UI elements and the online services' overlays into one list of coloured quads,
 * vertices with indices, in back-to-front order. UiCollector::collect rebuilds that list on each
 * call: it gathers the active elements, gives each a key made of its path through the scene tree,
 * sorts by those keys and then writes one element after another. Everything drawn passes through
 * QuadWriter, so the order of the calls is the order of the quads in the list. The focus ring
 * follows the sorted elements, and the overlays follow the ring. Text takes its size and box from
 * fitText and its glyphs from the font's layout, which hands them to a sink that adds the colour.
 */
#include "render/UiDrawList.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "engine/core/Runtime.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/platform/services/Overlays.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/view/ImageRotation.hpp"
#include "render/FontAtlas.hpp"
#include "render/OverlayLayout.hpp"
#include "render/TextFit.hpp"

namespace quendrel::render {
namespace {

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

const Colour kDefaultButton{0.18f, 0.45f, 0.85f, 0.92f};

// The code travels in each vertex as a float. drawOverlays writes 1 for its progress bar without
// calling this, so Horizontal has to stay 1.
int fillCode(FillMethod m) {
    switch (m) {
        case FillMethod::None:
            return 0;
        case FillMethod::Horizontal:
            return 1;
        case FillMethod::Vertical:
            return 2;
        case FillMethod::Radial360:
            return 3;
    }
    // A value outside the enumerators, which a cast can produce, counts as no fill.
    return 0;
}

// Appends quads of four vertices and six indices to a list it doesn't own; the list must outlive
// the writer.
class QuadWriter {
public:
    explicit QuadWriter(UiDrawList& out) : out_(out) {}

    // Turns the corners about the rectangle's centre, while u and v keep the unturned -1..1
    // corner, so the shape turns along with its quad. With degrees 90 and half size (10, 5), cs is
    // 0 and sn is -1: the upper left corner (-10, 5) lands at (5, 10), now the upper right, which
    // is a clockwise turn.
    void sprite(const ScreenRect& r, Colour c, UiShape shape, int fill, float amount, float degrees) {
        const glm::vec2 centre = r.center();
        const float rad = glm::radians(-degrees);  // clockwise on a y-up screen
        const float cs = std::cos(rad), sn = std::sin(rad);
        const glm::vec2 half{r.width * 0.5f, r.height * 0.5f};
        // Width over height, 4 for a 200 by 50 bar; a flat rectangle gets 1 instead of a division
        // by zero.
        const float aspect = r.height > 0 ? r.width / r.height : 1.f;
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // Read before the pushes: the quad's indices count from its own first vertex.
        const auto first = static_cast<std::uint32_t>(out_.vertices.size());
        for (auto& k : corners) {
            const glm::vec2 d = k * half;
            const glm::vec2 p = centre + glm::vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
            push(p.x, p.y, k.x, k.y, c, static_cast<float>(shape), fill, amount, aspect);
        }
        indices(first);
    }
    // The shape slot holds -1 instead of a UiShape, and u and v are the font's coordinates rather
    // than -1..1. Fill and aspect are neutral here.
    void glyph(const GlyphQuad& q, Colour c) {
        const auto first = static_cast<std::uint32_t>(out_.vertices.size());
        push(q.x0, q.y0, q.u0, q.v0, c, -1.f, 0, 1.f, 1.f);
        push(q.x1, q.y0, q.u1, q.v0, c, -1.f, 0, 1.f, 1.f);
        push(q.x1, q.y1, q.u1, q.v1, c, -1.f, 0, 1.f, 1.f);
        push(q.x0, q.y1, q.u0, q.v1, c, -1.f, 0, 1.f, 1.f);
        indices(first);
    }

private:
    // The braces fill the vertex by position, so this order has to match the order of the vertex's
    // fields.
    void push(float x, float y, float u, float v, Colour c, float shape, int fill, float amount, float aspect) {
        out_.vertices.push_back({x,
                                 y,
                                 u,
                                 v,
                                 {toByte(c.x), toByte(c.y), toByte(c.z), toByte(c.w)},
                                 shape,
                                 static_cast<float>(fill),
                                 amount,
                                 aspect});
    }
    // Two triangles sharing the diagonal from the first corner to the third: 8 gives 8, 9, 10 and
    // 8, 10, 11. This relies on the corners being pushed in order round the quad.
    void indices(std::uint32_t i) { out_.indices.insert(out_.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3}); }
    UiDrawList& out_;
};

// Lets the font lay out glyphs without knowing their colour. It borrows the writer and lives for
// one pass over the text.
class ColouredGlyphs final : public GlyphSink {
public:
    ColouredGlyphs(QuadWriter& writer, Colour colour) : writer_(writer), colour_(colour) {}
    void glyph(const GlyphQuad& q) override { writer_.glyph(q, colour_); }

private:
    QuadWriter& writer_;
    Colour colour_;
};

// Lays the lines from the top down at the size fitText chose. The rim and the letters share one
// routine, differing only in colour and shift, so they break and align alike.
void drawLines(std::string_view content, Colour colour, float lineHeight, TextAlign align, const ScreenRect& r,
               const FontAtlas& font, QuadWriter& writer, bool outlined = false) {
    const TextFit fit = fitText(content, lineHeight, align, r, font);
    if (fit.lines == 0) return;
    auto lay = [&](Colour c, glm::vec2 shift) {
        // The y axis points up, so the top is the box's y plus its height. A box at y 100 and 60
        // high, with lines of 30, starts its first line at 160 and its second at 130.
        float top = fit.drawn.y + fit.drawn.height + shift.y;
        ColouredGlyphs sink(writer, c);
        forEachLine(content, [&](std::string_view l) {
            // Measured at the shrunk height, not the requested one, or centred and right-aligned
            // lines would be off. In a rectangle at x 100, 200 wide, a line of 120 starts at 140
            // when centred and at 180 when right-aligned.
            const float w = font.measure(l, fit.lineHeight);
            float x = r.x + shift.x;
            if (align == TextAlign::Center) x += (r.width - w) * 0.5f;
            if (align == TextAlign::Right) x += r.width - w;
            const float baseline = top - fit.lineHeight + font.descent(fit.lineHeight);
            font.layout(l, x, baseline, fit.lineHeight, sink);
            top -= fit.lineHeight;
        });
    };
    // The shift follows the letter size within limits: a line height of 40 gives 1.8 pixels, 10 is
    // raised to 1 and 100 is held at 2.5.
    if (outlined) {
        // The rim: the letters four times in dark, a little off each way, under the letters themselves.
        // A thin rim: a big title keeps letters, not a shadow block.
        const float d = std::clamp(fit.lineHeight * 0.045f, 1.f, 2.5f);
        // The rim's alpha follows the text's, so a fading title takes its rim with it.
        const Colour rim{0.02f, 0.03f, 0.05f, colour.w * 0.75f};
        for (const glm::vec2 shift : {glm::vec2{-d, -d}, glm::vec2{d, -d}, glm::vec2{-d, d}, glm::vec2{d, d}})
            lay(rim, shift);
    }
    lay(colour, {0.f, 0.f});
}

// The font size is a fraction of the screen's height: 0.05 on a screen 1080 high asks for lines of
// 54 pixels, before any shrinking.
void drawText(const Text& text, const ScreenRect& r, float screenHeight, const FontAtlas& font, QuadWriter& writer) {
    drawLines(text.text, text.colour, text.fontSize * screenHeight, text.align, r, font, writer, text.outlined);
}

// The online services' screens (sign-in, ads, leaderboard, notices) over the game.
void drawOverlays(Runtime& runtime, glm::vec2 screen, const FontAtlas* font, QuadWriter& writer, int& count) {
    auto* services = runtime.system<PlatformServices>();
    if (!services) return;
    const float unit = screen.y;
    // Without a loaded font the cards, bars and buttons are still drawn, just without words.
    const bool text = font && font->loaded();
    services->overlays().forEach([&](const Overlay& overlay) {
        const Overlay* o = &overlay;
        thread_local OverlayLook look;  // kept: a dialog laid out every frame reuses its storage
        // Has to run before look is read, since the storage is shared by the overlays in turn and
        // still holds the previous one's layout.
        layoutOverlay(*o, screen, services->overlays().safeArea(), font, look);
        // Dims the full screen, including overlays written earlier in this loop; its own card
        // comes after and stays bright.
        if (o->modal) writer.sprite({0, 0, screen.x, screen.y}, {0.f, 0.f, 0.f, 0.6f}, UiShape::Rect, 0, 1.f, 0.f);
        // A modal card is opaque: nothing of the game below reads through it.
        const Colour cardColour = o->kind == OverlayKind::Banner ? Colour{0.1f, 0.1f, 0.12f, 0.95f}
                                  : look.slim                    ? Colour{0.08f, 0.08f, 0.1f, 0.9f}
                                  : o->modal                     ? Colour{0.13f, 0.16f, 0.24f, 1.f}
                                                                 : Colour{0.13f, 0.16f, 0.24f, 0.97f};
        writer.sprite(look.card, cardColour, look.slim ? UiShape::Bar : UiShape::Panel, 0, 1.f, 0.f);
        // A negative progress means the overlay has no bar.
        if (o->progress >= 0.f) {
            const ScreenRect bar{look.card.x + look.card.width * 0.1f, look.card.y + look.card.height * 0.3f,
                                 look.card.width * 0.8f, 0.025f * unit};
            writer.sprite(bar, {0.3f, 0.32f, 0.38f, 1.f}, UiShape::Bar, 0, 1.f, 0.f);
            // The same rectangle again over the grey track, filled horizontally (code 1) up to the
            // progress; anything above 1 shows as full.
            writer.sprite(bar, {0.3f, 0.85f, 0.4f, 1.f}, UiShape::Bar, 1, std::clamp(o->progress, 0.f, 1.f), 0.f);
        }
        // The layout's buttons run parallel to the overlay's, so look.buttons needs a rectangle at
        // the index of each labelled button.
        for (std::size_t i = 0; i < o->buttons.size(); ++i) {
            const OverlayButton& b = o->buttons[i];
            if (b.label.empty()) continue;  // a banner's whole strip is its button
            writer.sprite(look.buttons[i], b.enabled ? Colour{0.2f, 0.5f, 0.9f, 1.f} : Colour{0.35f, 0.37f, 0.42f, 1.f},
                          UiShape::Panel, 0, 1.f, 0.f);
        }
        if (text)
            for (const OverlayTextBox& t : look.texts)
                drawLines(t.text, t.colour, t.lineHeight, TextAlign::Center, t.rect, *font, writer);
        ++count;
    });
}

// How a touch control without an Image of its own is drawn.
struct ControlLook {
    UiShape shape;
    Colour colour;
};
// The type is tested before the name, so a steering wheel named "Gas" is still drawn as a wheel.
// Names match exactly, case included; other names get the round blue button.
ControlLook lookOf(const TouchControl& control) {
    if (dynamic_cast<const SteeringWheel*>(&control)) return {UiShape::Wheel, {0.92f, 0.92f, 0.95f, 0.9f}};
    // Rect is the sign by which collect skips a control, so a visible control must not be given
    // that shape here.
    if (dynamic_cast<const DragArea*>(&control)) return {UiShape::Rect, {0, 0, 0, 0}};
    const std::string& n = control.name;
    if (n == "Gas") return {UiShape::Pedal, {0.2f, 0.78f, 0.3f, 0.95f}};
    if (n == "Brake") return {UiShape::Pedal, {0.85f, 0.2f, 0.18f, 0.95f}};
    if (n == "Left") return {UiShape::ArrowLeft, {0.95f, 0.95f, 0.95f, 0.9f}};
    if (n == "Right") return {UiShape::ArrowRight, {0.95f, 0.95f, 0.95f, 0.9f}};
    return {UiShape::Round, {0.2f, 0.45f, 0.85f, 0.9f}};
}

}  // namespace

// The table is built on the first call and only searched afterwards. A name it doesn't hold, an
// empty one included, gives a plain rectangle.
UiShape shapeForSprite(const std::string& sprite) {
    static const std::unordered_map<std::string, UiShape> shapes = {
        {"rect", UiShape::Rect},
        {"panel", UiShape::Panel},
        {"round", UiShape::Round},
        {"ring", UiShape::Ring},
        {"star", UiShape::Star},
        {"stars3", UiShape::Stars3},
        {"pedal", UiShape::Pedal},
        {"arrow_left", UiShape::ArrowLeft},
        {"arrow_right", UiShape::ArrowRight},
        {"arrow_up", UiShape::ArrowUp},
        {"arrow_down", UiShape::ArrowDown},
        {"wheel", UiShape::Wheel},
        {"pause", UiShape::Pause},
        {"play", UiShape::Play},
        {"camera", UiShape::Camera},
        {"reverse", UiShape::Reverse},
        {"check", UiShape::Check},
        {"cross", UiShape::Cross},
        {"lock", UiShape::Lock},
        {"coin", UiShape::Coin},
        {"sound", UiShape::Sound},
        {"bar", UiShape::Bar},
    };
    auto it = shapes.find(sprite);
    return it == shapes.end() ? UiShape::Rect : it->second;
}

// The disabled look wins over the pressed one. Held white becomes (0.68, 0.6, 0.55) with its alpha
// unchanged; disabling also fades, taking an alpha of 0.9 to 0.54.
Colour buttonTint(Colour colour, bool pressed, bool interactable) {
    if (!interactable) return {colour.x * 0.55f, colour.y * 0.55f, colour.z * 0.55f, colour.w * 0.6f};
    if (pressed) {
        // Darker and a little warmer, so a held pedal reads at once.
        return {colour.x * 0.6f + 0.08f, colour.y * 0.6f, colour.z * 0.55f, colour.w};
    }
    return colour;
}

namespace {
// The keyboard and gamepad focus: a bright frame just outside the button,
// drawn over everything else on the screen.
void drawFocusRing(const ScreenRect& r, float screenHeight, QuadWriter& writer) {
    const Colour kRing{1.f, 0.85f, 0.2f, 1.f};
    // About 8.6 pixels on a screen 1080 high, and never thinner than 2.
    const float w = std::max(2.f, screenHeight * 0.008f), gap = w;
    // x0 and y0 are the ring's outer edges, but x1 and y1 are where the right and top bars begin,
    // hence the extra w in the spans. With w 8 and a button from 100 to 300, x0 is 84, x1 is 308
    // and across is 232, ending at 316.
    const float x0 = r.x - gap - w, y0 = r.y - gap - w, x1 = r.x + r.width + gap, y1 = r.y + r.height + gap;
    const float across = x1 + w - x0, up = y1 + w - y0;
    for (const ScreenRect& side : {ScreenRect{x0, y0, across, w}, ScreenRect{x0, y1, across, w},
                                   ScreenRect{x0, y0, w, up}, ScreenRect{x1, y0, w, up}})
        writer.sprite(side, kRing, UiShape::Rect, 0, 1.f, 0.f);
}
}  // namespace

// Keys of all entries lie end to end in keys_, and an entry stores a start and a length rather
// than a pointer, because keys_ may move as it grows.
void UiCollector::keyOf(const SceneObject& object, Entry& entry) {
    // The path from the root down: (order, sequence among siblings) per level.
    entry.keyStart = static_cast<std::uint32_t>(keys_.size());
    for (const SceneObject* o = &object; o; o = o->parent()) {
        int order = 0;
        // An ancestor that is not a UiElement still takes a level in the path, with order 0.
        if (auto* e = o->get<UiElement>()) order = e->order;
        int sequence = 0;
        if (const SceneObject* p = o->parent()) {
            auto& siblings = p->children();
            sequence = static_cast<int>(std::find(siblings.begin(), siblings.end(), o) - siblings.begin());
        } else {
            // Roots in the order they are first met.
            auto found = std::find(roots_.begin(), roots_.end(), o);
            // For a root not met before, found is the end, so this is already the index the push
            // gives it. It must be computed before the push, which can invalidate found.
            sequence = static_cast<int>(found - roots_.begin());
            if (found == roots_.end()) roots_.push_back(o);
        }
        keys_.push_back({order, sequence});
    }
    // The walk went from the object up to its root, but comparison has to start at the root. Only
    // this entry's stretch is turned round.
    std::reverse(keys_.begin() + entry.keyStart, keys_.end());
    entry.keyLength = static_cast<std::uint32_t>(keys_.size()) - entry.keyStart;
}

void UiCollector::collect(Runtime& runtime, glm::vec2 screen, const FontAtlas* font, UiDrawList& out) {
    out.clear();
    entries_.clear();
    keys_.clear();
    roots_.clear();
    runtime.collectComponents(elements_);
    // Room for every element the list has had room for, so a panel that opens
    // mid-level (more of them drawn than before) takes no allocation.
    if (entries_.capacity() < elements_.capacity()) entries_.reserve(elements_.capacity());
    for (UiElement* e : elements_) {
        if (!e->isActiveAndEnabled()) continue;
        // The kind says how to draw the entry and also orders components of one object: Image 0,
        // bare Button 1, Text 2, bare TouchControl 3. A label thus lands over its button's
        // background. A Button or TouchControl beside an Image gets no entry of its own; the Image
        // is tinted for it.
        int kind = -1;
        if (dynamic_cast<Image*>(e))
            kind = 0;
        else if (dynamic_cast<Text*>(e))
            kind = 2;
        else if (dynamic_cast<Button*>(e) && !e->object().get<Image>())
            kind = 1;
        else if (dynamic_cast<TouchControl*>(e) && !e->object().get<Image>())
            kind = 3;
        if (kind < 0) continue;
        Entry& entry = entries_.emplace_back();
        entry.kind = kind;
        entry.element = e;
        entry.sequence = static_cast<int>(entries_.size());
        keyOf(e->object(), entry);
    }
    // Paths compared level by level, then the kind; the sequence keeps equal ones in scene order.
    std::sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
        // Pointers are fine here, as keys_ no longer grows once sorting starts.
        const auto* ka = keys_.data() + a.keyStart;
        const auto* kb = keys_.data() + b.keyStart;
        // A parent's path is the beginning of its child's, so the parent sorts first and the child
        // is drawn over it. A sibling with a higher order comes after the whole subtree of a lower
        // one, since they differ before the deeper levels are reached.
        if (std::lexicographical_compare(ka, ka + a.keyLength, kb, kb + b.keyLength)) return true;
        // Tested the other way too, so that only equal paths, meaning components of one object, go
        // on to the kind.
        if (std::lexicographical_compare(kb, kb + b.keyLength, ka, ka + a.keyLength)) return false;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.sequence < b.sequence;
    });

    QuadWriter writer(out);
    const Button* focused = nullptr;
    ScreenRect focusedRect;
    for (const Entry& entry : entries_) {
        const UiElement& e = *entry.element;
        const ScreenRect r = e.rect(screen);
        const Button* button = e.object().get<Button>();
        // A Text on the button's object is passed over, so the ring frames the background and not
        // the label.
        if (button && button->focused() && button->isActiveAndEnabled() && entry.kind != 2) {
            focused = button;
            focusedRect = r;
        }
        const ImageRotation* rotation = e.object().get<ImageRotation>();
        const float degrees = rotation && rotation->enabled() ? rotation->degrees : 0.f;
        if (entry.kind == 0) {
            auto& image = static_cast<const Image&>(e);
            Colour c = image.colour;
            if (button && button->enabled()) c = buttonTint(c, button->pressed(), button->interactable);
            const TouchControl* control = e.object().get<TouchControl>();
            // A touch control has no disabled look here, so it is passed as interactable and only
            // being held changes it.
            if (control && control->isActiveAndEnabled()) c = buttonTint(c, control->held(), true);
            float turn = degrees;
            // A wheel turns by its own steering angle only if its object carries no ImageRotation.
            if (auto* wheel = dynamic_cast<const SteeringWheel*>(control); wheel && !rotation) turn = wheel->angle();
            writer.sprite(r, c, shapeForSprite(image.sprite), fillCode(image.fillMethod), image.fillAmount(), turn);
        } else if (entry.kind == 1) {
            writer.sprite(r, buttonTint(kDefaultButton, button->pressed(), button->interactable), UiShape::Panel, 0,
                          1.f, degrees);
        } else if (entry.kind == 3) {
            auto& control = static_cast<const TouchControl&>(e);
            const ControlLook look = lookOf(control);
            // Skips the count below as well as the drawing.
            if (look.shape == UiShape::Rect) continue;  // drag areas are invisible
            float turn = degrees;
            if (auto* wheel = dynamic_cast<const SteeringWheel*>(&control); wheel && !rotation) turn = wheel->angle();
            writer.sprite(r, buttonTint(look.colour, control.held(), true), look.shape, 0, 1.f, turn);
        } else if (font && font->loaded()) {
            drawText(static_cast<const Text&>(e), r, screen.y, *font, writer);
        }
        // Counts elements, not quads: an outlined text writes its glyphs five times and still adds
        // one.
        ++out.elementCount;
    }
    // Held back until the loop is done, so no later element covers the ring. The overlays come
    // after it, so a modal one dims the ring with the rest of the screen.
    if (focused) drawFocusRing(focusedRect, screen.y, writer);
    drawOverlays(runtime, screen, font, writer, out.elementCount);
}

}  // namespace quendrel::render
