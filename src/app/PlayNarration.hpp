#pragma once
// Tells, line by line, what happens in a level played without a window: the car
// in play and each hand-over, hits, parks, the texts that come on screen, the
// continue offer, the game over and the level complete with what it earned. The
// headless demo and a plain --headless run both tell their game this way.
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace quendrel {
class Runtime;
class SceneObject;
class Text;
}  // namespace quendrel

namespace quendrel::app {

// The log lines of errors written since the last call (save failures, a
// misconfigured scene): the demo keeps the log quiet and tells them itself.
class LogErrors {
public:
    std::vector<std::string> fresh();

private:
    std::size_t seen_ = 0;
};

class PlayNarration {
public:
    // How the level stands after a frame.
    enum class Outcome { Playing, Complete, GameOver };

    // Notes the progress the level starts from (coins, unlocked levels).
    explicit PlayNarration(Runtime& runtime);
    // After every game frame: writes what changed since the frame before.
    Outcome frame(std::ostream& out);
    // "t=12.3s  ": the game's clock, at the head of every line.
    std::string stamp() const;

private:
    void tellCompletion(std::ostream& out);

    Runtime& rt_;
    int coinsBefore_ = 0;
    std::vector<int> unlockedBefore_;
    std::set<const Text*> shownTexts_;
    std::vector<Text*> texts_;  // kept: reading the screen each frame allocates nothing once grown
    SceneObject* lastCar_ = nullptr;
    bool sawACar_ = false;
    int parked_ = 0;
    float health_ = 1.f;
    bool offerTold_ = false, gameOverTold_ = false, completeTold_ = false;
};

}  // namespace quendrel::app
