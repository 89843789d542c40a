#include "content/CarBuilder.hpp"

#include "content/SceneKit.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/VehicleWheel.hpp"
#include "engine/view/Light.hpp"
#include "engine/view/MeshVisual.hpp"
#include "game/parking/ParkingManager.hpp"
#include "game/vehicle/CameraLead.hpp"
#include "game/vehicle/CarController.hpp"
#include "game/vehicle/DrivingRoute.hpp"

namespace quendrel::content {
namespace {

constexpr float kMass = 1300.f;
constexpr float kWheelX = 0.8f;
constexpr float kWheelZ = 1.35f;
constexpr float kWheelRadius = 0.35f;
constexpr float kSuspension = 0.2f;

Light& lamp(Runtime& rt, const std::string& name, SceneObject& parent, Vec3 at, Colour off, Colour glow) {
    SceneObject& o = child(rt, name, parent, at);
    Light& light = o.add<Light>();
    light.kind = LightKind::Point;
    light.colour = glow;
    light.range = 3.f;
    light.setEnabled(false);
    MeshVisual& lens = visual(o, MeshKind::LightLens, {0.3f, 0.12f, 0.04f}, off);
    lens.glowColour = glow;
    lens.castsShadow = false;
    return light;
}

}  // namespace

void addCarShell(Runtime& rt, SceneObject& car, Vec3 colour) {
    const Colour paint{colour, 1.f};
    visual(child(rt, "BodyMesh", car, {0.f, 0.15f, 0.f}), MeshKind::CarBody, {kCarWidth, 0.6f, kCarLength}, paint);
    visual(child(rt, "CabinMesh", car, {0.f, 0.65f, -0.2f}), MeshKind::CarCabin, {kCarWidth - 0.2f, 0.5f, 2.2f}, paint);
    visual(child(rt, "Windows", car, {0.f, 0.65f, -0.2f}), MeshKind::CarWindow, {kCarWidth - 0.15f, 0.42f, 2.25f},
           Colour{0.15f, 0.22f, 0.3f, 0.75f});
}

CarParts buildCar(Runtime& rt, SceneObject& group, int k, const CarLayout& layout, Image* parkingBar,
                  SceneObject* carParkedBanner, bool bayDetector) {
    const bool first = k == 0;
    SceneObject& car = rt.createObject("Car" + std::to_string(k), &group);
    car.setTag(first ? "Car1" : "Cars");
    car.setLocalPosition({layout.start.x, kCarOriginHeight, layout.start.z});
    car.setLocalEulerDegrees({0.f, layout.start.heading, 0.f});
    RigidBody& body = car.add<RigidBody>(kMass);
    body.setDrag(1.f);  // with the wheels' drivetrain this gives the car its top speed near 10
    body.setAngularDrag(0.5f);

    // The body collider carries the tag others see when they touch this car.
    SceneObject& hull = child(rt, "Body", car, {0.f, 0.f, 0.f});
    hull.setTag("Cars");
    hull.add<BoxCollider>(Vec3{kCarWidth, 0.9f, kCarLength}, Vec3{0.f, 0.2f, 0.f});

    addCarShell(rt, car, layout.colour);

    CarController& controller = car.add<CarController>();
    ParkingManager* parking = bayDetector ? &car.add<ParkingManager>() : nullptr;
    if (parking) {
        parking->parkingfillamount = parkingBar;
        parking->CarParkedImage = carParkedBanner;
    }
    if (!layout.route.empty()) {
        DrivingRoute& route = car.add<DrivingRoute>();
        for (const RoutePoint& p : layout.route) route.steps.push_back({Vec3{p.x, 0.f, p.z}, p.reverse});
        route.startPosition = car.position();
        route.startForward = car.forward();
    }
    controller.thisrb = &body;

    // Physics wheels, and the meshes that show them (front ones on steering pivots).
    const Colour tyre{0.07f, 0.07f, 0.07f, 1.f};
    const Vec3 wheelMesh{0.26f, 2.f * kWheelRadius, 2.f * kWheelRadius};
    struct Corner {
        const char* name;
        float x, z;
        bool front;
    } corners[] = {{"FrontLeft", -kWheelX, kWheelZ, true},
                   {"FrontRight", kWheelX, kWheelZ, true},
                   {"RearLeft", -kWheelX, -kWheelZ, false},
                   {"RearRight", kWheelX, -kWheelZ, false}};
    Ref<VehicleWheel>* physicsWheels[] = {&controller.frontLeftWheel, &controller.frontRightWheel,
                                          &controller.rearLeftWheel, &controller.rearRightWheel};
    Ref<SceneObject>* meshes[] = {&controller.wheelFrontLeft, &controller.wheelFrontRight, &controller.wheelRearLeft,
                                  &controller.WheelRearRight};
    for (int i = 0; i < 4; ++i) {
        const Corner& c = corners[i];
        VehicleWheel& wheel = child(rt, std::string(c.name) + "Wheel", car, {c.x, 0.f, c.z}).add<VehicleWheel>();
        wheel.radius = kWheelRadius;
        wheel.suspensionDistance = kSuspension;
        if (!first) wheel.brakeTorque = 50000.f;  // cars waiting their turn stand braked
        *physicsWheels[i] = &wheel;
        const Vec3 centre{c.x, -kSuspension, c.z};
        SceneObject* holder = &car;
        if (c.front) {
            SceneObject& pivot = child(rt, std::string(c.name) + "Pivot", car, centre);
            (i == 0 ? controller.flParent : controller.frParent) = &pivot;
            holder = &pivot;
        }
        SceneObject& mesh = child(rt, std::string(c.name) + "Mesh", *holder, c.front ? Vec3{0.f} : centre);
        visual(mesh, MeshKind::Wheel, wheelMesh, tyre);
        *meshes[i] = &mesh;
    }

    CarParts parts;
    parts.car = &car;

    // Lights: brake and reverse lamps at the back, head lamps always lit.
    SceneObject& lights = child(rt, "Lights", car, {0.f, 0.f, 0.f});
    const float back = -kCarLength * 0.5f - 0.01f;
    const Colour redOff{0.35f, 0.05f, 0.05f, 1.f}, redOn{1.f, 0.1f, 0.05f, 1.f};
    const Colour whiteOff{0.6f, 0.6f, 0.6f, 1.f}, whiteOn{1.f, 1.f, 0.95f, 1.f};
    controller.brakeLight01 = &lamp(rt, "BrakeLight01", lights, {-0.62f, 0.25f, back}, redOff, redOn);
    controller.brakeLight02 = &lamp(rt, "BrakeLight02", lights, {0.62f, 0.25f, back}, redOff, redOn);
    controller.revereLight01 = &lamp(rt, "ReverseLight01", lights, {-0.3f, 0.25f, back}, whiteOff, whiteOn);
    controller.reverseLight02 = &lamp(rt, "ReverseLight02", lights, {0.3f, 0.25f, back}, whiteOff, whiteOn);
    for (float x : {-0.6f, 0.6f}) {
        MeshVisual& head = visual(child(rt, "HeadLamp", lights, {x, 0.25f, kCarLength * 0.5f + 0.01f}),
                                  MeshKind::LightLens, {0.35f, 0.14f, 0.04f}, Colour{1.f, 1.f, 0.85f, 1.f});
        head.emissive = true;
    }
    parts.lights = &lights;

    SceneObject& sounds = child(rt, "Sounds", car, {0.f, 0.f, 0.f});
    AudioSource& engine = sounds.add<AudioSource>();
    engine.clip = ClipLibrary::engineLoop();
    engine.loop = true;
    engine.playOnAwake = true;
    engine.setVolume(0.5f);
    AudioSource& crash = sounds.add<AudioSource>();
    AudioSource& beep = sounds.add<AudioSource>();
    beep.clip = ClipLibrary::reverseBeep();
    beep.loop = true;
    beep.setVolume(0.6f);
    controller.engineSound = &engine;
    controller.crashSound = &crash;
    controller.reverseBeep = &beep;
    controller.crashClip = ClipLibrary::crash();
    parts.sounds = &sounds;

    SceneObject& smoke = child(rt, "Smoke", car, {0.45f, -0.25f, -kCarLength * 0.5f - 0.3f});
    for (int i = 0; i < 3; ++i) {
        SceneObject& puff = child(rt, "Puff", smoke, {0.05f * i, 0.1f * i, -0.35f * i});
        const float s = 0.25f + 0.12f * i;
        visual(puff, MeshKind::SmokePuff, {s, s, s}, Colour{0.75f, 0.75f, 0.75f, 0.35f - 0.08f * i}).castsShadow =
            false;
    }
    parts.smoke = &smoke;

    SceneObject& point = child(rt, "CameraPoint", car, {0.f, 0.f, 0.f});
    point.add<CameraLead>();
    if (first) point.setTag("Player");
    parts.cameraPoint = &point;

    if (!first) {
        controller.setEnabled(false);
        if (parking) parking->setEnabled(false);
        smoke.setActive(false);
        sounds.setActive(false);
        lights.setActive(false);
    }
    return parts;
}

}  // namespace quendrel::content
