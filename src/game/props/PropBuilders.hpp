#pragma once
// Ready-made props for scene builders: a route of way-point markers with its
// AIWayPoints, and decorative movers (a small car, a luggage cart) that follow
// a route with a CarScript. The movers have no collider: they take no part in
// the game.
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/ui/UiElement.hpp"

namespace quendrel {

class CarScript;

// An object named name holding an AIWayPoints, with one child "WayPointN" per
// position (world positions when parent is null, else local to parent).
SceneObject& buildRoute(Runtime& rt, const std::string& name, const std::vector<Vec3>& positions, bool reversed = false,
                        SceneObject* parent = nullptr);

struct MoverSettings {
    float speed = 4.f;
    float tangentLengths = 2.f;
    float startTime = 0.f;  // where on the route it starts (segment and fraction)
};

// A small car of the given paint: body, cabin, windows, four wheels, head lamps.
CarScript& buildPropCar(Runtime& rt, const std::string& name, SceneObject& route, Colour paint,
                        const MoverSettings& settings = {}, SceneObject* parent = nullptr);

// A low luggage cart with a handle and four small wheels.
CarScript& buildPropCart(Runtime& rt, const std::string& name, SceneObject& route, Colour paint,
                         const MoverSettings& settings = {}, SceneObject* parent = nullptr);

}  // namespace quendrel
