#pragma once
// The stars a won level keeps, and the best of them per level: each level's
// card shows its best, and the level selection's gem counter ("GEM") their sum.
namespace quendrel {

class SettingsStore;

// The stars of a level won with this health left: 3 with a full meter, 2 after
// one hit, 1 after two (and after a continue, which gives back only a third).
int keptStars(float health);

// The best stars stored for level n (0 when it was never won, or for any n
// outside 1 to 10; a stored value outside 1 to 3 counts as 0).
int bestStars(const SettingsStore& store, int level);

// Stores stars as level n's best when they beat it, and then the gem count as
// the sum of all best stars. Returns whether the best changed.
bool recordStars(SettingsStore& store, int level, int stars);

// The sum of every level's best stars, 0 to 30.
int bestStarsTotal(const SettingsStore& store);

}  // namespace quendrel
