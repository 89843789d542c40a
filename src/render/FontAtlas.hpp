#pragma once
// One font baked into an alpha atlas with stb_truetype, so every text of a frame
// draws from the same texture in the UI's single batch.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quendrel::render {

struct GlyphQuad {
    float x0, y0, x1, y1;  // screen pixels, bottom-left origin
    float u0, v0, u1, v1;  // atlas coordinates
};

// Where laid-out glyphs go.
class GlyphSink {
public:
    virtual void glyph(const GlyphQuad& quad) = 0;

protected:
    ~GlyphSink() = default;
};

// Reads UTF-8 one codepoint at a time, giving '?' for a broken sequence.
class Utf8Reader {
public:
    explicit Utf8Reader(std::string_view text) : text_(text) {}
    // The next codepoint; false at the end.
    bool next(std::uint32_t& codepoint);

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

class FontAtlas {
public:
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakePixels = 64.f;

    // Bakes the first font found: the given file, else DejaVu Sans from
    // fonts-dejavu-core. Returns false (and logs which files were tried) when
    // none can be read; texts are then left out rather than the game stopping.
    bool load(const std::filesystem::path& preferred = {});
    bool loaded() const { return loaded_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Width in pixels of one line at the given line height.
    float measure(std::string_view utf8, float pixelHeight) const;
    // Lays out one line with its left end at x and its baseline at y.
    void layout(std::string_view utf8, float x, float baseline, float pixelHeight, GlyphSink& sink) const;
    // Of a line of the given height: how far the baseline sits above the line's bottom.
    float descent(float pixelHeight) const { return -descent_ * pixelHeight; }

private:
    struct Glyph {
        std::uint16_t x0, y0, x1, y1;
        float xoff, yoff, xadvance, xoff2, yoff2;
    };
    const Glyph* glyph(std::uint32_t codepoint) const;

    bool loaded_ = false;
    std::vector<std::uint8_t> pixels_;
    std::vector<Glyph> glyphs_;  // codepoints kFirst..kLast
    float descent_ = -0.2f;      // of the baked line height, negative below the baseline
};

// Decodes UTF-8, giving '?' for a broken sequence.
std::vector<std::uint32_t> decodeUtf8(std::string_view text);

}  // namespace quendrel::render
