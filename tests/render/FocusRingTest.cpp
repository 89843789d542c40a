// The keyboard and gamepad focus is drawn as a gold frame just outside the
// focused button, over everything else, and only while the button shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "render/UiDrawList.hpp"

using namespace quendrel;

namespace {

constexpr glm::vec2 kScreen{1600.f, 900.f};

struct Frame {
    float left, bottom, right, top;
};

// The box round the vertices from `first` on.
Frame boxOf(const render::UiDrawList& list, std::size_t first) {
    Frame f{1e9f, 1e9f, -1e9f, -1e9f};
    for (std::size_t i = first; i < list.vertices.size(); ++i) {
        f.left = std::min(f.left, list.vertices[i].x);
        f.right = std::max(f.right, list.vertices[i].x);
        f.bottom = std::min(f.bottom, list.vertices[i].y);
        f.top = std::max(f.top, list.vertices[i].y);
    }
    return f;
}

TEST(FocusRingTest, AFocusedButtonGetsAGoldFrameJustOutsideIt) {
    Runtime rt;
    SceneObject& panel = rt.createObject("Panel");
    SceneObject& o = rt.createObject("Play", &panel);
    Image& image = o.add<Image>();
    image.size = {0.4f, 0.1f};
    image.colour = {0.2f, 0.3f, 0.5f, 1.f};
    Button& button = o.add<Button>();
    button.size = image.size;
    // A second button drawn after it: the ring must still be on top.
    SceneObject& later = rt.createObject("Later", &panel);
    later.add<Image>().size = {0.4f, 0.1f};

    render::UiCollector ui;
    render::UiDrawList plain, focused;
    ui.collect(rt, kScreen, nullptr, plain);
    button.setFocused(true);
    ui.collect(rt, kScreen, nullptr, focused);

    ASSERT_EQ(focused.vertices.size(), plain.vertices.size() + 16) << "four sides of four corners each";
    const ScreenRect r = button.rect(kScreen);
    const Frame ring = boxOf(focused, plain.vertices.size());
    for (float gap : {r.x - ring.left, ring.right - (r.x + r.width), r.y - ring.bottom, ring.top - (r.y + r.height)}) {
        EXPECT_GT(gap, 2.f) << "outside the button";
        EXPECT_LT(gap, 30.f) << "and close to it";
    }
    for (std::size_t i = plain.vertices.size(); i < focused.vertices.size(); ++i) {
        const auto& c = focused.vertices[i].colour;
        EXPECT_EQ(c[0], 255);
        EXPECT_GT(c[1], 180);
        EXPECT_LT(c[2], 100);
    }

    // Hidden with its panel, the button draws no ring even though it keeps the focus flag.
    panel.setActive(false);
    render::UiDrawList hidden;
    ui.collect(rt, kScreen, nullptr, hidden);
    EXPECT_TRUE(hidden.vertices.empty());
}

}  // namespace
