// What the bay detector's two rays find for a car in a bay, and the hint that
// says what to correct: a table of car poses, and the painted bay against the
// rays (a car that stands within the lines counts as lined up).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/parking/BayLineUp.hpp"

using namespace quendrel;

namespace {

const char* name(ParkHint h) {
    switch (h) {
        case ParkHint::LinedUp:
            return "lined up";
        case ParkHint::Forward:
            return "forward";
        case ParkHint::Back:
            return "back";
        case ParkHint::StraightenLeft:
            return "straighten, nose left";
        case ParkHint::StraightenRight:
            return "straighten, nose right";
        case ParkHint::MoveLeft:
            return "move left";
        case ParkHint::MoveRight:
            return "move right";
        case ParkHint::OtherCarsBay:
            return "another car's bay";
    }
    return "?";
}

TEST(BayLineUpTest, TheHintNamesTheCorrectionForEachPose) {
    struct Case {
        CarInBay car;
        ParkHint hint;
        const char* why;
    } cases[] = {
        {{0.f, 0.f, 0.f}, ParkHint::LinedUp, "centred and straight"},
        {{0.55f, 0.f, 0.f}, ParkHint::LinedUp, "front bumper just inside the end line"},
        {{-0.5f, 0.3f, 4.f}, ParkHint::LinedUp, "a little off every way, within the lines"},
        {{-1.f, 0.f, 0.f}, ParkHint::Forward, "stopped a metre short"},
        {{-2.f, 0.2f, 3.f}, ParkHint::Forward, "half way in"},
        {{1.f, 0.f, 0.f}, ParkHint::Back, "a metre too far"},
        {{0.f, 0.f, 25.f}, ParkHint::StraightenLeft, "turned right"},
        {{0.f, 0.f, -25.f}, ParkHint::StraightenRight, "turned left"},
        {{0.f, 1.f, 0.f}, ParkHint::MoveLeft, "a metre right of the centre"},
        {{0.f, -1.f, 0.f}, ParkHint::MoveRight, "a metre left of the centre"},
        {{0.3f, -0.9f, 2.f}, ParkHint::MoveRight, "left and nearly straight"},
        // Facing the bay's back end: the same bay turned about, in the driver's terms.
        {{0.f, 1.f, 180.f}, ParkHint::MoveRight, "reversed in, on the bay's right = the driver's left"},
        {{-1.f, 0.f, 180.f}, ParkHint::Back, "reversed in, too deep"},
        {{1.f, 0.f, -180.f}, ParkHint::Forward, "reversed in, short"},
        {{0.f, 0.f, 205.f}, ParkHint::StraightenLeft, "reversed in, turned right of the bay's back end"},
        {{0.f, 0.f, 160.f}, ParkHint::StraightenRight, "reversed in, turned left of the bay's back end"},
        {{0.f, 0.f, 385.f}, ParkHint::StraightenLeft, "a heading past a full turn"},
        // More than one thing off: the heading first, then sideways, then the distance.
        {{-1.5f, 0.5f, 25.f}, ParkHint::StraightenLeft, "short, off to the side and turned"},
        {{0.3f, -1.f, -20.f}, ParkHint::StraightenRight, "deep, off to the left and turned left"},
        {{-1.5f, 1.2f, 0.f}, ParkHint::MoveLeft, "short and off to the right"},
        {{1.2f, -1.1f, 0.f}, ParkHint::MoveRight, "deep and off to the left"},
    };
    const BayGeometry bay;
    // The rays' model and the one rule every driver checks name the same corrections.
    for (const Case& c : cases)
        for (const ParkHint got : {parkHint(c.car, bay), lineUpHint(c.car, bay)})
            EXPECT_EQ(got, c.hint) << c.why << " (along " << c.car.along << ", across " << c.car.across
                                   << ", heading " << c.car.heading << "): got " << name(got) << ", want "
                                   << name(c.hint);
}

// The edges of the rule in the standard 2.8 x 5.4 bay: 0.6 either way along it
// (both bumpers in the end zones), 0.65 across (a side 0.15 over the line's
// outer edge), 16.5 degrees, and either way round.
TEST(BayLineUpTest, TheLinedUpRuleHasTheBaysEdges) {
    struct Case {
        CarInBay car;
        bool linedUp;
    } cases[] = {
        {{0.59f, 0.f, 0.f}, true},    {{0.62f, 0.f, 0.f}, false},  {{-0.59f, 0.f, 0.f}, true},
        {{-0.62f, 0.f, 0.f}, false},  {{0.f, 0.64f, 0.f}, true},   {{0.f, 0.66f, 0.f}, false},
        {{0.f, -0.64f, 0.f}, true},   {{0.f, -0.66f, 0.f}, false}, {{0.f, 0.f, 16.f}, true},
        {{0.f, 0.f, 17.f}, false},    {{0.f, 0.f, -16.f}, true},   {{0.f, 0.f, -17.f}, false},
        {{0.f, 0.f, 180.f}, true},    {{0.3f, 0.2f, 184.f}, true}, {{0.f, 0.f, 90.f}, false},
        {{0.f, 0.55f, 10.f}, false},  // straight enough and near enough, but a corner over the line
    };
    const BayGeometry bay;
    EXPECT_NEAR(bay.headingTolerance(), 16.46f, 0.01f);
    EXPECT_NEAR(bay.sideLineMargin(), 0.15f, 1e-5f);
    for (const Case& c : cases)
        EXPECT_EQ(standsLinedUp(c.car, bay), c.linedUp)
            << "along " << c.car.along << ", across " << c.car.across << ", heading " << c.car.heading;
}

constexpr float kCarWidth = 1.8f;

// Whether the car's four corners lie within the painted lines' outer edges,
// `spare` metres to spare (a negative spare lets them stick out that far).
bool withinLines(const CarInBay& car, const BayGeometry& bay, float spare) {
    const float h = car.heading * 3.14159265f / 180.f;
    for (float sx : {-0.5f, 0.5f})
        for (float sz : {-0.5f, 0.5f}) {
            const float lx = sx * kCarWidth, lz = sz * bay.carLength;
            const float x = car.across + lx * std::cos(h) + lz * std::sin(h);
            const float z = car.along - lx * std::sin(h) + lz * std::cos(h);
            if (std::fabs(x) > bay.width * 0.5f - spare || std::fabs(z) > bay.length * 0.5f - spare) return false;
        }
    return true;
}

// The default bay and bays of other sizes laid out on its rules, down to the
// shortest and narrowest the levels use. (A bay longer than the default one
// wants the car near its middle all the same; its bumper zones show how near.)
std::vector<BayGeometry> baysOfEachSize() {
    return {BayGeometry{},
            BayGeometry::sized(2.8f, 5.4f),
            BayGeometry::sized(2.6f, 5.2f),
            BayGeometry::sized(2.5f, 5.f),
            BayGeometry::sized(2.4f, 4.8f),
            BayGeometry::sized(3.f, 5.4f)};
}

// Everywhere a car fits between the painted lines, both rays find a marker: the
// drawn bay is the tolerance, with no hidden tighter one inside.
TEST(BayLineUpTest, ACarWithinThePaintedLinesIsLinedUp) {
    for (const BayGeometry& bay : baysOfEachSize()) {
        SCOPED_TRACE(testing::Message() << "bay " << bay.width << " by " << bay.length);
        int inside = 0;
        for (float along = -0.7f; along <= 0.7f; along += 0.05f)
            for (float across = -0.6f; across <= 0.6f; across += 0.05f)
                for (float heading = -15.f; heading <= 15.f; heading += 1.f) {
                    const CarInBay car{along, across, heading};
                    if (!withinLines(car, bay, 0.01f)) continue;
                    ++inside;
                    EXPECT_TRUE(bayRaysFind(car, bay).both())
                        << "along " << along << ", across " << across << ", heading " << heading;
                    for (float turned : {heading + 180.f, heading - 180.f})
                        EXPECT_EQ(parkHint({-along, -across, turned}, bay), ParkHint::LinedUp);
                }
        EXPECT_GT(inside, 100);
    }
}

// The other way round: a car that sticks out over a line by more than a
// quarter metre (about twice the paint's width) is not lined up, so the lines
// are not a loose promise either. Two rays from the car's centre cannot follow
// every corner exactly; this is as close as they come.
TEST(BayLineUpTest, ACarOverTheLinesIsNotLinedUp) {
    for (const BayGeometry& bay : baysOfEachSize()) {
        SCOPED_TRACE(testing::Message() << "bay " << bay.width << " by " << bay.length);
        int outside = 0;
        for (float along = -1.2f; along <= 1.2f; along += 0.05f)
            for (float across = -1.2f; across <= 1.2f; across += 0.05f)
                for (float heading = -30.f; heading <= 30.f; heading += 1.f) {
                    const CarInBay car{along, across, heading};
                    if (withinLines(car, bay, -0.25f)) continue;
                    ++outside;
                    EXPECT_FALSE(bayRaysFind(car, bay).both())
                        << "along " << along << ", across " << across << ", heading " << heading;
                }
        EXPECT_GT(outside, 1000);
    }
}

// Lengthwise the lines are the limit: a bumper over an end line is not parked.
TEST(BayLineUpTest, ABumperOverAnEndLineIsNotLinedUp) {
    std::vector<BayGeometry> bays = baysOfEachSize();
    bays.push_back(BayGeometry::sized(2.6f, 7.f));
    for (const BayGeometry& bay : bays) {
        SCOPED_TRACE(testing::Message() << "bay " << bay.width << " by " << bay.length);
        // A long bay wants the car near its middle all the same: no further off than the default bay allows.
        const float limit = std::min(bay.length * 0.5f - bay.carLength * 0.5f, BayGeometry{}.lengthTolerance());
        EXPECT_FLOAT_EQ(bay.lengthTolerance(), limit) << "the rays' reach and the painted end lines agree";
        for (float over : {0.05f, 0.3f, 1.f}) {
            const RayFinds deep = bayRaysFind({limit + over, 0.f, 0.f}, bay);
            EXPECT_TRUE(deep.ahead) << over;
            EXPECT_FALSE(deep.behind) << "the ray behind falls short of the back marker, " << over << " over";
            EXPECT_EQ(parkHint({limit + over, 0.f, 0.f}, bay), ParkHint::Back) << over;
            EXPECT_EQ(parkHint({-limit - over, 0.f, 0.f}, bay), ParkHint::Forward) << over;
        }
    }
}

TEST(BayLineUpTest, EveryHintHasItsOwnWords) {
    const ParkHint all[] = {ParkHint::LinedUp,         ParkHint::Forward,  ParkHint::Back,     ParkHint::StraightenLeft,
                            ParkHint::StraightenRight, ParkHint::MoveLeft, ParkHint::MoveRight, ParkHint::OtherCarsBay};
    for (ParkHint a : all) {
        EXPECT_FALSE(parkHintWords(a).empty()) << name(a);
        for (ParkHint b : all)
            if (a != b) {
                EXPECT_NE(parkHintWords(a), parkHintWords(b)) << name(a) << " and " << name(b);
            }
    }
}

}  // namespace
