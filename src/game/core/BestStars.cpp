#include "game/core/BestStars.hpp"

#include <cmath>

#include "engine/store/SettingsStore.hpp"
#include "game/core/StoreKeys.hpp"

namespace quendrel {

int keptStars(float health) {
    // Thirds of a meter, rounded: a hit takes the float nearest a third, so two
    // hits leave a little over one third and still count as one star.
    const long thirds = std::lround(health * 3.f);
    if (thirds >= 3) return 3;
    if (thirds <= 1) return 1;
    return 2;
}

int bestStars(const SettingsStore& store, int level) {
    const char* key = keys::bestStarsKey(level);
    if (!key) return 0;
    const int stored = store.getInt(key);
    return stored >= 1 && stored <= 3 ? stored : 0;
}

int bestStarsTotal(const SettingsStore& store) {
    int total = 0;
    for (int n = 1; n <= 10; ++n) total += bestStars(store, n);
    return total;
}

bool recordStars(SettingsStore& store, int level, int stars) {
    const char* key = keys::bestStarsKey(level);
    if (!key || stars < 1 || stars > 3 || stars <= bestStars(store, level)) return false;
    store.setInt(key, stars);
    store.setInt(keys::GEM, bestStarsTotal(store));
    return true;
}

}  // namespace quendrel
