#pragma once
// Small helpers the scene builders use to lay out screen elements.
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ButtonPress.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTheme.hpp"

namespace quendrel::content {

struct Placement {
    Anchor anchor = Anchor::Center;
    glm::vec2 offset{0.f};
    glm::vec2 size{0.1f};
};

// Overwrites all four layout fields, so anything set on them earlier is lost. Buttons pass order
// 10 by default, where images and texts pass 0.
inline void place(UiElement& e, const Placement& p, int order = 0) {
    e.anchor = p.anchor;
    e.offset = p.offset;
    e.size = p.size;
    e.order = order;
}

class UiKit {
public:
    // Every button press in this runtime clicks (on no scene object, so the
    // click of a button that loads a scene is heard whole).
    explicit UiKit(Runtime& runtime) : rt_(runtime) {
        ButtonPress::of(rt_).feedback = [&rt = rt_] {
            AudioSystem::of(rt).playDetached(ClipLibrary::buttonClick(), kClickVolume);
        };
    }
    static constexpr float kClickVolume = 0.8f;

    SceneObject& group(const std::string& name, SceneObject* parent, bool active = true) {
        SceneObject& g = rt_.createObject(name, parent);
        g.setActive(active);
        return g;
    }
    Image& image(const std::string& name, SceneObject* parent, const Placement& p, const char* sprite, Colour colour,
                 int order = 0) {
        Image& img = rt_.createObject(name, parent).add<Image>();
        place(img, p, order);
        img.sprite = sprite;
        img.colour = colour;
        return img;
    }
    Text& text(const std::string& name, SceneObject* parent, const Placement& p, std::string value, float fontSize,
               Colour colour = Colour{1.f}, int order = 0) {
        Text& t = rt_.createObject(name, parent).add<Text>();
        place(t, p, order);
        t.text = std::move(value);
        t.fontSize = fontSize;
        t.colour = colour;
        // Light words may stand over the scene: they get the dark rim.
        t.outlined = colour.x + colour.y + colour.z > 1.8f;
        return t;
    }
    // A button: its picture, the tap target and its label on one object.
    template <class T>
    Button& button(const std::string& name, SceneObject* parent, const Placement& p, const char* sprite, Colour colour,
                   const std::string& label, T& target, void (T::*handler)(), int order = 10) {
        SceneObject& o = rt_.createObject(name, parent);
        Image& img = o.add<Image>();
        place(img, p, order);
        img.sprite = sprite;
        img.colour = colour;
        Button& b = o.add<Button>();
        place(b, p, order);
        b.bind(target, handler);
        if (!label.empty()) {
            // The words keep clear of the button's edges: a long label shrinks
            // inside this inner box rather than touching them.
            const float inset = theme::kLabelInset * p.size.y;
            Text& t = o.add<Text>();
            place(t, {p.anchor, p.offset, p.size - glm::vec2{2.f * inset}}, order + 1);
            t.text = label;
            t.fontSize = theme::kLabelType;
        }
        return b;
    }

private:
    Runtime& rt_;
};

// The scene builders' short names for the palette's colours (engine/ui/UiTheme.hpp).
inline constexpr Colour kPanelColour = theme::kPanel;
inline constexpr Colour kButtonColour = theme::kAction;
inline constexpr Colour kGreen = theme::kPrimary;
inline constexpr Colour kRed = theme::kDanger;
inline constexpr Colour kGold = theme::kGold;
inline constexpr Colour kWhite = theme::kText;

}  // namespace quendrel::content
