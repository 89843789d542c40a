/*
 * Builds one fixed scene from runtime objects and returns pointers to the parts a caller wants to
 * switch later. build() makes it in one pass, calling car() for the three cars, and both hang
 * their meshes through visual(). The positions are plain constants that the screenshot tests also
 * aim at, so moving an object can take a probe off its target.
 */
#pragma once
// A small parking lot built from the engine's visual components: asphalt with
// bays (one highlighted), a car with its lamps, parked cars, cones, walls,
// kerbs and a barrier, plus a HUD with the star meter, a pedal and a label.
// The screenshot tests probe it and the frame benchmark draws it.
#include "engine/core/Runtime.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/view/Camera.hpp"
#include "engine/view/Light.hpp"
#include "engine/view/MeshVisual.hpp"
#include "engine/view/Sky.hpp"

namespace quendrel::showcase {

// The pointers do not own anything: they point at objects and components created in the runtime,
// and are null until build() has run.
struct Handles {
    SceneObject* car = nullptr;
    Light* brakeLight = nullptr;
    Image* stars = nullptr;
    Button* pedalButton = nullptr;
    Image* pedalImage = nullptr;
    MeshVisual* highlight = nullptr;
};

// Returns the new component so that a caller can go on adjusting it, as the ground does with its
// shadow, or keep its address, as the bay highlight does.
inline MeshVisual& visual(SceneObject& o, MeshKind kind, Vec3 size, Colour colour) {
    auto& v = o.add<MeshVisual>();
    v.kind = kind;
    v.size = size;
    v.colour = colour;
    return v;
}

// The root stands at ground height and every part is its child, so position and heading move the
// whole car. Part positions are centres: the body spans 0.65 ± 0.35, so its top at 1.0 is where
// the cabin (1.3 ± 0.3) begins.
inline SceneObject& car(Runtime& rt, Vec3 at, float heading, Colour paint, Handles* h = nullptr) {
    SceneObject& root = rt.createObject("Car");
    root.setPosition(at);
    root.setLocalEulerDegrees({0, heading, 0});
    SceneObject& body = rt.createObject("Body", &root);
    body.setLocalPosition({0, 0.65f, 0});
    visual(body, MeshKind::CarBody, {1.8f, 0.7f, 4.2f}, paint);
    SceneObject& cabin = rt.createObject("Cabin", &root);
    cabin.setLocalPosition({0, 1.3f, -0.3f});
    visual(cabin, MeshKind::CarCabin, {1.6f, 0.6f, 2.2f}, paint);
    SceneObject& window = rt.createObject("Window", &root);
    window.setLocalPosition({0, 1.3f, -0.3f});
    // Slightly wider and longer than the cabin (1.62 against 1.6), so the glass stands 0.01
    // outside it instead of sharing its faces.
    visual(window, MeshKind::CarWindow, {1.62f, 0.5f, 2.22f}, {0.15f, 0.22f, 0.3f, 0.75f});
    for (int i = 0; i < 4; ++i) {
        SceneObject& pivot = rt.createObject("WheelPivot", &root);
        // Odd i goes to +x, and i below 2 to the front. A height of 0.36 is half the 0.72 wheel,
        // which therefore rests on the ground.
        pivot.setLocalPosition({i % 2 ? 0.82f : -0.82f, 0.36f, i < 2 ? 1.35f : -1.35f});
        SceneObject& wheel = rt.createObject("Wheel", &pivot);
        visual(wheel, MeshKind::Wheel, {0.28f, 0.72f, 0.72f}, {0.75f, 0.75f, 0.78f, 1.f});
        if (i == 0) pivot.setLocalEulerDegrees({0, 25.f, 0});
    }
    for (int side = -1; side <= 1; side += 2) {
        SceneObject& lamp = rt.createObject("BrakeLight", &root);
        // The body ends at z -2.1, so a lens 0.04 deep centred at -2.11 sticks out 0.03 behind it.
        // Only the lamp on the -x side is handed out.
        lamp.setLocalPosition({side * 0.65f, 0.85f, -2.11f});
        visual(lamp, MeshKind::LightLens, {0.35f, 0.15f, 0.04f}, {0.35f, 0.05f, 0.05f, 1.f});
        auto& light = lamp.add<Light>();
        light.colour = {1.f, 0.1f, 0.05f, 1.f};
        light.range = 2.5f;
        if (h && side < 0) h->brakeLight = &light;
    }
    if (h) h->car = &root;
    return root;
}

inline Handles build(Runtime& rt) {
    Handles h;
    SceneObject& sun = rt.createObject("Sun");
    sun.setLocalEulerDegrees({55.f, 30.f, 0});
    auto& sunLight = sun.add<Light>();
    sunLight.kind = LightKind::Directional;
    sunLight.intensity = 0.9f;
    sun.add<Sky>();

    SceneObject& ground = rt.createObject("Asphalt");
    visual(ground, MeshKind::AsphaltPlane, {60, 0, 60}, {0.27f, 0.28f, 0.3f, 1.f}).castsShadow = false;
    for (int i = 0; i < 5; ++i) {
        SceneObject& bay = rt.createObject("Bay");
        // Centres fall at x -6, -3, 0, 3 and 6; bays 2.8 wide leave gaps of 0.2. The highlight
        // lies in the middle one, 0.1 inside its lines on each side.
        bay.setPosition({-6.f + i * 3.f, 0, 8.f});
        visual(bay, MeshKind::BayLines, {2.8f, 0, 5.2f}, {0.95f, 0.95f, 0.9f, 1.f});
        if (i == 2) {
            SceneObject& hl = rt.createObject("BayHighlight");
            hl.setPosition({0, 0, 8.f});
            h.highlight = &visual(hl, MeshKind::BayHighlight, {2.6f, 0, 5.0f}, {0.1f, 0.95f, 0.3f, 0.75f});
        }
    }
    car(rt, {-6.f, 0, 8.f}, 0, {0.2f, 0.35f, 0.8f, 1.f});
    car(rt, {6.f, 0, 8.f}, 180.f, {0.9f, 0.8f, 0.2f, 1.f});
    // Only this car fills the handles. It sits in front of the camera with its tail towards it,
    // which keeps the brake lamp in view.
    car(rt, {0, 0, -1.f}, 10.f, {0.85f, 0.1f, 0.1f, 1.f}, &h);
    for (int i = 0; i < 6; ++i) {
        SceneObject& cone = rt.createObject("Cone");
        cone.setPosition({-4.f + i * 1.6f, 0.35f, 3.5f});
        visual(cone, MeshKind::Cone, {0.5f, 0.7f, 0.5f}, {1.f, 0.45f, 0.05f, 1.f});
    }
    SceneObject& wall = rt.createObject("Wall");
    wall.setPosition({0, 1.f, 12.f});
    visual(wall, MeshKind::Wall, {20.f, 2.f, 0.4f}, {0.7f, 0.68f, 0.62f, 1.f});
    SceneObject& kerb = rt.createObject("Kerb");
    kerb.setPosition({-9.f, 0.1f, 4.f});
    visual(kerb, MeshKind::Kerb, {0.3f, 0.2f, 12.f}, {0.85f, 0.1f, 0.1f, 1.f});
    SceneObject& barrier = rt.createObject("Barrier");
    barrier.setPosition({6.f, 0.5f, 2.f});
    visual(barrier, MeshKind::Barrier, {3.f, 1.f, 0.3f}, {0.9f, 0.15f, 0.1f, 1.f});

    SceneObject& cam = rt.createObject("MainCamera");
    cam.setPosition({0, 9.f, -13.f});
    // Looking down 32 degrees from height 9, the centre of the view meets the ground about 14.4
    // ahead, near z 1.4, between the car and the bays.
    cam.setLocalEulerDegrees({32.f, 0, 0});
    cam.add<Camera>().fieldOfView = 55.f;

    // HUD.
    SceneObject& hud = rt.createObject("Hud");
    SceneObject& starsBack = rt.createObject("StarsBack", &hud);
    auto& back = starsBack.add<Image>();
    back.sprite = "stars3";
    back.anchor = Anchor::TopLeft;
    back.offset = {0.25f, -0.08f};
    back.size = {0.42f, 0.13f};
    back.colour = {0.25f, 0.25f, 0.28f, 1.f};
    SceneObject& starsFront = rt.createObject("StarsFG", &hud);
    auto& stars = starsFront.add<Image>();
    stars.sprite = "stars3";
    stars.anchor = Anchor::TopLeft;
    stars.offset = {0.25f, -0.08f};
    stars.size = {0.42f, 0.13f};
    stars.colour = {1.f, 0.8f, 0.1f, 1.f};
    stars.fillMethod = FillMethod::Horizontal;
    // The front image must keep the same rectangle as the grey one behind it. Its width runs from
    // x 0.04 to 0.46, so a fill of 2/3 stops at 0.32, exactly between the second and third star.
    stars.setFillAmount(2.f / 3.f);
    stars.order = 1;
    h.stars = &stars;

    SceneObject& pedal = rt.createObject("GasPedal", &hud);
    auto& pedalImage = pedal.add<Image>();
    pedalImage.sprite = "pedal";
    pedalImage.anchor = Anchor::BottomRight;
    pedalImage.offset = {-0.15f, 0.2f};
    pedalImage.size = {0.16f, 0.3f};
    pedalImage.colour = {0.2f, 0.8f, 0.3f, 1.f};
    auto& pedalButton = pedal.add<Button>();
    // Copied from the image so that the touch area stays on the drawn pedal when that is moved.
    pedalButton.anchor = pedalImage.anchor;
    pedalButton.offset = pedalImage.offset;
    pedalButton.size = pedalImage.size;
    h.pedalButton = &pedalButton;
    h.pedalImage = &pedalImage;

    SceneObject& left = rt.createObject("Left", &hud);
    auto& leftControl = left.add<TouchButton>();
    leftControl.name = "Left";
    leftControl.anchor = Anchor::BottomLeft;
    leftControl.offset = {0.15f, 0.15f};
    leftControl.size = {0.2f, 0.2f};
    SceneObject& wheel = rt.createObject("SteeringWheel", &hud);
    auto& wheelControl = wheel.add<SteeringWheel>();
    wheelControl.anchor = Anchor::BottomLeft;
    // Spans x 0.35 to 0.65, clear of the left button, which ends at 0.25.
    wheelControl.offset = {0.5f, 0.2f};
    wheelControl.size = {0.3f, 0.3f};

    SceneObject& label = rt.createObject("Label", &hud);
    auto& text = label.add<Text>();
    text.text = "Level 1";
    text.anchor = Anchor::Top;
    text.offset = {0.f, -0.07f};
    text.size = {0.5f, 0.09f};
    text.fontSize = 0.07f;
    return h;
}

}  // namespace quendrel::showcase
