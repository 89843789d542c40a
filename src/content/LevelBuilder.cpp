#include "content/LevelBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/CarBuilder.hpp"
#include "content/LotScenery.hpp"
#include "content/SceneChecks.hpp"
#include "content/SceneKit.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/view/MeshVisual.hpp"
#include "game/core/GameManager.hpp"
#include "content/ParkingDrivers.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/parking/BayLineUp.hpp"
#include "game/parking/BayMarker.hpp"
#include "game/parking/ParkingSpot.hpp"
#include "game/props/CarScript.hpp"
#include "game/props/PropBuilders.hpp"
#include "game/vehicle/CameraLead.hpp"
#include "game/vehicle/LookBackAtStart.hpp"
#include "game/vehicle/TopViewFraming.hpp"

namespace quendrel::content {
namespace {

// A bay of the bay detectors: the trigger volume that fills the bar ("col1")
// and a marker at each end ("col2") that the parked car's rays, 2.8 long from
// its centre, reach while both of the car's bumpers lie within the painted end
// lines and the car stands lined up with the bay. The bumper zones painted
// inside each end show where the bumpers must come to rest; they go out with
// the highlight. The geometry follows the bay's size (BayGeometry::sized), and
// the hint reads the same geometry from the bay's ParkingSpot.
constexpr float kMarkerHeight = 1.2f;

// Amber strips across each end of the bay, from where a bumper may stop to
// where it must: a car whose both bumpers rest on them is lined up lengthwise.
void addBumperZones(Runtime& rt, SceneObject& glow, const BayGeometry& bay) {
    const float inner = bay.bumperZoneStart(), outer = std::min(bay.bumperZoneEnd(), bay.length * 0.5f - 0.1f);
    for (float side : {1.f, -1.f}) {
        SceneObject& zone = child(rt, side > 0 ? "FrontBumperZone" : "BackBumperZone", glow,
                                  {0.f, 0.f, side * (inner + outer) * 0.5f});
        MeshVisual& strip =
            visual(zone, MeshKind::BayHighlight, {bay.width - 0.2f, 0.f, outer - inner}, Colour{1.f, 0.65f, 0.1f, 0.8f});
        strip.emissive = true;
        strip.castsShadow = false;
    }
}

SceneObject& placed(Runtime& rt, const std::string& name, SceneObject& parent, const GroundPose& pose, float y = 0.f) {
    SceneObject& o = rt.createObject(name, &parent);
    o.setLocalPosition({pose.x, y, pose.z});
    o.setLocalEulerDegrees({0.f, pose.heading, 0.f});
    return o;
}

void buildBayDetectorParts(Runtime& rt, SceneObject& root, SceneObject& glow, ParkingSpot& spot) {
    const BayGeometry& bay = spot.geometry;
    SceneObject& volume = rt.createObject("Volume", &root);
    volume.setTag("col1");
    BoxCollider& box = volume.add<BoxCollider>(Vec3{bay.width, 1.5f, bay.volumeLength}, Vec3{0.f, 0.75f, 0.f});
    box.setTrigger(true);
    spot.volume = &box;
    addBumperZones(rt, glow, bay);
    for (float side : {1.f, -1.f}) {
        SceneObject& marker = rt.createObject(side > 0 ? "FrontMarker" : "BackMarker", &root);
        marker.setTag("col2");
        marker.setLocalPosition({0.f, 0.f, side * bay.markerCentre()});
        marker.add<BoxCollider>(Vec3{bay.markerWidth, kMarkerHeight, bay.markerDepth}, Vec3{0.f, kMarkerHeight * 0.5f, 0.f})
            .setTrigger(true);
    }
}

void buildBay(Runtime& rt, SceneObject& group, const LevelLayout& layout, int i, SceneObject* owner) {
    const BayLayout& bay = layout.bays[static_cast<std::size_t>(i)];
    SceneObject& root = placed(rt, "Bay" + std::to_string(i), group, bay.pose);
    MeshVisual& lines = visual(root, MeshKind::BayLines, {bay.width, 0.f, bay.length}, Colour{1.f, 1.f, 1.f, 1.f});
    lines.castsShadow = false;

    SceneObject& glow = rt.createObject("Highlight", &root);
    ParkingSpot& spot = root.add<ParkingSpot>();
    spot.highlight = &glow;
    spot.reverseIn = bay.reverseIn;
    spot.length = bay.length;
    spot.geometry = BayGeometry::sized(bay.width, bay.length);
    const bool bayDetectors = layout.driver == LevelDriver::Bays;
    // The bay detectors' green runs between the bumper zones; the other
    // drivers' fills the bay.
    const float fillLength = bayDetectors ? spot.geometry.bumperZoneStart() * 2.f : bay.length - 0.2f;
    MeshVisual& fill =
        visual(glow, MeshKind::BayHighlight, {bay.width - 0.2f, 0.f, fillLength}, Colour{0.2f, 0.9f, 0.4f, 0.45f});
    fill.emissive = true;
    fill.castsShadow = false;
    if (bayDetectors) {
        buildBayDetectorParts(rt, root, glow, spot);
    } else {
        spot.car = owner;
        buildDriverBay(rt, layout.driver, root, i, bay);
    }
}

// Traffic: a prop car (or cart) on its closed route, with a body that moves
// where the route takes it and hurts like any obstacle.
void buildTraffic(Runtime& rt, SceneObject& group, int i, const TrafficLayout& t) {
    SceneObject& route = buildRoute(rt, "TrafficRoute" + std::to_string(i), t.route, false, &group);
    const MoverSettings settings{t.speed, 2.f, t.start};
    const Colour paint{t.colour, 1.f};
    const std::string name = "Traffic" + std::to_string(i);
    CarScript& mover = t.cart ? buildPropCart(rt, name, route, paint, settings, &group)
                              : buildPropCar(rt, name, route, paint, settings, &group);
    SceneObject& o = mover.object();
    o.setTag("Obstacle");
    o.add<RigidBody>(800.f).setKinematic(true);
    const Vec3 size = t.cart ? Vec3{0.95f, 1.0f, 1.6f} : Vec3{1.75f, 1.3f, 3.95f};
    o.add<BoxCollider>(size, Vec3{0.f, size.y * 0.5f + 0.1f, 0.f});
}

// The boxes among the obstacles: their name and mesh. Every kind answers here,
// so a new kind cannot slip past with another's name or no mesh at all.
struct BoxLook {
    const char* name;
    MeshKind mesh;
};

constexpr BoxLook boxLook(ObstacleKind kind) {
    switch (kind) {
        case ObstacleKind::Wall: return {"Wall", MeshKind::Wall};
        case ObstacleKind::Kerb: return {"Kerb", MeshKind::Kerb};
        case ObstacleKind::Barrier: return {"Barrier", MeshKind::Barrier};
        case ObstacleKind::Cone:
        case ObstacleKind::ParkedCar: break;
    }
    return {nullptr, MeshKind::Wall};
}

void buildObstacle(Runtime& rt, SceneObject& group, int i, const ObstacleLayout& o) {
    const Colour colour{o.colour, 1.f};
    switch (o.kind) {
        case ObstacleKind::Wall:
        case ObstacleKind::Kerb:
        case ObstacleKind::Barrier: {
            const BoxLook look = boxLook(o.kind);
            SceneObject& obj = placed(rt, look.name + std::to_string(i), group, o.pose);
            obj.setTag("Obstacle");
            obj.add<BoxCollider>(o.size, Vec3{0.f, o.size.y * 0.5f, 0.f});
            SceneObject& mesh = rt.createObject("Mesh", &obj);
            mesh.setLocalPosition({0.f, o.size.y * 0.5f, 0.f});
            visual(mesh, look.mesh, o.size, colour);
            break;
        }
        case ObstacleKind::Cone: {
            SceneObject& obj = placed(rt, "Cone" + std::to_string(i), group, o.pose);
            obj.setTag("Obstacle");
            obj.add<CylinderCollider>(0.25f, 0.75f, Vec3{0.f, 0.375f, 0.f});
            SceneObject& mesh = rt.createObject("Mesh", &obj);
            mesh.setLocalPosition({0.f, 0.375f, 0.f});
            visual(mesh, MeshKind::Cone, {0.5f, 0.75f, 0.5f}, Colour{1.f, 0.45f, 0.05f, 1.f});
            break;
        }
        case ObstacleKind::ParkedCar: {
            SceneObject& obj = placed(rt, "ParkedCar" + std::to_string(i), group, o.pose, kCarOriginHeight);
            obj.setTag("Cars");
            obj.add<BoxCollider>(Vec3{kCarWidth, 1.4f, kCarLength}, Vec3{0.f, 0.2f, 0.f});
            addCarShell(rt, obj, o.colour, carStyleFor(static_cast<int>(i) + 1));
            for (float x : {-0.8f, 0.8f})
                for (float z : {-1.35f, 1.35f})
                    visual(child(rt, "Wheel", obj, {x, -0.2f, z}), MeshKind::Wheel, {0.25f, 0.7f, 0.7f},
                           Colour{0.08f, 0.08f, 0.08f, 1.f});
            break;
        }
    }
}


// The marker of the bay car k drives to: a gold arrow pointing down at it,
// shown while the car is in play.
SceneObject& buildBayMarker(Runtime& rt, SceneObject& group, int k, SceneObject& car, CameraLead* lead) {
    SceneObject& marker = rt.createObject("BayMarker" + std::to_string(k), &group);
    BayMarker& logic = marker.add<BayMarker>();
    logic.car = &car;
    logic.lead = lead;
    logic.carNumber = k;
    SceneObject& arrow = rt.createObject("Arrow", &marker);
    arrow.setLocalEulerDegrees({180.f, 0.f, 0.f});
    MeshVisual& cone = visual(arrow, MeshKind::Cone, {0.7f, 1.0f, 0.7f}, Colour{1.f, 0.85f, 0.1f, 1.f});
    cone.emissive = true;
    cone.castsShadow = false;
    marker.setActive(k == 0);  // the first car starts in play
    return marker;
}

// Whether a bay's centre lies behind a car standing at start (headings turn
// right from +z, so a heading h faces (sin h, cos h)).
bool bayLiesBehind(const GroundPose& start, const GroundPose& bay) {
    const float h = start.heading * 3.14159265f / 180.f;
    const float ahead = (bay.x - start.x) * std::sin(h) + (bay.z - start.z) * std::cos(h);
    return ahead < 0.f;
}

}  // namespace

SceneObject& buildLevelGroup(SceneBuild& build, const LevelLayout& layout, const LevelHud& hud) {
    Runtime& rt = build.runtime();
    SceneObject& group = rt.createObject("L" + std::to_string(layout.level));
    group.setActive(false);
    const bool bayDetectors = layout.driver == LevelDriver::Bays;

    GameManager& cars = rt.createObject("GameManager", &group).add<GameManager>();
    cars.CameraController = hud.cameraRig;
    std::vector<SceneObject*> carObjects;
    for (std::size_t k = 0; k < layout.cars.size(); ++k) {
        CarParts parts = buildCar(rt, group, static_cast<int>(k), layout.cars[k], hud.parkingBar, hud.carParkedBanner,
                                  bayDetectors);
        cars.playerCar.push_back(parts.car);
        cars.Part.push_back(nullptr);  // the marker of its bay, made with the bays below
        cars.CarPoint.push_back(parts.cameraPoint);
        cars.SmokeCar.push_back(parts.smoke);
        cars.Sounds.push_back(parts.sounds);
        cars.Lights.push_back(parts.lights);
        carObjects.push_back(parts.car);
    }
    if (!layout.cars.empty() && !layout.bays.empty()) {
        LookBackAtStart& look = cars.object().add<LookBackAtStart>();
        look.cameraPoint = cars.CarPoint.front().get();
        look.lookBack = bayLiesBehind(layout.cars.front().start, layout.bays.front().pose);
        look.apply();
    }
    for (std::size_t i = 0; i < layout.bays.size(); ++i)
        buildBay(rt, group, layout, static_cast<int>(i), i < carObjects.size() ? carObjects[i] : nullptr);
    TopViewFraming* framing = hud.cameraRig ? hud.cameraRig->get<TopViewFraming>() : nullptr;
    for (std::size_t k = 0; k < carObjects.size(); ++k) {
        CameraLead* lead = cars.CarPoint[k] ? cars.CarPoint[k]->get<CameraLead>() : nullptr;
        if (lead) lead->framing = framing;
        cars.Part[k] = &buildBayMarker(rt, group, static_cast<int>(k), *carObjects[k], lead);
    }
    for (std::size_t i = 0; i < layout.obstacles.size(); ++i)
        buildObstacle(rt, group, static_cast<int>(i), layout.obstacles[i]);
    for (std::size_t i = 0; i < layout.traffic.size(); ++i)
        buildTraffic(rt, group, static_cast<int>(i), layout.traffic[i]);
    addParkingDriver(rt, layout.driver, &group, carObjects);
    buildLotScenery(rt, group, layout, hud.asphaltHalfSize);

    checkCars(build, cars, group.name(), bayDetectors);
    checkLevelDriver(build, group, layout, layout.fileName);
    return group;
}

}  // namespace quendrel::content
