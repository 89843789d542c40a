#pragma once
// Level driver for three cars parked in three bays (bay N for car N - 1). A car
// standing lined up and still in its own bay fills that bay's bar on the HUD
// over 2 s of game time; a full bar freezes the bay's car, shows the car-parked
// banner and hands control to the next car; after the third bay the level is
// complete. A car that leaves the line-up, or drives out fast, drains the bar
// again. One bay state, Counter, serves all three bays: only the bay it names
// moves.
#include <string>

#include "engine/core/Routine.hpp"
#include "game/parking/MultiCarDriver.hpp"

namespace quendrel {

class ThreeCars : public Cloneable<ThreeCars, MultiCarDriver> {
public:
    static constexpr float kFillSeconds = 2.f;  // empty to full, and full to empty
    static constexpr float kSlowSpeed = 5.f;    // on the speedometer (km/h)

    void onFirstFrame() override;
    void onFrame() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    bool _ParkedOne = false;
    bool _ParkedTwo = false;
    bool _ParkedThree = false;
    // 0 nothing registered; 1, 2, 3 bay N occupied (its bar fills); 11, 22, 33
    // bay N left again (its bar drains). Not the level's GameplayScript::Counter.
    int Counter = 0;

private:
    struct Bay {
        float& timer;
        bool& started;  // its freeze routine has been started
        bool& registered;
        int number;
    };
    Bay bay(int n);
    void fill(const Bay& b);
    void drain(const Bay& b);
    void leave(const Bay& b);

    float timers_[3] = {};
    bool started_[3] = {};
};

}  // namespace quendrel
