/*
 * Turns a level number into its store key through fixed tables, null outside their range, and
 * picks a key's merge rule by testing it against the same tables.
 */
#include "game/core/StoreKeys.hpp"

namespace quendrel::keys {

const char* unlockKey(int level) {
    static const char* const names[] = {"LEVEL02", "LEVEL03", "LEVEL04", "LEVEL05", "LEVEL06",
                                        "LEVEL07", "LEVEL08", "LEVEL09", "LEVEL10"};
    if (level < 2 || level > 10) return nullptr;
    return names[level - 2];
}

const char* bestStarsKey(int level) {
    static const char* const names[] = {"BestStars01", "BestStars02", "BestStars03", "BestStars04", "BestStars05",
                                        "BestStars06", "BestStars07", "BestStars08", "BestStars09", "BestStars10"};
    if (level < 1 || level > 10) return nullptr;
    return names[level - 1];
}

MergeRule mergeRule(const std::string& key) {
    if (key == TotalCoins) return MergeRule::Sum;
    if (key == GEM) return MergeRule::Highest;
    // Starts at 1 because level 1 has a best-stars key but no unlock key; its null must be tested
    // first, since a std::string may not be compared with a null pointer.
    for (int level = 1; level <= 10; ++level) {
        const char* unlock = unlockKey(level);
        if ((unlock && key == unlock) || key == bestStarsKey(level)) return MergeRule::Highest;
    }
    return MergeRule::Latest;
}

}  // namespace quendrel::keys
