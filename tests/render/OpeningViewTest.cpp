// What the follow camera shows, projected exactly as the renderer projects the
// scene: each shipped level opens on a view of the car in play and the bays it
// drives to, the back view keeps the car big enough to judge, and the top view
// keeps north at the top of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/physics/Collider.hpp"
#include "engine/view/MeshVisual.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/GameManager.hpp"
#include "game/hud/General.hpp"
#include "game/parking/BayMarker.hpp"
#include "game/parking/ParkingSpot.hpp"
#include "game/vehicle/CameraController.hpp"
#include "render/SceneDrawList.hpp"
#include "support/GameWorld.hpp"

namespace quendrel {
namespace {

struct Shape {
    const char* name;
    int width, height;
};
const Shape kShapes[] = {
    {"4x3", 960, 720}, {"16x9", 1280, 720}, {"19_5x9", 2340, 1080}, {"20x9", 2400, 1080}, {"21x9", 2520, 1080}};

// Where the renderer puts world points on the screen, in -1..1 across and up.
class Projection {
public:
    Projection(Runtime& rt, glm::vec2 screen) {
        render::SceneDrawList list;
        collector_.collect(rt, screen, list);
        matrix_ = list.projection * list.view;
    }
    // False when the point is behind the camera.
    bool project(Vec3 world, glm::vec2& ndc) const {
        const glm::vec4 clip = matrix_ * glm::vec4(world, 1.f);
        if (clip.w <= 0.f) return false;
        ndc = glm::vec2(clip) / clip.w;
        return true;
    }

private:
    render::SceneCollector collector_;
    glm::mat4 matrix_{1.f};
};

std::array<Vec3, 8> boxCorners(const SceneObject& o, Vec3 centre, Vec3 size) {
    std::array<Vec3, 8> out{};
    const glm::mat4 m = o.worldMatrix();
    for (int i = 0; i < 8; ++i) {
        const Vec3 sign{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        out[static_cast<std::size_t>(i)] = Vec3(m * glm::vec4(centre + sign * size, 1.f));
    }
    return out;
}

// The screen box of a set of points; false when one is off the screen or behind the camera.
bool onScreen(const Projection& view, const std::array<Vec3, 8>& points, glm::vec2& low, glm::vec2& high) {
    low = glm::vec2(1e9f);
    high = glm::vec2(-1e9f);
    bool inside = true;
    for (const Vec3& p : points) {
        glm::vec2 ndc;
        if (!view.project(p, ndc)) return false;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
        inside = inside && std::abs(ndc.x) <= 1.f && std::abs(ndc.y) <= 1.f;
    }
    return inside;
}

std::array<Vec3, 8> carBox(SceneObject& car) {
    SceneObject* hull = car.findChild("Body");
    const BoxCollider* box = hull ? hull->get<BoxCollider>() : nullptr;
    EXPECT_NE(box, nullptr) << car.name() << " has no body box";
    return box ? boxCorners(*hull, box->center(), box->size()) : std::array<Vec3, 8>{};
}

// The painted lines of a bay, a little above the ground.
std::array<Vec3, 8> bayBox(SceneObject& bay) {
    const MeshVisual* lines = bay.get<MeshVisual>();
    EXPECT_NE(lines, nullptr) << bay.name() << " has no lines";
    return lines ? boxCorners(bay, {0.f, 0.05f, 0.f}, {lines->size.x, 0.1f, lines->size.z}) : std::array<Vec3, 8>{};
}

class LevelWorld : public GameWorld {
public:
    LevelWorld(int level, const Shape& shape) {
        runtime->setScreenSize({static_cast<float>(shape.width), static_cast<float>(shape.height)});
        loadLevel(level);
        frames(1);
    }
    glm::vec2 screen() const { return runtime->screenSize(); }
    // The bay nearest the car in play: the first one it would drive to.
    SceneObject* nearestBay() {
        SceneObject* best = nullptr;
        float bestDistance = 1e9f;
        for (int i = 0; SceneObject* b = bay(i); ++i) {
            const float d = glm::distance(b->position(), car(0)->position());
            if (d < bestDistance) bestDistance = d, best = b;
        }
        return best;
    }
};

void PrintTo(const Shape& s, std::ostream* out) { *out << s.name; }

class OpeningViewTest : public ::testing::TestWithParam<std::tuple<int, Shape>> {};

TEST_P(OpeningViewTest, TheFirstFrameShowsTheCarInPlayAndItsBay) {
    const auto [level, shape] = GetParam();
    LevelWorld world(level, shape);
    const Projection view(*world.runtime, world.screen());
    glm::vec2 low, high;
    EXPECT_TRUE(onScreen(view, carBox(*world.car(0)), low, high))
        << "car at " << low.x << "," << low.y << " .. " << high.x << "," << high.y;
    SceneObject* bay = world.nearestBay();
    ASSERT_NE(bay, nullptr);
    EXPECT_TRUE(onScreen(view, bayBox(*bay), low, high))
        << bay->name() << " at " << low.x << "," << low.y << " .. " << high.x << "," << high.y;
}

TEST_P(OpeningViewTest, TheBackViewSettlesAFewMetresBehindWithTheCarReadable) {
    const auto [level, shape] = GetParam();
    LevelWorld world(level, shape);
    ASSERT_FALSE(CameraController::TopCamera(*world.runtime)) << "a level opens on the back view";
    world.frames(150);
    SceneObject& car = *world.car(0);
    const Vec3 camera = world.runtime->findWithTag("MainCamera")->position();
    const Vec3 toCamera = camera - car.position();
    // Behind the way the view looks: the car's camera point faces backwards in
    // a level that opens looking back at a bay behind the car.
    const SceneObject* point = world.runtime->findWithTag("Player");
    ASSERT_NE(point, nullptr);
    const Vec3 looks = point->forward();
    const float behind = -glm::dot(Vec3{toCamera.x, 0.f, toCamera.z}, glm::normalize(Vec3{looks.x, 0.f, looks.z}));
    EXPECT_GE(behind, 6.f);
    EXPECT_LE(behind, 8.f);
    const Projection view(*world.runtime, world.screen());
    glm::vec2 low, high;
    ASSERT_TRUE(onScreen(view, carBox(car), low, high));
    EXPECT_GE((high.x - low.x) / 2.f, 0.15f) << "of the screen's width";
}

INSTANTIATE_TEST_SUITE_P(Levels, OpeningViewTest,
                         ::testing::Combine(::testing::Range(1, 11), ::testing::ValuesIn(kShapes)),
                         [](const auto& info) {
                             return "level" + std::to_string(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The on-screen controls in sight, in -1..1 across and up.
std::vector<std::pair<std::string, glm::vec4>> controlsInSight(Runtime& rt, glm::vec2 screen) {
    std::vector<std::pair<std::string, glm::vec4>> out;
    auto add = [&](const UiElement& e) {
        if (!e.isActiveAndEnabled()) return;
        const ScreenRect r = e.rect(screen);
        out.push_back({e.object().name(), {2.f * r.x / screen.x - 1.f, 2.f * r.y / screen.y - 1.f,
                                           2.f * (r.x + r.width) / screen.x - 1.f, 2.f * (r.y + r.height) / screen.y - 1.f}});
    };
    for (const Button* b : rt.findComponents<Button>()) add(*b);
    for (const TouchControl* c : rt.findComponents<TouchControl>()) add(*c);
    return out;
}

// Both on the screen and clear of every control in sight; says what is wrong when not.
std::string framedClear(Runtime& rt, glm::vec2 screen, SceneObject& car, SceneObject& bay) {
    const Projection view(rt, screen);
    std::string fault;
    const std::pair<const char*, std::array<Vec3, 8>> boxes[] = {{"the car", carBox(car)}, {"its bay", bayBox(bay)}};
    for (const auto& [what, points] : boxes) {
        glm::vec2 low, high;
        if (!onScreen(view, points, low, high)) {
            fault += std::string(what) + " is off the screen (" + std::to_string(low.x) + "," + std::to_string(low.y) +
                     " .. " + std::to_string(high.x) + "," + std::to_string(high.y) + "); ";
            continue;
        }
        for (const auto& [name, r] : controlsInSight(rt, screen))
            if (low.x < r.z && high.x > r.x && low.y < r.w && high.y > r.y) fault += std::string(what) + " is under " + name + "; ";
    }
    return fault;
}

// Car k's marker: it names the bay car k drives to, and stands over it.
SceneObject* targetBay(GameWorld& w, int k) {
    SceneObject* marker = entry(GameManager::Instance(*w.runtime)->Part, k);
    BayMarker* logic = marker ? marker->get<BayMarker>() : nullptr;
    ParkingSpot* spot = logic ? logic->target() : nullptr;
    return spot ? &spot->object() : nullptr;
}

// With the top camera, every car of the level in turn, from its hand-over on:
// the car and the bay it drives to are on the screen and clear of every
// control; the marker stands over that bay. Each car is then put in its bay
// and parked by the level's own driver, which hands over to the next.
class TopViewTaskTest : public ::testing::TestWithParam<std::tuple<int, Shape>> {};

TEST_P(TopViewTaskTest, EachCarAndItsBayShowClearOfTheControls) {
    const auto [level, shape] = GetParam();
    LevelWorld world(level, shape);
    world.duringFrame([&] { world.hub().ChangeCamera(); });
    ASSERT_TRUE(CameraController::TopCamera(*world.runtime));
    const int cars = static_cast<int>(GameManager::Instance(*world.runtime)->playerCar.size());
    for (int k = 0; k < cars; ++k) {
        SCOPED_TRACE("car " + std::to_string(k));
        ASSERT_EQ(world.hub().activeCarController.get(), world.car(k)) << "handed over";
        world.runtime->runFrames(200, 1.0 / 60.0);  // the view settles
        SceneObject* bay = targetBay(world, k);
        ASSERT_NE(bay, nullptr);
        EXPECT_EQ(framedClear(*world.runtime, world.screen(), *world.car(k), *bay), "");
        SceneObject* marker = entry(GameManager::Instance(*world.runtime)->Part, k);
        EXPECT_TRUE(marker->activeInHierarchy());
        EXPECT_LT(glm::distance(Vec3{marker->position().x, 0.f, marker->position().z},
                                Vec3{bay->position().x, 0.f, bay->position().z}),
                  0.01f)
            << "the marker stands at its bay";
        if (k + 1 == cars) break;
        // Into its bay, as a player would leave it, for the driver to park and hand over.
        SceneObject& car = *world.car(k);
        car.setPosition({bay->position().x, car.position().y, bay->position().z});
        car.setRotation(bay->rotation());
        car.get<RigidBody>()->setVelocity(Vec3{0.f});
        car.get<RigidBody>()->setAngularVelocity(Vec3{0.f});
        int waited = 0;
        while (world.hub().activeCarController.get() != world.car(k + 1) && waited++ < 900)
            world.runtime->runFrame(1.0 / 60.0);
        ASSERT_LT(waited, 900) << "parked and handed over";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, TopViewTaskTest,
                         ::testing::Combine(::testing::Range(1, 11), ::testing::ValuesIn(kShapes)),
                         [](const auto& info) {
                             return "level" + std::to_string(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

// A level whose first car faces east: on the top view north stays up, and
// looking back swings the back view round to the other side of the car.
TEST(TopViewTest, NorthStaysUpWhateverWayTheCarFaces) {
    for (int level : {3, 2, 5}) {  // east, south, west
        LevelWorld world(level, kShapes[1]);
        world.duringFrame([&] { world.hub().ChangeCamera(); });
        ASSERT_TRUE(CameraController::TopCamera(*world.runtime));
        world.frames(150);
        SceneObject& car = *world.car(0);
        const Projection view(*world.runtime, world.screen());
        glm::vec2 here, north, east;
        ASSERT_TRUE(view.project(car.position(), here));
        ASSERT_TRUE(view.project(car.position() + Vec3{0.f, 0.f, 4.f}, north));
        ASSERT_TRUE(view.project(car.position() + Vec3{4.f, 0.f, 0.f}, east));
        EXPECT_GT(north.y - here.y, 0.1f) << "level " << level << ": north is up";
        EXPECT_NEAR(north.x, here.x, 0.01f) << "level " << level;
        EXPECT_GT(east.x - here.x, 0.1f) << "level " << level << ": east is right";
        EXPECT_NEAR(east.y, here.y, 0.01f) << "level " << level;
    }
}

TEST(BackViewTest, LookingBackPutsTheCameraInFrontOfTheCarAndBackAgain) {
    LevelWorld world(1, kShapes[1]);
    SceneObject& car = *world.car(0);
    const auto sideOfCamera = [&] {
        const Vec3 toCamera = world.runtime->findWithTag("MainCamera")->position() - car.position();
        return glm::dot(toCamera, car.forward());
    };
    world.frames(150);
    EXPECT_LT(sideOfCamera(), -6.f) << "behind the car";
    world.duringFrame([&] { world.hub().ReverseButton(); });
    world.frames(200);
    EXPECT_GT(sideOfCamera(), 6.f) << "in front, looking back";
    EXPECT_LT(sideOfCamera(), 8.f);
    const Projection view(*world.runtime, world.screen());
    glm::vec2 low, high;
    EXPECT_TRUE(onScreen(view, carBox(car), low, high)) << "the car stays in view";
    world.duringFrame([&] { world.hub().ReverseButton(); });
    world.frames(200);
    EXPECT_LT(sideOfCamera(), -6.f) << "behind again";
}

}  // namespace
}  // namespace quendrel
