#pragma once
// The state that the hub, the cars, the bays and the menus share. It lives for the
// whole run of the program, outside every scene, so a scene load keeps the last
// values; the level start resets what belongs to one attempt. The classes that
// the game's rules name it after (General, CarController, GameplayScript,
// LevelsManager) keep their names for these items as references to the fields
// here, so code that only needs the state includes this header and not theirs.
#include <array>
#include <atomic>

#include "engine/core/Ref.hpp"

namespace quendrel {

class HudView;
class Runtime;
class SceneObject;

class LevelState {
public:
    // The health meter has run empty; the before-game-over sequence is due or running.
    static inline bool beforeGameOver = false;
    // A multi-car driver reports every car parked; the hub takes it up in its next frame.
    static inline bool levelComplete = false;
    // Shared by all cars of the level: 1 is a full meter, each hit takes a third.
    // Never clamped: hits on an empty meter take it below 0.
    static inline float healthValue = 0.f;
    // The car in play is reversing. Not reset by a level start: a level left while
    // reversing starts the next one reversing.
    static inline bool reverse = false;
    // Cars still to park and cars parked so far, in the bays of this level.
    static inline int Counter = 0;
    static inline int ParkedCounter = 0;
    // The build index the loading screen opens next, and the seconds it waits
    // first. The ads component shortens the wait from the ad network's event
    // thread while the frame loop counts down, so the wait is atomic.
    static inline int levelToLoad = 0;
    static constexpr float kLoadingSeconds = 5.f;
    static inline std::atomic<float> loadingTimer{kLoadingSeconds};
    // The hub of the given game, or none when its scene has no hub. Each game
    // alive (tests make the next before the last goes) has its own hub.
    static HudView* hud(const Runtime& game);
    // The car under the player's control in the given game: its hub holds it, so
    // no hub, no car in play; a destroyed car reads as none.
    static SceneObject* carInPlay(const Runtime& game);
    static void setCarInPlay(const Runtime& game, SceneObject* car);
    // The hub says it is up when it is created and gone when it is destroyed.
    static void hubUp(HudView& hub, const Runtime& game);
    static void hubGone(const HudView& hub);

    // What the hub resets before its first frame: full health, no end flags.
    static void startAttempt();
    // What the level set-up resets before its first frame: the level's cars all still to park.
    static void countCarsToPark(int cars);

private:
    struct Hub {
        HudView* hub;
        const Runtime* game;
    };
    // More games than this are never alive at once; a further hub takes the last place.
    static inline std::array<Hub, 8> hubs_{};
};

}  // namespace quendrel
