#pragma once
// The game's font, loaded once for all the layout tests of a test program.
#include "render/FontAtlas.hpp"

namespace quendrel::testing_support {

inline const render::FontAtlas& loadedFont() {
    static const render::FontAtlas atlas = [] {
        render::FontAtlas f;
        f.load();
        return f;
    }();
    return atlas;
}

}  // namespace quendrel::testing_support
