#pragma once
// The level selection opens on the page that holds the newest open level, so a
// returning player finds the level to play next without turning pages.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class SettingsStore;

class LevelPages : public Cloneable<LevelPages> {
public:
    std::vector<Ref<SceneObject>> pages;  // in order; page k holds levels k*levelsPerPage+1 onwards
    int levelsPerPage = 2;
    int levels = 10;

    // On the level-selection panel: each time it shows.
    void onActivated() override { openNewestPage(); }

    // The highest level the store has open (level 1 always is).
    static int newestOpenLevel(const SettingsStore& store, int levels);
    // The page index that holds a level.
    int pageOf(int level) const;
    void openNewestPage();
};

}  // namespace quendrel
