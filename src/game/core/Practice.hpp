#pragma once
// A practice drive: one unlocked level's lot driven for its own sake. Chosen in
// the level selection, it lasts through the loading screen and restarts until
// the menu opens again. While it lasts nothing is stored: no coins, no unlocks,
// no stars, not even the control mode or the level number.
namespace quendrel {

class SettingsStore;

class Practice {
public:
    // The level whose lot is practised; 0 when no practice is under way.
    static inline int level = 0;

    static bool active() { return level != 0; }
    static void start(int n) { level = n; }
    static void end() { level = 0; }

    // The level the gameplay scene sets up: the practised one, else the stored one.
    static int levelInPlay(const SettingsStore& store);
};

}  // namespace quendrel
