// How the parking sensors answer a gap: the beep rhythm, the steady tone, the
// arc colours and when a step closer counts.
#include <gtest/gtest.h>

#include "game/assists/SensorSteps.hpp"

using namespace quendrel;

namespace {

TEST(SensorStepsTest, BeepIntervalShortensAsTheGapClosesUntilTheToneIsSteady) {
    struct Case {
        std::optional<float> gap;
        std::optional<float> interval;  // nullopt: silent; 0: steady tone
        SensorColour colour;
    } cases[] = {
        {std::nullopt, std::nullopt, SensorColour::None},
        {3.f, std::nullopt, SensorColour::None},
        {1.5f, std::nullopt, SensorColour::None},  // the edge of range is still silent
        {1.49f, 0.8f, SensorColour::Green},
        {1.2f, 0.8f, SensorColour::Green},  // an edge belongs to the step beyond it
        {1.f, 0.55f, SensorColour::Green},
        {0.89f, 0.35f, SensorColour::Yellow},
        {0.6f, 0.35f, SensorColour::Yellow},
        {0.59f, 0.2f, SensorColour::Red},
        {0.31f, 0.2f, SensorColour::Red},
        {0.3f, 0.2f, SensorColour::Red},
        {0.29f, 0.f, SensorColour::Red},
        {0.05f, 0.f, SensorColour::Red},
        {0.f, 0.f, SensorColour::Red},
    };
    std::optional<float> previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap ? *c.gap : -1.f);
        const std::optional<float> interval = beepIntervalFor(c.gap);
        ASSERT_EQ(interval.has_value(), c.interval.has_value());
        if (interval) {
            EXPECT_FLOAT_EQ(*interval, *c.interval);
            if (previous) {
                EXPECT_LE(*interval, *previous) << "never slower when closer";
            }
            previous = interval;
        }
        EXPECT_EQ(sensorColour(sensorStep(c.gap)), c.colour);
    }
}

TEST(SensorStepsTest, AStepCloserCountsAtOnceAStepFartherNeedsAMargin) {
    struct Reading {
        std::optional<float> gap;
        int step;
        bool closer;
    } readings[] = {
        {std::nullopt, 0, false},
        {1.4f, 1, true},
        {1.19f, 2, true},   // over the 1.2 edge
        {1.21f, 2, false},  // just back over it: held
        {1.19f, 2, false},  // and in again: no second tick
        {1.26f, 1, false},  // 5 cm past the edge: one step farther
        {0.5f, 4, true},    // two edges at once: one tick
        {0.2f, 5, true},
        {0.33f, 5, false},
        {0.36f, 4, false},
        {std::nullopt, 0, false},  // the obstacle is gone
    };
    SensorStepper stepper;
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.gap ? *r.gap : -1.f);
        EXPECT_EQ(stepper.update(r.gap), r.step);
        EXPECT_EQ(stepper.closer(), r.closer);
    }
}

}  // namespace
