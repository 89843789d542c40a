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

namespace quendrel::content {

struct Placement {
    Anchor anchor = Anchor::Center;
    glm::vec2 offset{0.f};
    glm::vec2 size{0.1f};
};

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
            Text& t = o.add<Text>();
            place(t, p, order + 1);
            t.text = label;
            t.fontSize = p.size.y * 0.45f;
        }
        return b;
    }

private:
    Runtime& rt_;
};

inline constexpr Colour kPanelColour{0.08f, 0.1f, 0.16f, 0.92f};
inline constexpr Colour kButtonColour{0.16f, 0.45f, 0.85f, 1.f};
inline constexpr Colour kGreen{0.2f, 0.75f, 0.3f, 1.f};
inline constexpr Colour kRed{0.85f, 0.2f, 0.15f, 1.f};
inline constexpr Colour kGold{1.f, 0.8f, 0.15f, 1.f};
inline constexpr Colour kWhite{1.f, 1.f, 1.f, 1.f};

}  // namespace quendrel::content
