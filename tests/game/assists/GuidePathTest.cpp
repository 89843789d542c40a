// The guide lines' geometry: the bicycle model's turn for a steer angle, and
// the two lines it gives forward and backward.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "game/assists/GuidePath.hpp"

using namespace quendrel;

namespace {

const CarFootprint kCar{2.7f, 1.6f, 0.f};

TEST(GuidePathTest, TurnRadiusAndSideForASteerAngle) {
    struct Case {
        float steer;
        float radius;  // 0: straight
        int side;
    } cases[] = {
        {0.f, 0.f, 0},
        {0.01f, 0.f, 0},      // a wheel that has not quite come back counts as straight
        {35.f, 3.856f, 1},    // 2.7 / tan 35°: the tightest the buttons steer
        {-35.f, 3.856f, -1},
        {10.f, 15.312f, 1},
        {-20.f, 7.418f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steer);
        const GuideTurn turn = guideTurn(c.steer, kCar);
        EXPECT_EQ(turn.side, c.side);
        EXPECT_NEAR(turn.radius, c.radius, 0.002f);
        if (c.side != 0) {
            // The centre lies on the rear axle's line, on the steered side.
            EXPECT_NEAR(turn.centre.y, -1.35f, 1e-5f);
            EXPECT_NEAR(turn.centre.x, c.side * c.radius, 0.002f);
        }
    }
}

// Where each line starts and where it has gone after 4 m, for steer and direction.
TEST(GuidePathTest, LinesLeaveTheLeadingWheelsAndBendToTheSteeredSide) {
    struct Case {
        const char* name;
        float steer;
        TravelDirection direction;
        float startZ;  // the leading axle
        int ahead;     // +1 the lines run forward, -1 backward
        int bend;      // +1 the far ends lie right of the start, -1 left, 0 straight on
    } cases[] = {
        {"straight forward", 0.f, TravelDirection::Forward, 1.35f, 1, 0},
        {"straight backward", 0.f, TravelDirection::Backward, -1.35f, -1, 0},
        {"right, forward", 25.f, TravelDirection::Forward, 1.35f, 1, 1},
        {"right, backward: the tail swings right", 25.f, TravelDirection::Backward, -1.35f, -1, 1},
        {"left, forward", -25.f, TravelDirection::Forward, 1.35f, 1, -1},
        {"left, backward", -25.f, TravelDirection::Backward, -1.35f, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = guideLines(c.steer, c.direction, kCar, 4.f, 8);
        for (int k = 0; k < 2; ++k) {
            const auto& line = lines[k];
            ASSERT_EQ(line.size(), 9u);
            EXPECT_FLOAT_EQ(line.front().x, k == 0 ? -0.8f : 0.8f) << "from the " << (k == 0 ? "left" : "right") << " wheel";
            EXPECT_FLOAT_EQ(line.front().y, c.startZ);
            const glm::vec2 moved = line.back() - line.front();
            EXPECT_GT(moved.y * c.ahead, 1.5f);
            if (c.bend == 0)
                EXPECT_NEAR(moved.x, 0.f, 1e-5f);
            else
                EXPECT_GT(moved.x * c.bend, 0.3f);
            // Ever further to that side: a smooth bend, not a kink.
            for (std::size_t i = 1; i + 1 < line.size(); ++i)
                EXPECT_GE((line[i + 1].x - line[i].x) * c.bend, -1e-5f) << "point " << i;
        }
    }
}

// Every wheel's line is a circle about the turn's centre, and the rear axle
// travels the asked length along its own circle.
TEST(GuidePathTest, LinesFollowCirclesAboutTheTurnCentre) {
    for (float steer : {35.f, -12.f}) {
        for (TravelDirection d : {TravelDirection::Forward, TravelDirection::Backward}) {
            const GuideTurn turn = guideTurn(steer, kCar);
            const auto lines = guideLines(steer, d, kCar, 5.f, 10);
            for (const auto& line : lines) {
                const float r = glm::length(line.front() - turn.centre);
                for (const glm::vec2& p : line) EXPECT_NEAR(glm::length(p - turn.centre), r, 1e-3f);
                // The wheel turns through the angle the rear axle's 5 m span on its circle.
                const glm::vec2 a = line.front() - turn.centre, b = line.back() - turn.centre;
                const float angle = std::acos(glm::dot(a, b) / (glm::length(a) * glm::length(b)));
                EXPECT_NEAR(angle, 5.f / turn.radius, 1e-3f);
            }
            // The outer wheel runs the wider circle.
            const float left = glm::length(lines[0].front() - turn.centre);
            const float right = glm::length(lines[1].front() - turn.centre);
            if (steer > 0.f)
                EXPECT_GT(left, right);
            else
                EXPECT_GT(right, left);
        }
    }
}

TEST(GuidePathTest, AxlesOffTheCentreMoveTheLinesWithThem) {
    const CarFootprint shifted{2.7f, 1.6f, 0.4f};
    const auto forward = guideLines(0.f, TravelDirection::Forward, shifted, 3.f, 3);
    const auto backward = guideLines(15.f, TravelDirection::Backward, shifted, 3.f, 3);
    EXPECT_FLOAT_EQ(forward[0].front().y, 1.75f);
    EXPECT_FLOAT_EQ(backward[1].front().y, -0.95f);
    EXPECT_NEAR(guideTurn(15.f, shifted).centre.y, -0.95f, 1e-5f);
}

}  // namespace
