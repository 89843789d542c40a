// The slip meter's rules: smoke and marks only above the threshold, for the
// ways a car works its tyres, read the same at every step length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/effects/TyreSlip.hpp"

namespace quendrel {
namespace {

struct Case {
    std::string what;
    float speed;         // m/s forward at the start
    float accel;         // m/s2 along the heading
    float sideways;      // m/s2 to the right
    bool throttle;
    bool locked;
    bool smokes, marks;
};

// Steps the car for 0.3 s at dt: its speed changes by `accel` and it
// turns so that its path bends with `sideways` of acceleration.
TyreSlip run(const Case& c, float dt) {
    TyreSlipMeter meter;
    TyreSlip slip;
    float speed = c.speed, heading = 0.f;
    const int steps = static_cast<int>(0.3f / dt + 0.5f);
    for (int i = 0; i < steps; ++i) {
        TyreMotion m;
        m.forward = {std::sin(heading), 0.f, std::cos(heading)};
        m.velocity = m.forward * speed;
        m.throttle = c.throttle;
        m.brakesLocked = c.locked;
        slip = meter.step(m, dt);
        speed = std::max(0.f, speed + c.accel * dt);
        if (speed > 0.1f) heading += c.sideways / speed * dt;
    }
    return slip;
}

TEST(TyreSlipTest, SmokeAndMarksOnlyAboveTheSlipThreshold) {
    const Case cases[] = {
        {"full throttle from a standstill spins the tyres", 0.f, 2.8f, 0.f, true, false, true, false},
        {"full throttle at speed grips", 5.f, 1.f, 0.f, true, false, false, false},
        {"cruising grips", 4.f, 0.f, 0.f, false, false, false, false},
        {"coasting to a stop grips", 4.f, -1.5f, 0.f, false, false, false, false},
        {"a gentle turn grips", 4.f, 0.f, 3.f, false, false, false, false},
        {"locked brakes at speed mark and smoke", 5.f, -9.f, 0.f, false, true, true, true},
        {"stopping harder than the tyres roll marks", 6.f, -9.5f, 0.f, false, false, true, true},
        {"a hard turn slides and marks", 6.f, 0.f, 9.f, false, false, true, true},
        {"locked brakes at walking pace leave no mark", 0.6f, 0.f, 0.f, false, true, false, false},
    };
    for (const Case& c : cases)
        for (float dt : {1.f / 30.f, 0.02f, 1.f / 120.f}) {
            SCOPED_TRACE(c.what + " at step " + std::to_string(dt));
            const TyreSlip slip = run(c, dt);
            EXPECT_EQ(slip.smoke() > TyreSlipMeter::kThreshold, c.smokes) << "smoke " << slip.smoke();
            EXPECT_EQ(slip.marks() > TyreSlipMeter::kThreshold, c.marks) << "marks " << slip.marks();
        }
}

// A launch spins the tyres only until the car has speed, and only from a standstill.
TEST(TyreSlipTest, ALaunchSpinsOnlyFromAStandstillUntilTheCarHasSpeed) {
    TyreSlipMeter meter;
    TyreMotion m;
    m.throttle = true;
    float speed = 0.f;
    float first = -1.f;
    for (int i = 0; i < 200; ++i) {
        m.velocity = {0.f, 0.f, speed};
        const TyreSlip slip = meter.step(m, 0.02f);
        if (i == 0) first = slip.spin;
        if (speed >= TyreSlipMeter::kLaunchSpeed) {
            EXPECT_EQ(slip.spin, 0.f) << "at " << speed << " m/s";
        }
        speed += 2.8f * 0.02f;
    }
    EXPECT_GT(first, TyreSlipMeter::kThreshold);
    // Rolling already when the throttle goes down: no launch.
    TyreSlipMeter rolling;
    m.throttle = false;
    m.velocity = {0.f, 0.f, 2.f};
    rolling.step(m, 0.02f);
    m.throttle = true;
    EXPECT_EQ(rolling.step(m, 0.02f).spin, 0.f);
}

}  // namespace
}  // namespace quendrel
