/*
 * Builds small scene hierarchies: a route object with one child per way-point, and decorative
 * movers made of coloured mesh parts under an object that carries a CarScript. The route comes
 * first, since a mover is given a reference to it; several movers can share one route, each with
 * its own speed and starting place. Nothing moves here: the scripts read the way-points anew every
 * frame, so shifting a way-point later also bends the path.
 */
#include "game/props/PropBuilders.hpp"

#include "engine/view/MeshVisual.hpp"
#include "game/props/AIWayPoints.hpp"
#include "game/props/CarScript.hpp"

namespace quendrel {
namespace {

// Position and size are in the parent's local space, so the parts ride along when the script moves
// the parent. The object is returned for further changes, as the head lamps need.
SceneObject& part(Runtime& rt, const std::string& name, SceneObject& parent, Vec3 at, MeshKind kind, Vec3 size,
                  Colour colour) {
    SceneObject& o = rt.createObject(name, &parent);
    o.setLocalPosition(at);
    MeshVisual& v = o.add<MeshVisual>();
    v.kind = kind;
    v.size = size;
    v.colour = colour;
    return o;
}

// The object is left at its parent's origin; the script's first Move puts it on the path. A
// startTime of 2.5 begins in the middle of the parameter range between way-points 2 and 3.
CarScript& mover(Runtime& rt, const std::string& name, SceneObject& route, const MoverSettings& settings,
                 SceneObject* parent) {
    SceneObject& o = rt.createObject(name, parent);
    CarScript& script = o.add<CarScript>();
    script.waypointscontainer = &route;
    script.speed = settings.speed;
    script.tangentLengths = settings.tangentLengths;
    script.time = settings.startTime;
    return script;
}

const Colour kTyre{0.07f, 0.07f, 0.07f, 1.f};

}  // namespace

SceneObject& buildRoute(Runtime& rt, const std::string& name, const std::vector<Vec3>& positions, bool reversed,
                        SceneObject* parent) {
    SceneObject& route = rt.createObject(name, parent);
    AIWayPoints& list = route.add<AIWayPoints>();
    // Only the wish is stored here. The list is filled in the given order and turned round before
    // the first frame, so WayPoint0 is the last stop of a reversed route.
    list.check = reversed;
    for (std::size_t k = 0; k < positions.size(); ++k) {
        // The route sits at its parent's origin, so a way-point's local position is the given one.
        SceneObject& p = rt.createObject("WayPoint" + std::to_string(k), &route);
        p.setLocalPosition(positions[k]);
        list.waypoints.emplace_back(&p);
    }
    return route;
}

CarScript& buildPropCar(Runtime& rt, const std::string& name, SceneObject& route, Colour paint,
                        const MoverSettings& settings, SceneObject* parent) {
    CarScript& script = mover(rt, name, route, settings, parent);
    SceneObject& car = script.object();
    part(rt, "Body", car, {0.f, 0.55f, 0.f}, MeshKind::CarBody, {1.7f, 0.55f, 3.9f}, paint);
    part(rt, "Cabin", car, {0.f, 1.05f, -0.2f}, MeshKind::CarCabin, {1.5f, 0.45f, 2.f}, paint);
    // The windows share the cabin's centre but are 0.05 wider and longer, so the glass stands
    // 0.025 proud on each side and does not coincide with the paint. Being 0.07 lower, it leaves a
    // painted strip above and below.
    part(rt, "Windows", car, {0.f, 1.05f, -0.2f}, MeshKind::CarWindow, {1.55f, 0.38f, 2.05f},
         Colour{0.12f, 0.16f, 0.22f, 1.f});
    for (float x : {-0.75f, 0.75f})
        for (float z : {-1.25f, 1.25f})
            part(rt, "Wheel", car, {x, 0.32f, z}, MeshKind::Wheel, {0.24f, 0.64f, 0.64f}, kTyre);
    for (float x : {-0.55f, 0.55f}) {
        // The car faces along +z. The body ends at z = 3.9 / 2 = 1.95, and a lens 0.04 deep
        // centred on 1.96 reaches 1.98, just clear of the paint.
        SceneObject& lamp = part(rt, "HeadLamp", car, {x, 0.65f, 1.96f}, MeshKind::LightLens, {0.3f, 0.12f, 0.04f},
                                 Colour{1.f, 1.f, 0.85f, 1.f});
        lamp.get<MeshVisual>()->emissive = true;
    }
    return script;
}

CarScript& buildPropCart(Runtime& rt, const std::string& name, SceneObject& route, Colour paint,
                         const MoverSettings& settings, SceneObject* parent) {
    CarScript& script = mover(rt, name, route, settings, parent);
    SceneObject& cart = script.object();
    part(rt, "Deck", cart, {0.f, 0.35f, 0.f}, MeshKind::Box, {0.9f, 0.1f, 1.5f}, paint);
    // The load rests on the deck: its underside is at 0.65 - 0.25 = 0.4, the deck's top at 0.35 +
    // 0.05 = 0.4.
    part(rt, "Load", cart, {0.f, 0.65f, -0.1f}, MeshKind::Box, {0.7f, 0.5f, 0.9f}, Colour{0.45f, 0.3f, 0.15f, 1.f});
    part(rt, "Handle", cart, {0.f, 0.75f, -0.78f}, MeshKind::Cylinder, {0.06f, 0.8f, 0.06f}, paint);
    for (float x : {-0.38f, 0.38f})
        for (float z : {-0.6f, 0.6f})
            part(rt, "Wheel", cart, {x, 0.15f, z}, MeshKind::Wheel, {0.1f, 0.3f, 0.3f}, kTyre);
    return script;
}

}  // namespace quendrel
