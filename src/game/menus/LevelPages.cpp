/*
 * Scans the store for the highest open level, maps it to a page index and shows that page while
 * hiding the others.
 */
#include "game/menus/LevelPages.hpp"

#include <algorithm>

#include "engine/core/Runtime.hpp"
#include "game/core/Show.hpp"
#include "game/menus/MenuPanels.hpp"

namespace quendrel {

int LevelPages::newestOpenLevel(const SettingsStore& store, int levels) {
    int newest = 1;
    for (int level = 2; level <= levels; ++level)
        if (levelUnlocked(store, level)) newest = level;
    return newest;
}

// With 2 levels per page, level 5 gives (5 - 1) / 2 = page 2. The clamp keeps a level past the
// last page on that page, and a levelsPerPage below 1 counts as 1 to avoid dividing by zero.
int LevelPages::pageOf(int level) const {
    const int perPage = std::max(1, levelsPerPage);
    return std::clamp((level - 1) / perPage, 0, std::max(0, static_cast<int>(pages.size()) - 1));
}

void LevelPages::openNewestPage() {
    if (pages.empty()) return;
    const int open = pageOf(newestOpenLevel(runtime().settings(), levels));
    for (std::size_t i = 0; i < pages.size(); ++i) show(pages[i], static_cast<int>(i) == open);
}

}  // namespace quendrel
