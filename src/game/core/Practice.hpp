#pragma once
// A practice drive: one unlocked level's lot driven for its own sake. Chosen in
// the level selection, it lasts through the loading screen and restarts until
// the menu opens again. While it lasts nothing is stored: no coins, no unlocks,
// no stars, not even the control mode or the level number.
namespace quendrel {

class Runtime;

class Practice {
public:
    // The level whose lot is practised in the given game; 0 when no practice is under way.
    static int level(Runtime& game);

    static bool active(Runtime& game) { return level(game) != 0; }
    static void start(Runtime& game, int n);
    static void end(Runtime& game) { start(game, 0); }

    // The level the gameplay scene sets up: the practised one, else the stored one.
    static int levelInPlay(Runtime& game);
};

}  // namespace quendrel
