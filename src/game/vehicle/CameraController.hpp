#pragma once
// The follow camera: after every frame it glides after the car in play with
// smoothed heading and height, in the top or the back view; a two-finger pinch
// changes the field of view. It never turns the camera itself.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class CameraController : public Cloneable<CameraController> {
public:
    Ref<SceneObject> target;
    float distance = 0.f;
    float height = 0.f;
    float heightDamping = 2.f;
    float rotationDamping = 3.f;
    float perspectiveZoomSpeed = 0.1f;
    Ref<SceneObject> cameraPoint;
    int backCameraHeight = 0;
    int backCameraDistance = 0;
    int topCameraHeight = 0;
    int topCameraDistance = 0;
    // The game's camera view: from above (else from behind the car).
    static bool& TopCamera(Runtime& runtime);
    // What a scene start shows: the top view, or the back view.
    bool startInTopView = true;
    // The top view keeps north at the top of the screen instead of turning with the car.
    bool northUpTopView = false;
    // The first follow puts the camera where it would settle, so a scene opens on its view.
    bool startAtRest = false;

    // The heading the camera stands behind the target at, as this frame's follow step smoothed it.
    float smoothedHeading() const { return heading_; }

    void onFirstFrame() override;
    void onFrame() override;
    void onAfterFrame() override;

private:
    void follow();
    void pinchZoom();

    float heading_ = 0.f;
    bool placed_ = false;
};

// Heading of a rotation about the vertical axis, in degrees (positive = turned right).
float headingDegrees(const SceneObject& o);

}  // namespace quendrel
