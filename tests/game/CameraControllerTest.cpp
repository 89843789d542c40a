// The follow camera: where it settles, the pinch zoom, and the swing after Reverse.
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/ui/Camera.hpp"
#include "game/vehicle/CameraAim.hpp"
#include "game/vehicle/CameraController.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

class CameraControllerTest : public ::testing::Test {
protected:
    CameraControllerTest() {
        target.setTag("Player");
        rig.setPosition({0.f, 1.f, -4.f});
        camera.fieldOfView = 40.f;
        follow.topCameraDistance = 1;
        follow.topCameraHeight = 5;
        follow.backCameraDistance = 0;
        follow.backCameraHeight = 9;
        rig.add<CameraAim>();
    }
    void frames(int n) { rt.runFrames(n, 0.02); }
    float distanceTo(Vec3 p) const { return glm::distance(rig.position(), p); }

    Runtime rt;
    Input& input = Input::of(rt);
    SceneObject& target = rt.createObject("carPoint");
    SceneObject& rig = rt.createObject("camera");
    Camera& camera = rig.add<Camera>();
    CameraController& follow = rig.add<CameraController>();
};

TEST_F(CameraControllerTest, SettlesTwentyStandOffStepsBehindAtTheViewsHeight) {
    frames(600);
    EXPECT_EQ(follow.target.get(), &target) << "found by the tag \"Player\"";
    EXPECT_LT(distanceTo({0.f, 5.f, -20.f}), 0.05f);

    CameraController::TopCamera = false;  // the back view: stand-off 0 is straight above
    frames(600);
    EXPECT_LT(distanceTo({0.f, 9.f, 0.f}), 0.05f);
}

TEST_F(CameraControllerTest, WhilePausedItStillGlidesTowardItsRestPoint) {
    rt.clock().setTimeScale(0.f);
    const float before = distanceTo({0.f, 1.f, -20.f});
    frames(30);
    EXPECT_LT(distanceTo({0.f, 1.f, -20.f}), before);
    EXPECT_NEAR(rig.position().y, 1.f, 1e-4f) << "the height smoothing stands still";
}

TEST_F(CameraControllerTest, TurningTheTargetAboutSwingsTheCameraToTheOtherSide) {
    frames(600);
    target.setLocalEulerDegrees({0.f, 180.f, 0.f});  // what the Reverse button does
    frames(60);
    EXPECT_GT(std::fabs(rig.position().x), 1.f) << "it swings round the side, not through the car";
    frames(900);
    EXPECT_LT(distanceTo({0.f, 5.f, 20.f}), 0.1f);
}

TEST_F(CameraControllerTest, APinchAboveTheBottomZoomsWithinTwentyToSixty) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> down, moved;
        float fov;
    } cases[] = {
        {"apart zooms in", {{400, 500}, {600, 500}}, {{350, 500}, {650, 500}}, 40.f - 10.f},
        {"together zooms out", {{300, 500}, {700, 500}}, {{350, 500}, {650, 500}}, 40.f + 10.f},
        {"far apart clamps at 20", {{600, 500}, {620, 500}}, {{100, 500}, {1200, 500}}, 20.f},
        {"one finger", {{400, 500}}, {{300, 500}}, 40.f},
        {"three fingers", {{400, 500}, {600, 500}, {800, 500}}, {{300, 500}, {700, 500}, {800, 500}}, 40.f},
        {"near the bottom", {{400, 300}, {600, 500}}, {{350, 300}, {650, 500}}, 40.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera.fieldOfView = 40.f;
        for (std::size_t i = 0; i < c.down.size(); ++i) input.touchDown(static_cast<int>(i), c.down[i]);
        frames(1);
        for (std::size_t i = 0; i < c.moved.size(); ++i) input.touchMove(static_cast<int>(i), c.moved[i]);
        frames(1);
        EXPECT_NEAR(camera.fieldOfView, c.fov, 1e-3f);
        for (std::size_t i = 0; i < c.down.size(); ++i) input.touchUp(static_cast<int>(i), c.moved[i]);
        frames(1);
    }
}

}  // namespace
