#include "render/FontAtlas.hpp"

#include <fstream>
#include <iterator>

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

bool readFile(const std::filesystem::path& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !out.empty();
}

}  // namespace

std::vector<std::uint32_t> decodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            out.push_back('?');
            ++i;
            continue;
        }
        std::uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= text.size()) {
                ok = false;
                break;
            }
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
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
        if (ascent - descent > 0) descent_ = static_cast<float>(descent) / static_cast<float>(ascent - descent);
    }
    glyphs_.clear();
    for (auto& p : packed) glyphs_.push_back({p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xadvance, p.xoff2, p.yoff2});
    loaded_ = true;
    return true;
}

const FontAtlas::Glyph* FontAtlas::glyph(std::uint32_t cp) const {
    if (!loaded_) return nullptr;
    if (cp < kFirst || cp > kLast) cp = '?';
    return &glyphs_[cp - kFirst];
}

float FontAtlas::measure(const std::string& utf8, float pixelHeight) const {
    const float scale = pixelHeight / kBakePixels;
    float width = 0.f;
    for (std::uint32_t cp : decodeUtf8(utf8))
        if (const Glyph* g = glyph(cp)) width += g->xadvance * scale;
    return width;
}

void FontAtlas::layout(const std::string& utf8, float x, float baseline, float pixelHeight,
                       const std::function<void(const GlyphQuad&)>& emit) const {
    const float scale = pixelHeight / kBakePixels;
    const float inv = 1.f / kAtlasSize;
    for (std::uint32_t cp : decodeUtf8(utf8)) {
        const Glyph* g = glyph(cp);
        if (!g) return;
        if (g->x1 > g->x0) {
            // The atlas measures y downward from the baseline; the screen counts up.
            emit({x + g->xoff * scale, baseline - g->yoff2 * scale, x + g->xoff2 * scale, baseline - g->yoff * scale,
                  g->x0 * inv, g->y1 * inv, g->x1 * inv, g->y0 * inv});
        }
        x += g->xadvance * scale;
    }
}

}  // namespace quendrel::render
