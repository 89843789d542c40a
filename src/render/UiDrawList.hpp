#pragma once
// What the UI of one frame draws, gathered from the scene without any GL: every
// active Image, Text and Button as quads in drawing order (parents before
// children, siblings by their order), all in one batch. Sprites are drawn by
// the UI shader from their shape number; texts sample the font atlas.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/UiElement.hpp"

namespace quendrel {
class Runtime;
}

namespace quendrel::render {

class FontAtlas;

// Shape numbers the UI shader knows; kText samples the font atlas.
enum class UiShape : int {
    Text = -1,
    Rect = 0,
    Panel,
    Round,
    Ring,
    Star,
    Stars3,
    Pedal,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Wheel,
    Pause,
    Play,
    Camera,
    Reverse,
    Check,
    Cross,
    Lock,
    Coin,
    Sound,
    Bar,
};
UiShape shapeForSprite(const std::string& sprite);

struct UiVertex {
    float x, y;  // pixels, bottom-left origin
    float u, v;  // glyphs: atlas coordinates; sprites: -1..1 across the rectangle
    std::uint8_t colour[4];
    float shape, fillMethod, fillAmount, aspect;
};
static_assert(sizeof(UiVertex) == 36);

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    int elementCount = 0;
    void clear() {
        vertices.clear();
        indices.clear();
        elementCount = 0;
    }
};

// How a pressed or switched-off button tints its picture.
Colour buttonTint(Colour colour, bool pressed, bool interactable);

class UiCollector {
public:
    // Its lists keep their capacity from frame to frame: a steady UI allocates nothing.
    void collect(Runtime& runtime, glm::vec2 screenPixels, const FontAtlas* font, UiDrawList& out);

private:
    struct Entry {
        std::uint32_t keyStart, keyLength;  // the drawing-order path in keys_
        int kind;                           // 0 image, 1 button outline, 2 text, 3 touch control
        int sequence;
        const UiElement* element;
    };
    void keyOf(const SceneObject& object, Entry& entry);

    std::vector<UiElement*> elements_;
    std::vector<Entry> entries_;
    std::vector<std::pair<int, int>> keys_;
    std::vector<const SceneObject*> roots_;
};

}  // namespace quendrel::render
