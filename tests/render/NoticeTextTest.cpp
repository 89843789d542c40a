// A notice's line is read at a glance: it fills its slim bar across the screen
// instead of shrinking to the size of a card's body text.
#include <gtest/gtest.h>

#include <algorithm>

#include "render/FontAtlas.hpp"
#include "render/UiDrawList.hpp"
#include "support/GameWorld.hpp"

namespace quendrel {
namespace {

TEST(NoticeTextTest, TheLineIsAboutHalfTheBarHighAndInsideIt) {
    GameWorld world;
    const glm::vec2 screen{1830.f, 824.f};
    world.runtime->setScreenSize(screen);
    render::FontAtlas font;
    ASSERT_TRUE(font.load());
    Overlays& overlays = world.services().overlays();
    const int id = overlays.notice("Progress will not be kept in this browser.");
    const ScreenRect bar = overlays.find(id)->rect.pixels(screen);

    render::UiDrawList list;
    render::UiCollector().collect(*world.runtime, screen, &font, list);
    float top = -1e9f, bottom = 1e9f;
    for (const render::UiVertex& v : list.vertices) {
        if (v.shape != static_cast<float>(render::UiShape::Text)) continue;
        top = std::max(top, v.y);
        bottom = std::min(bottom, v.y);
    }
    ASSERT_LT(bottom, top) << "the notice drew no text";
    const float height = top - bottom;  // ascenders to descenders of the line
    EXPECT_GT(height, 0.3f * bar.height);
    EXPECT_LT(height, bar.height);
    EXPECT_GE(bottom, bar.y);
    EXPECT_LE(top, bar.y + bar.height);
}

}  // namespace
}  // namespace quendrel
