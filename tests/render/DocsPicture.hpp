#pragma once
// The README's and docs/'s pictures come from the screenshot tests that show
// the same thing: QUENDREL_DOCS=folder (scripts/docs-pictures.sh sets it)
// keeps a test's 16:9 shot there under the picture's own name.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "render/Renderer.hpp"

namespace quendrel::render {

inline void keepForDocs(const std::string& picture, int width, int height, const std::vector<std::uint8_t>& pixels) {
    const char* docs = std::getenv("QUENDREL_DOCS");
    if (!docs || width * 9 != height * 16) return;  // the README shows one shape
    writePng(std::filesystem::path(docs) / (picture + ".png"), width, height, pixels);
}

}  // namespace quendrel::render
