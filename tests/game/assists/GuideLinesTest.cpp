// The guide lines in a level: drawn from the leading wheels along the path the
// steer angle gives, ahead or behind by the pedal, and only where the stored
// choice shows them.
#include <gtest/gtest.h>

#include "game/assists/AssistsWorld.hpp"

using namespace quendrel;

namespace {

// A piece's position in the car's frame on the ground (x right, z forward).
glm::vec2 inCarFrame(SceneObject& car, const Ref<SceneObject>& piece) {
    const Vec3 d = piece->position() - car.position();
    Vec3 f = car.forward();
    f.y = 0.f;
    f = glm::normalize(f);
    const Vec3 r{f.z, 0.f, -f.x};
    return {glm::dot(d, r), glm::dot(d, f)};
}

// Each piece of line k lies mid-way along its stretch of the path.
template <class Pieces, class Path>
void expectPiecesOnPath(SceneObject& car, const Pieces& line, const Path& path, int k) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const glm::vec2 expected = 0.5f * (path[i] + path[i + 1]);
        const glm::vec2 at = inCarFrame(car, line[i]);
        EXPECT_NEAR(at.x, expected.x, 0.02f) << "line " << k << " piece " << i;
        EXPECT_NEAR(at.y, expected.y, 0.02f) << "line " << k << " piece " << i;
    }
}

TEST(GuideLinesTest, LinesFollowTheSteerAheadOnTheGasAndBehindOnTheBrake) {
    struct Case {
        const char* name;
        std::set<Key> steer;
        bool brake;
        int ahead;  // +1 the lines lie ahead of the car, -1 behind
        int bend;   // +1 their far ends lie right of their near ends
    } cases[] = {
        {"straight ahead", {}, false, 1, 0},
        {"right, ahead", {Key::RightArrow}, false, 1, 1},
        {"left, ahead", {Key::LeftArrow}, false, 1, -1},
        {"right, backing", {Key::RightArrow}, true, -1, 1},
        {"straight, backing", {}, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssistsWorld world;
        world.start();
        // A tap of the pedal sets the way; the wheel is then turned at a standstill.
        std::set<Key> keys = c.steer;
        world.hold({c.brake ? Key::DownArrow : Key::UpArrow});
        world.frames(1);
        world.hold(keys);
        world.frames(25);  // the buttons turn the wheels 35° in 0.175 s
        GuideLines& lines = world.guideLines();
        ASSERT_TRUE(lines.shown()) << "level 1 shows them with no choice stored";
        EXPECT_NEAR(lines.steerDegrees(), c.bend * 35.f, 0.01f);
        SceneObject& car = *world.car(0);
        // Each piece spans its stretch of the path the bicycle model gives.
        const auto path = guideLines(lines.steerDegrees(), c.brake ? TravelDirection::Backward : TravelDirection::Forward,
                                     footprintOf(world.controller(0)), lines.length,
                                     static_cast<int>(lines.leftLine.size()));
        for (int k = 0; k < 2; ++k) {
            const auto& line = k == 0 ? lines.leftLine : lines.rightLine;
            expectPiecesOnPath(car, line, path[k], k);
            const glm::vec2 near = inCarFrame(car, line.front()), far = inCarFrame(car, line.back());
            EXPECT_GT(near.y * c.ahead, 1.2f) << "starts by the leading axle";
            EXPECT_GT((far.y - near.y) * c.ahead, 0.5f);
            if (c.bend == 0) {
                EXPECT_NEAR(far.x, near.x, 0.02f);
                EXPECT_NEAR(near.x, k == 0 ? -0.8f : 0.8f, 0.02f) << "in line with its wheel";
            } else {
                EXPECT_GT((far.x - near.x) * c.bend, 0.5f);
            }
            // On the ground, not in the car.
            EXPECT_LT(line.front()->position().y, 0.1f);
        }
    }
}

// Driving on with the wheel held still, the path's shape stays the same: the
// lines still ride with the car, on the ground, where the path lies.
TEST(GuideLinesTest, LinesRideWithTheCarWhileThePathKeepsItsShape) {
    AssistsWorld world;
    world.start();
    GuideLines& lines = world.guideLines();
    SceneObject& car = *world.car(0);
    world.hold({Key::UpArrow});
    world.frames(2);
    const Vec3 carFrom = car.position(), pieceFrom = lines.leftLine.back()->position();
    world.frames(60);  // more than a second straight ahead
    world.hold({});
    ASSERT_TRUE(lines.shown());
    EXPECT_GT(glm::distance(car.position(), carFrom), 1.f) << "the car drove on";
    EXPECT_NEAR(glm::distance(lines.leftLine.back()->position(), pieceFrom), glm::distance(car.position(), carFrom),
                0.05f)
        << "the far piece came along";
    const auto path = guideLines(lines.steerDegrees(), TravelDirection::Forward, footprintOf(world.controller(0)),
                                 lines.length, static_cast<int>(lines.leftLine.size()));
    for (int k = 0; k < 2; ++k) {
        const auto& line = k == 0 ? lines.leftLine : lines.rightLine;
        expectPiecesOnPath(car, line, path[k], k);
        EXPECT_LT(line.front()->position().y, 0.1f);
    }
}

TEST(GuideLinesTest, ShownByTheStoredChoiceForEachLevel) {
    struct Case {
        const char* name;
        int level;
        std::optional<int> stored;
        bool shown;
    } cases[] = {
        {"level 1, no choice", 1, std::nullopt, true},
        {"level 3, no choice", 3, std::nullopt, true},
        {"level 4, no choice", 4, std::nullopt, false},
        {"level 2, switched off", 2, 0, false},
        {"level 6, switched on", 6, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssistsWorld world;
        if (c.stored) world.store().setInt("GuideLines", *c.stored);
        world.loadLevel(c.level);
        world.frames(5);
        GuideLines& lines = world.guideLines();
        EXPECT_EQ(lines.shown(), c.shown);
        int active = 0;
        for (const auto* line : {&lines.leftLine, &lines.rightLine})
            for (const Ref<SceneObject>& p : *line) active += p->activeSelf();
        EXPECT_EQ(active, c.shown ? static_cast<int>(lines.leftLine.size() * 2) : 0);
    }
}

// The lines belong to the car being driven: paused or between cars they go.
TEST(GuideLinesTest, GoneWhileThePauseMenuShows) {
    AssistsWorld world;
    world.start();
    ASSERT_TRUE(world.guideLines().shown());
    world.duringFrame([&] { world.hub().PauseGameButton(); });
    world.frames(1);
    EXPECT_FALSE(world.guideLines().shown());
    EXPECT_FALSE(world.guideLines().leftLine.front()->activeSelf());
    world.duringFrame([&] { world.hub().ResumeGameButton(); });
    world.frames(1);
    EXPECT_TRUE(world.guideLines().shown());
}

}  // namespace
