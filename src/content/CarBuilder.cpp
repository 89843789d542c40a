/*
 * Builds a car as a tree of scene objects and wires its parts to one CarController. buildCar
 * places the root, then calls the helpers in turn: each hangs its children on the car, and most
 * store pointers to them on the controller. Later helpers read what earlier ones stored there, so
 * their order matters. addCarShell makes visuals only and can dress a car that has no physics or
 * controller. Offsets are in the car's own frame: x to the right, y up from the origin, z towards
 * the front.
 */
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
#include "game/vehicle/CarSounds.hpp"
#include "game/vehicle/DrivingRoute.hpp"

namespace quendrel::content {
namespace {

constexpr float kMass = 1300.f;
constexpr float kWheelX = 0.8f;
constexpr float kWheelZ = 1.35f;
// The radius and the suspension below add up to kCarOriginHeight (0.35 + 0.2 = 0.55), which is
// what puts the bottoms of the wheel meshes on the ground. Change one of the three and the others
// must follow.
constexpr float kWheelRadius = 0.35f;
constexpr float kSuspension = 0.2f;

// Light, lens and halo share one object, and the light starts disabled. The off colour paints the
// lens, while the glow colour goes to the light and to both visuals. The light is returned so that
// the controller can hold it.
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
    // A soft glow round the lens while it is lit (and nothing while it is not),
    // so a braking car reads as braking even in its own red paint.
    MeshVisual& halo = visual(o, MeshKind::LampGlow, {0.75f, 0.45f, 1.f}, Colour{glow.x, glow.y, glow.z, 0.f});
    // The halo's plain colour has alpha 0 and its glow colour alpha 0.6, so its visibility rests
    // wholly on which of the two is in use.
    halo.glowColour = Colour{glow.x, glow.y, glow.z, 0.6f};
    halo.castsShadow = false;
    return light;
}

// How a body type is shaped, all within the same footprint (kCarWidth by
// kCarLength), so every car collides as the bays and the parking checks expect.
struct Shape {
    float bodyHeight, bodyY;   // the lower body: its height and its centre above the origin
    Vec3 cabin;                // the roof part's size
    float cabinY, cabinZ;      // and its centre
    bool bed;                  // an open load bed behind the cabin (a pickup)
};

// Two rules tie the numbers together. Each lower body has its underside at -0.15 (saloon 0.15 -
// 0.3, SUV 0.22 - 0.37), and each cabin starts no higher than the body's top, or a gap would show:
// the SUV's body ends at 0.59, where its cabin begins (0.87 - 0.28).
Shape shapeOf(CarStyle style) {
    switch (style) {
        case CarStyle::Hatchback:
            return {0.6f, 0.15f, {kCarWidth - 0.2f, 0.52f, 2.45f}, 0.66f, -0.5f, false};
        case CarStyle::Suv:
            return {0.74f, 0.22f, {kCarWidth - 0.14f, 0.56f, 2.6f}, 0.87f, -0.4f, false};
        // The short cabin sits forward, its rear edge at 0.25 - 0.725 = -0.475, which leaves the
        // rest of the body behind it for the bed.
        case CarStyle::Pickup:
            return {0.66f, 0.18f, {kCarWidth - 0.16f, 0.56f, 1.45f}, 0.79f, 0.25f, true};
        case CarStyle::Saloon:
        // A value outside the enum gets the saloon's shape too, so there is a valid shape for
        // whatever is passed in.
        default:
            return {0.6f, 0.15f, {kCarWidth - 0.2f, 0.5f, 2.2f}, 0.65f, -0.2f, false};
    }
}

void addBodyAndCabin(Runtime& rt, SceneObject& car, const Shape& shape, const Colour& paint) {
    visual(child(rt, "BodyMesh", car, {0.f, shape.bodyY, 0.f}), MeshKind::CarBody,
           {kCarWidth, shape.bodyHeight, kCarLength}, paint);
    const Vec3 cabinAt{0.f, shape.cabinY, shape.cabinZ};
    visual(child(rt, "CabinMesh", car, cabinAt), MeshKind::CarCabin, shape.cabin, paint);
    // The glass shares the cabin's centre but is 0.05 wider and longer, so it stands 0.025 out
    // from the paint on each side. Being 0.08 lower, it leaves a painted strip of 0.04 above and
    // below.
    visual(child(rt, "Windows", car, cabinAt), MeshKind::CarWindow,
           {shape.cabin.x + 0.05f, shape.cabin.y - 0.08f, shape.cabin.z + 0.05f}, Colour{0.12f, 0.16f, 0.22f, 1.f});
    // Door mirrors at the front of the cabin, inside the body's width.
    const float mirrorX = shape.cabin.x * 0.5f + 0.05f;
    // Measured from the cabin's centre, 72% of the way to its front edge and then 0.05 back: for
    // the saloon -0.2 + 1.1 * 0.72 - 0.05 = 0.542.
    const float mirrorZ = shape.cabinZ + shape.cabin.z * 0.5f * 0.72f - 0.05f;
    for (float side : {-1.f, 1.f})
        visual(child(rt, "Mirror", car, {side * mirrorX, shape.cabinY - shape.cabin.y * 0.5f + 0.08f, mirrorZ}),
               MeshKind::Box, {0.1f, 0.1f, 0.12f}, paint);
}

// A pickup's open bed: two side rails and a tailgate on the rear of the body.
void addLoadBed(Runtime& rt, SceneObject& car, const Shape& shape, const Colour& paint) {
    // The rails, tailgate and floor are each raised by half their own height from here, so they
    // rest on the body's top (0.18 + 0.33 = 0.51 for the pickup).
    const float top = shape.bodyY + shape.bodyHeight * 0.5f;
    // The bed runs from the cabin's rear edge to 0.05 short of the body's end. For the pickup that
    // is -0.475 to -2.05, a length of 1.575 centred on -1.2625.
    const float front = shape.cabinZ - shape.cabin.z * 0.5f, back = -kCarLength * 0.5f + 0.05f;
    const float length = front - back, mid = (front + back) * 0.5f;
    for (float side : {-1.f, 1.f})
        visual(child(rt, "BedRail", car, {side * (kCarWidth * 0.5f - 0.06f), top + 0.12f, mid}), MeshKind::Box,
               {0.1f, 0.24f, length}, paint);
    visual(child(rt, "Tailgate", car, {0.f, top + 0.12f, back + 0.05f}), MeshKind::Box, {kCarWidth - 0.04f, 0.24f, 0.1f},
           paint);
    visual(child(rt, "BedFloor", car, {0.f, top + 0.01f, mid}), MeshKind::Box, {kCarWidth - 0.2f, 0.02f, length - 0.1f},
           Colour{0.12f, 0.12f, 0.13f, 1.f});
}

// What tells the front from the back at a glance: a dark grille between the
// head lamps, tail lamps at the rear corners and a pale number plate.
void addFrontAndRearMarks(Runtime& rt, SceneObject& car, const Shape& shape) {
    // Measured from the body's underside, so a taller body does not lift the marks: it comes to
    // 0.13 for each of the shapes above.
    const float y = shape.bodyY - shape.bodyHeight * 0.5f + 0.28f;
    // The marks are 0.03 deep and centred 0.005 beyond the body's ends, so they are partly sunk in
    // and stand out by 0.02. Faces level with the body's own would flicker.
    const float front = kCarLength * 0.5f + 0.005f, back = -kCarLength * 0.5f - 0.005f;
    MeshVisual& grille = visual(child(rt, "Grille", car, {0.f, y, front}), MeshKind::LightLens, {0.4f, 0.14f, 0.03f},
                                Colour{0.06f, 0.06f, 0.07f, 1.f});
    grille.castsShadow = false;
    MeshVisual& plate = visual(child(rt, "Plate", car, {0.f, y - 0.02f, back}), MeshKind::LightLens,
                               {0.42f, 0.12f, 0.03f}, Colour{0.92f, 0.9f, 0.7f, 1.f});
    plate.castsShadow = false;
    for (float side : {-1.f, 1.f}) {
        // Plain red lenses with no Light and no glow colour. They belong to the shell, so parked
        // cars have them too; the brake lamps that light up come from addLamps.
        MeshVisual& tail = visual(child(rt, "TailLamp", car, {side * 0.8f, y + 0.06f, back}), MeshKind::LightLens,
                                  {0.16f, 0.16f, 0.03f}, Colour{0.5f, 0.04f, 0.04f, 1.f});
        tail.castsShadow = false;
    }
}

}  // namespace

// In C++ the remainder of a negative number is negative, so 4 is added and the remainder taken
// again: -1 gives -1, then 3, a pickup, and 6 gives 2, an SUV. The 4 must match the number of
// styles in CarStyle.
CarStyle carStyleFor(int index) { return static_cast<CarStyle>(((index % 4) + 4) % 4); }

void addCarShell(Runtime& rt, SceneObject& car, Vec3 colour, CarStyle style) {
    const Colour paint{colour, 1.f};
    const Shape shape = shapeOf(style);
    addBodyAndCabin(rt, car, shape, paint);
    if (shape.bed) addLoadBed(rt, car, shape, paint);
    addFrontAndRearMarks(rt, car, shape);
    // The ground under the body sees little of the sky.
    MeshVisual& patch = visual(child(rt, "ContactShadow", car, {0.f, -kCarOriginHeight, 0.f}), MeshKind::ContactShadow,
                               {kCarWidth + 0.5f, 1.f, kCarLength + 0.6f}, Colour{1.f});
    patch.castsShadow = false;
}

namespace {

// The body that other cars and the walls touch, the tag they see on it.
RigidBody& addBody(Runtime& rt, SceneObject& car) {
    RigidBody& body = car.add<RigidBody>(kMass);
    body.setDrag(1.f);  // with the wheels' drivetrain this gives the car its top speed near 10
    body.setAngularDrag(0.5f);
    SceneObject& hull = child(rt, "Body", car, {0.f, 0.f, 0.f});
    hull.setTag("Cars");
    // Spans -0.25 to 0.65 in height, which keeps the box 0.3 clear of the ground, so the car
    // stands on its wheels and not on its hull.
    hull.add<BoxCollider>(Vec3{kCarWidth, 0.9f, kCarLength}, Vec3{0.f, 0.2f, 0.f});
    return body;
}

// Physics wheels, and the meshes that show them (front ones on steering pivots).
void addWheels(Runtime& rt, SceneObject& car, CarController& controller, bool inPlay) {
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
    // This list and the one below are matched to the corners by index alone. All three must keep
    // the order front left, front right, rear left, rear right, or the controller would drive one
    // wheel and turn the mesh of another.
    Ref<VehicleWheel>* physicsWheels[] = {&controller.frontLeftWheel, &controller.frontRightWheel,
                                          &controller.rearLeftWheel, &controller.rearRightWheel};
    Ref<SceneObject>* meshes[] = {&controller.wheelFrontLeft, &controller.wheelFrontRight, &controller.wheelRearLeft,
                                  &controller.WheelRearRight};
    for (int i = 0; i < 4; ++i) {
        const Corner& c = corners[i];
        VehicleWheel& wheel = child(rt, std::string(c.name) + "Wheel", car, {c.x, 0.f, c.z}).add<VehicleWheel>();
        wheel.radius = kWheelRadius;
        wheel.suspensionDistance = kSuspension;
        if (!inPlay) wheel.brakeTorque = 50000.f;  // cars waiting their turn stand braked
        *physicsWheels[i] = &wheel;
        const Vec3 centre{c.x, -kSuspension, c.z};
        SceneObject* holder = &car;
        if (c.front) {
            // The pivot stands at the wheel's centre, so turning it steers the wheel on the spot,
            // and the mesh under it stays free for a rotation of its own.
            SceneObject& pivot = child(rt, std::string(c.name) + "Pivot", car, centre);
            (i == 0 ? controller.flParent : controller.frParent) = &pivot;
            holder = &pivot;
        }
        // A front mesh takes no offset because its pivot already carries it; giving it the centre
        // again would double the distance from the car.
        SceneObject& mesh = child(rt, std::string(c.name) + "Mesh", *holder, c.front ? Vec3{0.f} : centre);
        visual(mesh, MeshKind::Wheel, wheelMesh, tyre);
        *meshes[i] = &mesh;
    }
}

// Brake and reverse lamps at the back, head lamps always lit.
SceneObject& addLamps(Runtime& rt, SceneObject& car, CarController& controller) {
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
    return lights;
}

// Call this after thisrb and the four wheels are set on the controller: they are copied into
// CarSounds here, and a copy made earlier would stay empty.
SceneObject& addSounds(Runtime& rt, SceneObject& car, CarController& controller) {
    SceneObject& sounds = child(rt, "Sounds", car, {0.f, 0.f, 0.f});
    AudioSource& engine = sounds.add<AudioSource>();
    engine.clip = ClipLibrary::engineLoop();
    engine.loop = true;
    engine.playOnAwake = true;
    engine.setVolume(0.5f);
    // Gets no clip of its own, as the controller is handed two for it below, the crash and the
    // bump.
    AudioSource& crash = sounds.add<AudioSource>();
    AudioSource& beep = sounds.add<AudioSource>();
    beep.clip = ClipLibrary::reverseBeep();
    beep.loop = true;
    beep.setVolume(0.6f);
    controller.engineSound = &engine;
    controller.crashSound = &crash;
    controller.reverseBeep = &beep;
    controller.crashClip = ClipLibrary::crash();
    controller.bumpClip = ClipLibrary::bump();

    // The engine under load and the tyres, played by the car's sounds.
    AudioSource& load = sounds.add<AudioSource>();
    load.clip = ClipLibrary::engineLoad();
    load.loop = true;
    load.playOnAwake = true;
    // The loop starts along with the engine's but at volume 0, so it can be brought in by volume
    // alone.
    load.setVolume(0.f);
    AudioSource& squeal = sounds.add<AudioSource>();
    squeal.clip = ClipLibrary::tyreSqueal();
    squeal.loop = true;
    CarSounds& tones = car.add<CarSounds>();
    tones.body = controller.thisrb;
    tones.wheels = {controller.frontLeftWheel, controller.frontRightWheel, controller.rearLeftWheel,
                    controller.rearRightWheel};
    tones.engineSound = &engine;
    tones.engineLoad = &load;
    tones.tyreSqueal = &squeal;
    // Lists every source made above; a new one has to be added here as well to be held with the
    // rest.
    tones.heldWhilePaused = {&engine, &load, &squeal, &beep, &crash};
    return sounds;
}

// Each puff is further back, higher, larger and fainter than the one before. The last (i = 2) is
// 0.7 behind the first, 0.49 in size and 0.19 in alpha.
SceneObject& addSmoke(Runtime& rt, SceneObject& car) {
    SceneObject& smoke = child(rt, "Smoke", car, {0.45f, -0.25f, -kCarLength * 0.5f - 0.3f});
    for (int i = 0; i < 3; ++i) {
        SceneObject& puff = child(rt, "Puff", smoke, {0.05f * i, 0.1f * i, -0.35f * i});
        const float s = 0.25f + 0.12f * i;
        visual(puff, MeshKind::SmokePuff, {s, s, s}, Colour{0.75f, 0.75f, 0.75f, 0.35f - 0.08f * i}).castsShadow =
            false;
    }
    return smoke;
}

// Reads the car's position and heading as the route's start, so the car must already stand in its
// place. A layout without a route adds no component at all.
void addRoute(SceneObject& car, const CarLayout& layout) {
    if (layout.route.empty()) return;
    DrivingRoute& route = car.add<DrivingRoute>();
    for (const RoutePoint& p : layout.route) route.steps.push_back({Vec3{p.x, 0.f, p.z}, p.reverse});
    route.startPosition = car.position();
    route.startForward = car.forward();
}

}  // namespace

// The returned pointers do not own anything, since the objects belong to the scene. CarParts::part
// is left null here for the level to fill in.
CarParts buildCar(Runtime& rt, SceneObject& group, int k, const CarLayout& layout, Image* parkingBar,
                  SceneObject* carParkedBanner, bool bayDetector) {
    const bool first = k == 0;
    SceneObject& car = rt.createObject("Car" + std::to_string(k), &group);
    car.setTag(first ? "Car1" : "Cars");
    car.setLocalPosition({layout.start.x, kCarOriginHeight, layout.start.z});
    car.setLocalEulerDegrees({0.f, layout.start.heading, 0.f});
    RigidBody& body = addBody(rt, car);
    addCarShell(rt, car, layout.colour, carStyleFor(k));

    CarController& controller = car.add<CarController>();
    // Without a detector the pointer stays null, and the bar and banner passed in go unused.
    ParkingManager* parking = bayDetector ? &car.add<ParkingManager>() : nullptr;
    if (parking) {
        parking->parkingfillamount = parkingBar;
        parking->CarParkedImage = carParkedBanner;
    }
    addRoute(car, layout);
    controller.thisrb = &body;
    addWheels(rt, car, controller, first);

    CarParts parts;
    parts.car = &car;
    parts.lights = &addLamps(rt, car, controller);
    parts.sounds = &addSounds(rt, car, controller);
    parts.smoke = &addSmoke(rt, car);
    SceneObject& point = child(rt, "CameraPoint", car, {0.f, 0.f, 0.f});
    point.add<CameraLead>();
    if (first) point.setTag("Player");
    parts.cameraPoint = &point;

    // A waiting car keeps its shell, collider and wheels, so it is still solid and can be hit.
    // Only its controls, detector, smoke, sounds and lamps are off, and whatever brings it into
    // play must switch each of them on again.
    if (!first) {
        controller.setEnabled(false);
        if (parking) parking->setEnabled(false);
        parts.smoke->setActive(false);
        parts.sounds->setActive(false);
        parts.lights->setActive(false);
    }
    return parts;
}

}  // namespace quendrel::content
