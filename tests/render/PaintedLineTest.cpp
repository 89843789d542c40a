// A bay's painted line far off, thinner than a pixel on screen and a little
// slanted: each column of pixels along it shows the line about as strongly as
// the next, an even faint band, never dashes of line and gaps of asphalt.
// Drawn on the low graphics setting with one sample a pixel, so nothing but
// the line's own filtering can smooth it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/LevelScreenshot.hpp"

namespace quendrel {
namespace {

int brightness(Rgb c) { return (c.r + c.g + c.b) / 3; }

TEST(PaintedLineTest, AFarLineIsAnEvenBandAlongItsLength) {
    LevelScreenshot game(1);
    ASSERT_TRUE(game.started());
    // Level 1's middle bay stands at (0, 8), 2.8 by 5.4: its far end line,
    // 0.12 wide, runs along x at z = 10.64. Seen from 20 m off and 2 m up,
    // it is about half a pixel high at 720 rows.
    const float lineZ = 8.f + 2.7f - 0.06f;
    game.lookAt({-5.f, 2.f, lineZ - 20.f}, {0.f, 0.f, lineZ});
    game.shot("far_line");

    std::vector<int> strength;
    int lastColumn = -1;
    for (float x = -0.9f; x <= 1.1f; x += 0.005f) {  // clear of the side lines at +-1.34
        const glm::ivec2 at = game.onScreen({x, 0.f, lineZ});
        if (at.x == lastColumn) continue;
        lastColumn = at.x;
        // What the line adds to its column over the asphalt just above and
        // below it: a line split over two rows adds as much as one in one row.
        int ground = 255;
        for (int dy : {-6, -5, 5, 6}) ground = std::min(ground, brightness(game.pixel({at.x, at.y + dy})));
        int added = 0;
        for (int dy = -3; dy <= 3; ++dy) added += std::max(0, brightness(game.pixel({at.x, at.y + dy})) - ground);
        strength.push_back(added);
    }
    ASSERT_GT(strength.size(), 20u) << "the line should span many columns";
    const auto [weakest, strongest] = std::minmax_element(strength.begin(), strength.end());
    EXPECT_GT(*weakest, 20) << "the line should show in every column";
    std::string columns;
    for (int s : strength) columns += " " + std::to_string(s);
    EXPECT_GE(*weakest * 2, *strongest) << "columns along the line from " << *weakest << " to " << *strongest
                                        << " levels over the asphalt: the line breaks into dashes:" << columns;
}

}  // namespace
}  // namespace quendrel
