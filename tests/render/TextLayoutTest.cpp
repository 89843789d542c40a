// Texts as the UI collector lays them out: UTF-8 read one codepoint at a time
// (broken bytes as '?'), lines split as written and stacked downward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/ui/Text.hpp"
#include "render/FontAtlas.hpp"
#include "render/UiDrawList.hpp"

namespace quendrel {
namespace {

TEST(TextLayoutTest, Utf8IsReadOneCodepointAtATimeWithBrokenBytesAsQuestionMarks) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::uint32_t> codepoints;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"ascii", "Go 1", {'G', 'o', ' ', '1'}},
        {"two bytes", "caf\xC3\xA9", {'c', 'a', 'f', 0xE9}},
        {"three bytes", "\xE2\x82\xAC" "5", {0x20AC, '5'}},
        {"four bytes", "\xF0\x9F\x9A\x97", {0x1F697}},
        {"stray continuation byte", "a\x80" "b", {'a', '?', 'b'}},
        {"cut short at the end", "a\xE2\x82", {'a', '?', '?'}},
        {"lead byte before ascii", "\xC3" "A", {'?', 'A'}},
        {"invalid lead byte", "\xFF" "x", {'?', 'x'}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> read;
        render::Utf8Reader reader(c.bytes);
        for (std::uint32_t cp; reader.next(cp);) read.push_back(cp);
        EXPECT_EQ(read, c.codepoints) << c.name;
        EXPECT_EQ(render::decodeUtf8(c.bytes), c.codepoints) << c.name;
    }
}

struct Laid {
    int glyphs = 0;
    std::vector<float> rows;  // the highest glyph bottom of each row, top row first
};

// Lays one text out on a 1280x720 screen and reads its glyph quads back.
Laid layOut(const std::string& content, const render::FontAtlas& font) {
    Runtime rt;
    auto& text = rt.createObject("Label").add<Text>();
    text.text = content;
    text.size = {1.f, 0.8f};
    text.fontSize = 0.08f;
    render::UiCollector ui;
    render::UiDrawList list;
    ui.collect(rt, {1280.f, 720.f}, &font, list);
    Laid laid;
    // Glyph quads are 4 vertices each; a row is a run of close glyph bottoms.
    std::vector<float> bottoms;
    for (std::size_t q = 0; q + 3 < list.vertices.size(); q += 4) {
        if (list.vertices[q].shape >= 0.f) continue;
        ++laid.glyphs;
        bottoms.push_back(list.vertices[q].y);
    }
    std::sort(bottoms.begin(), bottoms.end(), std::greater<>());
    for (float b : bottoms)
        if (laid.rows.empty() || laid.rows.back() - b > 20.f) laid.rows.push_back(b);
    return laid;
}

TEST(TextLayoutTest, LinesSplitAsWrittenAndStackDownward) {
    render::FontAtlas font;
    ASSERT_TRUE(font.load());
    const float lineHeight = 0.08f * 720.f;
    struct Case {
        const char* name;
        std::string text;
        int glyphs;
        int rows;
        float rowGap;  // in line heights, between the first and the last row
    };
    const Case cases[] = {
        {"one line", "AB", 2, 1, 0.f},
        {"two lines", "AB\nCD", 4, 2, 1.f},
        {"a last newline adds no line", "AB\n", 2, 1, 0.f},
        {"an empty line between", "A\n\nB", 2, 2, 2.f},
        {"nothing", "", 0, 0, 0.f},
    };
    for (const Case& c : cases) {
        const Laid laid = layOut(c.text, font);
        EXPECT_EQ(laid.glyphs, c.glyphs) << c.name;
        ASSERT_EQ(static_cast<int>(laid.rows.size()), c.rows) << c.name;
        if (c.rows > 1) {
            EXPECT_NEAR((laid.rows.front() - laid.rows.back()) / lineHeight, c.rowGap, 0.05f) << c.name;
        }
    }
    // A text with a last newline sits where the same text without it does.
    const Laid plain = layOut("AB", font), trailing = layOut("AB\n", font);
    ASSERT_EQ(plain.rows.size(), 1u);
    ASSERT_EQ(trailing.rows.size(), 1u);
    EXPECT_FLOAT_EQ(plain.rows[0], trailing.rows[0]);
}

}  // namespace
}  // namespace quendrel
