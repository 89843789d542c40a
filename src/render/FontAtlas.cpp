/*
 * Bakes one font into a single-channel bitmap and turns UTF-8 text into textured quads from it.
 * Loading fills the pixels, the glyph table and the descent ratio; measuring and layout then read
 * that table and scale its metrics, so they yield nothing until a load has succeeded. Both walk
 * the text through the same reader and glyph lookup, which keeps a measured width equal to the
 * distance layout advances.
 */
#include "render/FontAtlas.hpp"

#include <fstream>

#include "engine/platform/Log.hpp"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace quendrel::render {
namespace {

constexpr std::uint32_t kFirst = 32;
constexpr std::uint32_t kLast = 255;

const char* const kFallbackFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};

// Opening at the end lets tellg give the size; a failed tellg gives -1, so the check below rejects
// it along with empty files.
bool readFile(const std::filesystem::path& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size <= 0) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

}  // namespace

bool Utf8Reader::next(std::uint32_t& cp) {
    if (at_ >= text_.size()) return false;
    const auto c = static_cast<unsigned char>(text_[at_]);
    // The lead byte's top bits give the number of continuation bytes; a stray continuation byte
    // matches no pattern and gives -1.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
        cp = '?';
        ++at_;
        return true;
    }
    // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1 and the mask 0x1F,
    // leaving 3; the loop then makes (3 << 6) | 0x29 = 0xE9.
    std::uint32_t value = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        if (at_ + k >= text_.size() || (static_cast<unsigned char>(text_[at_ + k]) & 0xC0) != 0x80) {
            // A broken sequence gives one '?' and reading goes on at its next byte.
            cp = '?';
            ++at_;
            return true;
        }
        value = (value << 6) | (static_cast<unsigned char>(text_[at_ + k]) & 0x3F);
    }
    cp = value;
    at_ += extra + 1;
    return true;
}

std::vector<std::uint32_t> decodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    Utf8Reader reader(text);
    for (std::uint32_t cp; reader.next(cp);) out.push_back(cp);
    return out;
}

bool FontAtlas::load(const std::filesystem::path& preferred) {
    std::vector<unsigned char> ttf;
    std::string tried;
    std::vector<std::filesystem::path> candidates;
    if (!preferred.empty()) candidates.push_back(preferred);
    for (const char* f : kFallbackFonts) candidates.emplace_back(f);
    for (auto& path : candidates) {
        if (readFile(path, ttf)) break;
        tried += (tried.empty() ? "" : ", ") + path.string();
    }
    if (ttf.empty()) {
        Log::error("No font could be read (tried " + tried + "); texts will not be drawn.");
        return false;
    }
    pixels_.assign(kAtlasSize * kAtlasSize, 0);
    std::vector<stbtt_packedchar> packed(kLast - kFirst + 1);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, pixels_.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) return false;
    const int ok = stbtt_PackFontRange(&pack, ttf.data(), 0, kBakePixels, kFirst, kLast - kFirst + 1, packed.data());
    stbtt_PackEnd(&pack);
    if (!ok) {
        Log::error("The font atlas is too small for the font's glyphs; texts will not be drawn.");
        return false;
    }
    stbtt_fontinfo info;
    if (stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        // Stored as a share of the full line height, so it scales to any size: ascent 1900 and
        // descent -500 give -500 / 2400, about -0.21.
        if (ascent - descent > 0) descent_ = static_cast<float>(descent) / static_cast<float>(ascent - descent);
    }
    glyphs_.clear();
    // Kept in codepoint order, because glyph() finds an entry by subtracting kFirst: 'A' (65) is
    // entry 33.
    for (auto& p : packed) glyphs_.push_back({p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xadvance, p.xoff2, p.yoff2});
    loaded_ = true;
    return true;
}

const FontAtlas::Glyph* FontAtlas::glyph(std::uint32_t cp) const {
    if (!loaded_) return nullptr;
    // Codepoints outside the baked range borrow the '?' entry, so the index below stays within the
    // table.
    if (cp < kFirst || cp > kLast) cp = '?';
    return &glyphs_[cp - kFirst];
}

float FontAtlas::measure(std::string_view utf8, float pixelHeight) const {
    const float scale = pixelHeight / kBakePixels;
    float width = 0.f;
    Utf8Reader reader(utf8);
    for (std::uint32_t cp; reader.next(cp);)
        if (const Glyph* g = glyph(cp)) width += g->xadvance * scale;
    return width;
}

void FontAtlas::layout(std::string_view utf8, float x, float baseline, float pixelHeight, GlyphSink& sink) const {
    const float scale = pixelHeight / kBakePixels;
    const float inv = 1.f / kAtlasSize;
    Utf8Reader reader(utf8);
    for (std::uint32_t cp; reader.next(cp);) {
        const Glyph* g = glyph(cp);
        if (!g) return;
        // A glyph whose box has no width adds no quad, but its advance still moves x on.
        if (g->x1 > g->x0) {
            // The atlas measures y downward from the baseline; the screen counts up.
            sink.glyph({x + g->xoff * scale, baseline - g->yoff2 * scale, x + g->xoff2 * scale,
                        baseline - g->yoff * scale, g->x0 * inv, g->y1 * inv, g->x1 * inv, g->y0 * inv});
        }
        x += g->xadvance * scale;
    }
}

}  // namespace quendrel::render
