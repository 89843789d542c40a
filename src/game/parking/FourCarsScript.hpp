#pragma once
// Level driver for four cars, each parked by its pair of markers ("COL1"/"COL2"
// car 0 up to "COL7"/"COL8" car 3) and the bay check (see PairChecker). Every
// complete pair of a frame is served in that frame.
#include "game/parking/PairChecker.hpp"

namespace quendrel {

class FourCarsScript : public Cloneable<FourCarsScript, PairChecker> {
public:
    FourCarsScript() : Cloneable(4, false) {}
};

}  // namespace quendrel
