#pragma once
// The state that the hub, the cars, the bays and the menus share. Each game's
// session holds one (GameSession::level); it lives outside every scene, so a
// scene load keeps the last values, and the level start resets what belongs to
// one attempt. The classes that name these items (General, CarController,
// GameplayScript, LevelsManager) keep those names as accessors of the session,
// so code that only needs the state includes this header and not theirs.
#include <atomic>

#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class HudView;
class Runtime;
class SceneObject;

class LevelState {
public:
    // The health meter has run empty; the before-game-over sequence is due or running.
    bool beforeGameOver = false;
    // A multi-car driver reports every car parked; the hub takes it up in its next frame.
    bool levelComplete = false;
    // Shared by all cars of the level: 1 is a full meter, each hit takes a third.
    // Never clamped: hits on an empty meter take it below 0.
    float healthValue = 0.f;
    // The car in play is reversing. Not reset by a level start: a level left while
    // reversing starts the next one reversing.
    bool reverse = false;
    // Cars still to park and cars parked so far, in the bays of this level.
    int Counter = 0;
    int ParkedCounter = 0;
    // Every park of this level so far, whichever driver runs it (the multi-car
    // drivers keep no ParkedCounter), the car that parked last and whether it
    // was the level's last car: the park fanfare and celebration follow these.
    int carsParked = 0;
    Ref<SceneObject> lastParkedCar;
    bool lastParkEndsLevel = false;
    // The build index the loading screen opens next, and the seconds it waits
    // first. The ads component shortens the wait from the ad network's event
    // thread while the frame loop counts down, so the wait is atomic.
    int levelToLoad = 0;
    static constexpr float kLoadingSeconds = 5.f;
    std::atomic<float> loadingTimer{kLoadingSeconds};

    // The given game's level state.
    static LevelState& of(Runtime& game);
    // The hub of the given game, or none when its scene has no hub.
    static HudView* hud(Runtime& game);
    // The car under the player's control in the given game: its hub holds it, so
    // no hub, no car in play; a destroyed car reads as none.
    static SceneObject* carInPlay(Runtime& game);
    static void setCarInPlay(Runtime& game, SceneObject* car);

    // What the hub resets before its first frame: full health, no end flags.
    void startAttempt();
    // What the level set-up resets before its first frame: the level's cars all still to park.
    void countCarsToPark(int cars);
    void noteCarParked(SceneObject* car, bool endsLevel);
};

}  // namespace quendrel
