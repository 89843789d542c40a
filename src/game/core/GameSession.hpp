#pragma once
// One game's own state: the level's counters and flags, the choices that last
// from scene to scene (a practice drive, a replay being watched, the camera
// view), and the one-of-a-kind components the game finds by type. It belongs to
// the runtime it serves, so it survives scene loads as that runtime does, and two
// runtimes alive at once (a test's games) never see each other's. Nothing here
// is shared between runtimes.
//
// The components these items belong to keep their names for them, as accessors
// that take the runtime (General::beforeGameOver(runtime),
// CarController::healthValue(runtime), GameplayScript::Counter(runtime), ...).
#include "engine/core/EngineSystem.hpp"
#include "engine/core/Ref.hpp"
#include "engine/platform/services/AnalyticsService.hpp"
#include "game/core/LevelState.hpp"

namespace quendrel {

class Runtime;
class HudView;
class SceneObject;
class General;
class CarController;
class GameplayScript;
class GameManager;
class AdsManager;
class Leaderboard;
class AnalyticsStarter;
class BackgroundChecker;
class starFxController;

class GameSession : public EngineSystem {
public:
    explicit GameSession(Runtime& runtime) : runtime_(runtime) {}

    // The runtime's session; one is added when it has none.
    static GameSession& of(Runtime& runtime);

    Runtime& runtime() const { return runtime_; }

    // The level's flags and counters; reset by each level start.
    LevelState level;
    // The level whose lot is practised; 0 when no practice is under way.
    int practiceLevel = 0;
    // The gameplay scene plays a recorded attempt back.
    bool watchingReplay = false;
    // The follow camera looks down from above (else it follows from behind).
    bool topCamera = true;
    // The game-start event went out in this run of the game.
    bool gameStartSent = false;
    // The application does not have focus.
    bool appInBackground = false;
    // The parameters of the level events, kept so a win's report makes no map node.
    AnalyticsParameters levelEventParameters;

    // The hub of this game, or none when its scene has no hub.
    HudView* hud() const { return hub_; }
    // The hub says it is up when it is created and gone when it is destroyed.
    void hubUp(HudView& hub) { hub_ = &hub; }
    void hubGone(const HudView& hub) {
        if (hub_ == &hub) hub_ = nullptr;
    }

    // The one-of-a-kind components, as their accessors last found or made them.
    // A destroyed one reads as missing and is looked for again.
    Ref<General> general;
    Ref<CarController> carController;
    Ref<GameplayScript> gameplayScript;
    Ref<GameManager> gameManager;
    // The services that live across scene loads: the first of each kind.
    Ref<AdsManager> ads;
    Ref<Leaderboard> leaderboard;
    Ref<AnalyticsStarter> analyticsStarter;
    Ref<BackgroundChecker> backgroundChecker;
    // The newest star effect: the one a template copy has just made.
    Ref<starFxController> newestStarFx;

private:
    Runtime& runtime_;
    HudView* hub_ = nullptr;
};

}  // namespace quendrel
