#pragma once
// Level driver for three cars, each parked by its pair of markers ("COL1"/"COL2"
// car 0, "COL3"/"COL4" car 1, "COL5"/"COL6" car 2) and the bay check (see
// PairChecker). At most one car is served a frame.
#include "game/parking/PairChecker.hpp"

namespace quendrel {

class ThreeCarsScript : public Cloneable<ThreeCarsScript, PairChecker> {
public:
    ThreeCarsScript() : Cloneable(3, true) {}
};

}  // namespace quendrel
