// Props that follow a smooth closed path through way-points: the curve, the
// step along it each frame, the heading, reversed routes and broken routes.
#include <functional>

#include <gtest/gtest.h>

#include "game/extras/ExtrasWorld.hpp"
#include "game/props/AIWayPoints.hpp"
#include "game/props/CarScript.hpp"
#include "game/props/PropBuilders.hpp"

using namespace quendrel;

namespace {

const std::vector<Vec3> kSquare = {{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, {10.f, 0.f, 10.f}, {0.f, 0.f, 10.f}};

void expectNear(Vec3 a, Vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class PathPropsTest : public ::testing::Test {
protected:
    // A prop car on a route through the points; nothing has run a frame yet.
    void start(const std::vector<Vec3>& points, bool reversed = false, MoverSettings settings = square()) {
        world().load([=, this](Runtime& rt) {
            route = &buildRoute(rt, "Route", points, reversed);
            prop = &buildPropCar(rt, "PropCar", *route, Colour{0.2f, 0.4f, 0.9f, 1.f}, settings);
        });
    }
    static MoverSettings square() {
        MoverSettings s;
        s.speed = 5.f;
        s.tangentLengths = 1.f;
        return s;
    }
    // The way-point (index into points) the prop passes nearest in each lap, in order of passing.
    std::vector<int> cornersPassed(const std::vector<Vec3>& points, int frames) {
        std::vector<int> order;
        for (int f = 0; f < frames; ++f) {
            world().frames(1);
            for (int k = 0; k < static_cast<int>(points.size()); ++k)
                if (glm::length(prop->object().position() - points[k]) < 0.06f && (order.empty() || order.back() != k))
                    order.push_back(k);
        }
        return order;
    }

    ExtrasWorld& world() { return *world_; }
    void freshWorld() { world_ = std::make_unique<ExtrasWorld>(); }

    std::unique_ptr<ExtrasWorld> world_ = std::make_unique<ExtrasWorld>();
    SceneObject* route = nullptr;
    CarScript* prop = nullptr;
};

TEST(CubicBezierTest, BlendsItsFourPointsAndClampsTheParameter) {
    const Vec3 p0{0.f, 0.f, 0.f}, p1{0.f, 4.f, 0.f}, p2{4.f, 4.f, 0.f}, p3{4.f, 0.f, 0.f};
    struct Case {
        float t;
        Vec3 expected;
    } cases[] = {{0.f, p0}, {1.f, p3}, {0.5f, {2.f, 3.f, 0.f}}, {0.25f, {0.625f, 2.25f, 0.f}}, {-1.f, p0}, {3.f, p3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        expectNear(CarScript::CubicBezier(p0, p1, p2, p3, c.t), c.expected, 1e-5f);
    }
}

TEST_F(PathPropsTest, ThePathRunsThroughEveryWayPointClosesAndBendsSmoothly) {
    start(kSquare);
    world().frames(1);
    const int n = static_cast<int>(kSquare.size());
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        expectNear(prop->Plot(static_cast<float>(k)), kSquare[k], 1e-5f);
        expectNear(prop->Plot(static_cast<float>(k + n) + 0.3f), prop->Plot(static_cast<float>(k) + 0.3f), 1e-4f);
        // Both segments meeting at the way-point leave it along the same direction.
        const Vec3 p = prop->Plot(static_cast<float>(k));
        const Vec3 in = glm::normalize(p - prop->Plot(static_cast<float>(k) - 0.001f));
        const Vec3 out = glm::normalize(prop->Plot(static_cast<float>(k) + 0.001f) - p);
        EXPECT_GT(glm::dot(in, out), 0.9995f);
    }
    expectNear(prop->Plot(-1.f), kSquare[3], 1e-5f);
    // Any parameter lies on the closed path.
    expectNear(prop->Plot(1e9f), prop->Plot(0.f), 1e-3f);
}

TEST_F(PathPropsTest, GoesRoundTheSquareAtItsSpeedFacingAlongThePath) {
    start(kSquare);
    world().frames(2);
    Vec3 last = prop->object().position();
    Vec3 facing{0.f}, lastButOne = last;
    for (int f = 0; f < 300; ++f) {
        world().frames(1);
        const Vec3 now = prop->object().position();
        ASSERT_NEAR(glm::length(now - last), 5.f * GameWorld::kFrame, 2e-3f) << "frame " << f;
        // Faced the way it went on from the frame before (central difference).
        if (f > 0) {
            EXPECT_GT(glm::dot(facing, glm::normalize(now - lastButOne)), 0.995f) << "frame " << f;
        }
        EXPECT_NEAR(prop->object().up().y, 1.f, 1e-4f) << "upright on a flat route";
        facing = prop->object().forward();
        lastButOne = last;
        last = now;
    }
}

TEST_F(PathPropsTest, CheckReversesTheRoute) {
    struct Case {
        bool reversed;
        std::vector<int> order;
    } cases[] = {{false, {1, 2, 3, 0}}, {true, {3, 2, 1, 0, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reversed);
        freshWorld();
        start(kSquare, c.reversed);
        // A lap of the square is a little over 40 units: 8 s at speed 5. The prop
        // starts at the origin (way-point 0); a reversed route starts at way-point 3.
        EXPECT_EQ(cornersPassed(kSquare, GameWorld::framesFor(8.8)), c.order);
    }
}

TEST_F(PathPropsTest, WithNoStepThePropOnlyCreepsByHalfTheSearchResolution) {
    struct Case {
        const char* name;
        float speed, timeScale;
    } cases[] = {{"speed 0", 0.f, 1.f}, {"game time stopped", 5.f, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        MoverSettings s = square();
        s.speed = c.speed;
        start(kSquare, false, s);
        world().runtime->clock().setTimeScale(c.timeScale);
        world().frames(10);
        EXPECT_FLOAT_EQ(prop->time, 10.f / 32768.f);
        expectNear(prop->object().position(), kSquare[0], 0.01f);
    }
}

TEST_F(PathPropsTest, AVeryFastPropMovesAtMostOneSegmentAFrame) {
    MoverSettings s = square();
    s.speed = 1e6f;
    start(kSquare, false, s);
    float last = 0.f;
    for (int f = 1; f <= 6; ++f) {
        world().frames(1);
        const float advanced = prop->time - last + (prop->time < last ? 4.f : 0.f);
        EXPECT_GT(advanced, 0.99f);
        EXPECT_LT(advanced, 1.f);
        last = prop->time;
    }
    expectNear(prop->object().position(), prop->Plot(prop->time), 1e-5f);
}

TEST_F(PathPropsTest, FarAlongTheRouteItStillMovesAtItsSpeed) {
    // Thousands of segments out, neighbouring float values lie further apart than
    // the search resolution: the place is kept within one lap of the route.
    MoverSettings s = square();
    s.startTime = 5000.25f;
    start(kSquare, false, s);
    world().frames(2);
    Vec3 last = prop->object().position();
    expectNear(last, prop->Plot(0.25f), 0.15f);
    for (int f = 0; f < 50; ++f) {
        world().frames(1);
        EXPECT_NEAR(glm::length(prop->object().position() - last), 5.f * GameWorld::kFrame, 2e-3f);
        EXPECT_LT(prop->time, 4.f);
        last = prop->object().position();
    }
}

TEST_F(PathPropsTest, OneWayPointHoldsThePropOnIt) {
    start({{3.f, 0.f, 4.f}});
    world().frames(20);
    expectNear(prop->object().position(), {3.f, 0.f, 4.f}, 1e-6f);
    const Quat q = prop->object().rotation();
    EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
}

TEST_F(PathPropsTest, MovingAWayPointBendsThePathAtOnce) {
    start(kSquare);
    world().frames(1);
    SceneObject* second = route->findChild("WayPoint1");
    ASSERT_NE(second, nullptr);
    second->setPosition({12.f, 1.f, -2.f});
    expectNear(prop->Plot(1.f), {12.f, 1.f, -2.f}, 1e-5f);
}

// The path passes exactly through each way-point's place in the world, however
// the route's container is moved, turned and scaled, and wherever a way-point
// hangs under it (the prop's pose feeds the physics: near is not enough).
TEST_F(PathPropsTest, ThePathMeetsEachWayPointExactlyUnderAMovedTurnedScaledRoute) {
    start(kSquare);
    world().frames(1);
    SceneObject& holder = world().runtime->createObject("Holder");
    holder.setLocalPosition({3.3f, 0.7f, -1.9f});
    holder.setLocalEulerDegrees({3.f, 37.f, -2.f});
    holder.setLocalScale({1.1f, 0.9f, 1.3f});
    route->setParent(&holder);
    route->setLocalPosition({-0.37f, 0.11f, 2.9f});
    route->setLocalEulerDegrees({0.f, -71.f, 1.5f});
    route->setLocalScale({0.7f, 1.f, 1.9f});
    // One way-point a level deeper, under a turned child of the route.
    SceneObject& bend = world().runtime->createObject("Bend", route);
    bend.setLocalEulerDegrees({0.f, 13.f, 0.f});
    bend.setLocalPosition({0.3f, 0.f, 0.1f});
    route->findChild("WayPoint2")->setParent(&bend);
    const auto& points = route->get<AIWayPoints>()->waypoints;
    for (std::size_t k = 0; k < points.size(); ++k) {
        SCOPED_TRACE(k);
        const Vec3 at = prop->Plot(static_cast<float>(k));
        const Vec3 want = points[k]->position();
        EXPECT_EQ(at.x, want.x);
        EXPECT_EQ(at.y, want.y);
        EXPECT_EQ(at.z, want.z);
    }
}

// Within a lap and the next the place on the path is found the quick way; any
// other parameter a whole number of laps away must give the very same point.
TEST_F(PathPropsTest, APlaceInTheFirstTwoLapsIsTheSamePlaceLapsAway) {
    start(kSquare);
    const float laps = static_cast<float>(kSquare.size());
    // Sixteenths and 1/1024ths: shifting them by a few laps is exact in float.
    const float places[] = {0.f, 0.0625f, 1.f, 1.5f, 3.f + 1023.f / 1024.f, 4.f, 4.25f, 6.9375f, 8.f - 1.f / 1024.f};
    for (float t : places) {
        SCOPED_TRACE(t);
        const Vec3 here = prop->Plot(t);
        for (float shift : {-2.f * laps, 2.f * laps, 4.f * laps}) {
            const Vec3 there = prop->Plot(t + shift);
            EXPECT_EQ(here.x, there.x);
            EXPECT_EQ(here.y, there.y);
            EXPECT_EQ(here.z, there.z);
        }
    }
}

// A frame keeps the segments it worked out for the next; whatever changes the
// route between frames, the prop must still stand on the path as it is now.
TEST_F(PathPropsTest, AChangedRouteIsFollowedOnTheNextFrame) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& route, CarScript& prop)> change;
    };
    const Case cases[] = {
        {"a way-point moved", [](SceneObject& r, CarScript&) { r.findChild("WayPoint1")->setLocalPosition({14.f, 2.f, -3.f}); }},
        {"the route moved", [](SceneObject& r, CarScript&) { r.setLocalPosition({1.f, 0.5f, 2.f}); }},
        {"longer handles", [](SceneObject&, CarScript& p) { p.tangentLengths = 4.f; }},
        {"a way-point swapped", [](SceneObject& r, CarScript&) {
             r.get<AIWayPoints>()->waypoints[1] = r.findChild("WayPoint2");
         }},
        {"a way-point dropped", [](SceneObject& r, CarScript&) { r.get<AIWayPoints>()->waypoints.pop_back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        start(kSquare);
        world().frames(3);
        c.change(*route, *prop);
        world().frames(1);
        const Vec3 want = prop->Plot(prop->time);
        EXPECT_EQ(prop->object().position().x, want.x);
        EXPECT_EQ(prop->object().position().y, want.y);
        EXPECT_EQ(prop->object().position().z, want.z);
    }
}

TEST_F(PathPropsTest, ABrokenRouteLeavesThePropWhereItIsWithOneErrorLine) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& route, CarScript& prop)> breakIt;
        const char* error;
    } cases[] = {
        {"no container", [](SceneObject&, CarScript& p) { p.waypointscontainer = nullptr; },
         "waypointscontainer is not set"},
        {"no AIWayPoints", [](SceneObject& r, CarScript& p) { p.waypointscontainer = r.findChild("WayPoint0"); },
         "'WayPoint0' has no AIWayPoints"},
        {"no way-points", [](SceneObject& r, CarScript&) { r.get<AIWayPoints>()->waypoints.clear(); },
         "has no way-points"},
        {"a way-point gone",
         [](SceneObject& r, CarScript&) {
             r.runtime().destroy(*r.findChild("WayPoint2"));
             r.runtime().runFrames(1, 0.02);  // gone at the end of the frame
         },
         "way-point 2 of 'Route' is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        start(kSquare);
        c.breakIt(*route, *prop);
        prop->object().setPosition({-5.f, 0.f, -5.f});
        prop->time = 0.f;
        Log::clearHistory();
        world().frames(10);
        expectNear(prop->object().position(), {-5.f, 0.f, -5.f}, 1e-6f);
        EXPECT_EQ(prop->time, 0.f);
        EXPECT_TRUE(Log::anyContaining(c.error));
        int lines = 0;
        for (const LogLine& l : Log::history()) lines += l.text.find("CarScript on 'PropCar'") != std::string::npos;
        EXPECT_EQ(lines, 1);
    }
}

}  // namespace
