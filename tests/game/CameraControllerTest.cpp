// The follow camera: where it settles, the pinch zoom, the swing after Reverse, and how a scene opens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/Input.hpp"
#include "engine/view/Camera.hpp"
#include "game/vehicle/CameraAim.hpp"
#include "game/vehicle/CameraController.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

// Runs a follow camera through simulated frames and checks where it comes to rest, how it swings
// round, how fingers zoom it and how a scene opens. Each test gets a fresh runtime with a tagged
// target and a camera rig, changes the target, the touches or the settings, runs frames, then
// reads the rig's position or the field of view. Settings for the opening have to be in place
// before the first frame.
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
    // At 0.02 s a frame, 50 frames make one second, so 600 give the smoothing 12 seconds to
    // settle.
    void frames(int n) { rt.runFrames(n, 0.02); }
    float distanceTo(Vec3 p) const { return glm::distance(rig.position(), p); }

    // Members are built in this order: the objects come from rt and the components from rig, so rt
    // has to stay first and rig ahead of camera and follow.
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

    CameraController::TopCamera(rt) = false;  // the back view: stand-off 0 is straight above
    frames(600);
    EXPECT_LT(distanceTo({0.f, 9.f, 0.f}), 0.05f);
}

TEST_F(CameraControllerTest, WhilePausedItStillGlidesTowardItsRestPoint) {
    rt.clock().setTimeScale(0.f);
    // Measured at y = 1, the rig's starting height, because the height does not change at time
    // scale 0; the distance starts at 16 and has to shrink.
    const float before = distanceTo({0.f, 1.f, -20.f});
    frames(30);
    EXPECT_LT(distanceTo({0.f, 1.f, -20.f}), before);
    EXPECT_NEAR(rig.position().y, 1.f, 1e-4f) << "the height smoothing stands still";
}

TEST_F(CameraControllerTest, TurningTheTargetAboutSwingsTheCameraToTheOtherSide) {
    frames(600);
    target.setLocalEulerDegrees({0.f, 180.f, 0.f});  // what the Reverse button does
    frames(60);
    // A straight move from z = -20 to z = 20 would keep x at 0, so an x beyond 1 in mid-turn
    // proves the arc.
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
        // The fingers land in one frame and move in the next, so there is a starting gap to
        // compare with: 200 growing to 300 takes 100 x 0.1 = 10 degrees off the 40.
        frames(1);
        for (std::size_t i = 0; i < c.moved.size(); ++i) input.touchMove(static_cast<int>(i), c.moved[i]);
        frames(1);
        EXPECT_NEAR(camera.fieldOfView, c.fov, 1e-3f);
        // Lifting the fingers ends the gesture before the next row. Each row needs as many moved
        // points as down points, since one index reads both.
        for (std::size_t i = 0; i < c.down.size(); ++i) input.touchUp(static_cast<int>(i), c.moved[i]);
        frames(1);
    }
}


// A scene can open on either view, already at rest, and keep the top view north-up.
struct StartCase {
    const char* name;
    bool topView;
    float carHeading;
    Vec3 rest;            // where the first frame puts the camera
    float cameraHeading;  // after a second of following
};

class CameraStartTest : public CameraControllerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CameraStartTest, TheFirstFrameIsAtRestAndTheTopViewKeepsNorthUp) {
    const StartCase& c = GetParam();
    follow.startInTopView = c.topView;
    follow.startAtRest = true;
    follow.northUpTopView = true;
    target.setPosition({3.f, 0.f, 2.f});
    target.setLocalEulerDegrees({0.f, c.carHeading, 0.f});
    frames(1);
    EXPECT_EQ(CameraController::TopCamera(rt), c.topView);
    EXPECT_LT(distanceTo(c.rest), 1e-3f) << "at " << rig.position().x << ", " << rig.position().y << ", "
                                         << rig.position().z;
    frames(50);
    EXPECT_LT(distanceTo(c.rest), 1e-3f) << "and it stays there";
    // Headings wrap at 360, so the difference is folded into -180..180: 359.8 against 0 counts as
    // 0.2 off.
    EXPECT_NEAR(std::remainder(follow.smoothedHeading() - c.cameraHeading, 360.f), 0.f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Views, CameraStartTest,
    ::testing::Values(StartCase{"topViewFacingNorth", true, 0.f, {3.f, 5.f, -18.f}, 0.f},
                      // Stand-off 1 in the top view: 20 m south of the car, whichever way it faces.
                      StartCase{"topViewFacingEast", true, 90.f, {3.f, 5.f, -18.f}, 0.f},
                      StartCase{"backViewFacingEast", false, 90.f, {3.f, 9.f, 2.f}, 90.f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
