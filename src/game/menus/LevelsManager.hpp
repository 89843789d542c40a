#pragma once
// The level selection. The build index that the loading screen opens next is
// kept here, because every way out of a level passes through the loading screen.
namespace quendrel {

class LevelsManager {
public:
    // 0 the menu scene, 1 the gameplay scene.
    static inline int levelToLoad = 0;
};

}  // namespace quendrel
