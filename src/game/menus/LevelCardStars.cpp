/*
 * Colours a card's stars by comparing each index with the level's best result.
 */
#include "game/menus/LevelCardStars.hpp"

#include "engine/core/Runtime.hpp"
#include "game/core/BestStars.hpp"

namespace quendrel {

void LevelCardStars::refresh() {
    const int best = bestStars(runtime().settings(), level);
    // A best of 2 lights indices 0 and 1.
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (Image* star = stars[i].get()) star->colour = static_cast<int>(i) < best ? lit : dim;
}

// Counts by colour, so the answer is as fresh as the last refresh.
int LevelCardStars::litCount() const {
    int n = 0;
    for (const Ref<Image>& star : stars)
        if (const Image* s = star.get(); s && s->colour == lit) ++n;
    return n;
}

}  // namespace quendrel
