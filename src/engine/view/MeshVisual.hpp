#pragma once
// "Draw this here": a procedural mesh drawn at its object's world pose.
//
// The renderer builds every kind of mesh in code, so a scene builder only says
// which kind, how big and in which colour:
//
//   auto& body = car.add<MeshVisual>();
//   body.kind = MeshKind::CarBody;
//   body.size = {1.8f, 0.6f, 4.2f};          // width, height, length (scene units)
//   body.colour = {0.8f, 0.1f, 0.1f, 1.f};
//
// Each mesh is centred on its object's origin, with its size along the object's
// local X (width), Y (height) and Z (length, forward); the object's world scale
// multiplies it. Flat kinds (asphalt, bay lines, highlight) lie in the XZ plane
// and their height is ignored; they sit a little above y = 0 of the object so
// they never fight with the ground.
//
// Lights: a MeshVisual on the same object as a Light (a brake or reverse lamp)
// glows in `glowColour` while that light is switched on (active and enabled)
// and shows its plain `colour` while it is off. `emissive` makes a mesh glow
// always (signs, the bay highlight).
//
// A colour alpha below 1 draws the mesh see-through (windows, smoke, the bay
// highlight). The visual is drawn while it is enabled and its object is active.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/UiElement.hpp"

namespace quendrel {

enum class MeshKind {
    Box,           // plain box, size = full extents
    CarBody,       // lower body: rounded box with wheel arches and bumpers
    CarCabin,      // the roof part: tapered box above the body
    CarWindow,     // glass band around the cabin (use a see-through colour)
    Wheel,         // tyre with a hub: a cylinder around local X; size.x = tyre width, size.y = size.z = diameter
    LightLens,     // small flat lamp (brake, reverse, head light)
    Cone,          // traffic cone with a base plate; size.y = height
    Wall,          // solid wall block
    Kerb,          // low kerb with red and white stripes along its length
    Barrier,       // striped barrier on two posts
    AsphaltPlane,  // the ground of the parking lot (flat)
    BayLines,      // painted outline of a parking bay: size.x = width, size.z = length (flat)
    BayHighlight,  // the glowing fill of the bay of the car in play (flat)
    SmokePuff,     // soft round puff (see-through colour)
    Sphere,
    Cylinder,  // upright cylinder (posts, bollards); size.x = size.z = diameter
    ContactShadow,  // the soft dark patch a car leaves on the ground under it: size.x = width, size.z = length (flat)
    LampPost,       // a street lamp: pole, arm and head over +x; size = full extents
    Tree,           // a trunk under a round crown (the crown takes the colour)
    Conifer,        // a trunk under stacked cones (the cones take the colour)
    Building,       // a low building: walls with rows of windows (the walls take the colour), flat roof
    Fence,          // a run of fence panels along its longer horizontal axis, built at its size
    Planter,        // a concrete planter with a hedge on top (the hedge takes the colour)
    LampGlow,       // the soft glow round a lit lamp: a disc in the XY plane, see-through to its rim
    Verge,          // paving slabs round a square of asphalt, lawn beyond (flat; the lawn takes the colour):
                    // size.x = the asphalt's width, size.z = the paving's outer width
};

class MeshVisual : public Cloneable<MeshVisual> {
public:
    MeshKind kind = MeshKind::Box;
    Vec3 size{1.f};
    Colour colour{0.8f, 0.8f, 0.8f, 1.f};
    // Drawn unlit in `colour` at all times.
    bool emissive = false;
    // Colour of a lamp while the Light on the same object is switched on.
    Colour glowColour{1.f, 0.1f, 0.05f, 1.f};
    // Whether the mesh darkens the ground under it (cars, walls, cones).
    bool castsShadow = true;
};

}  // namespace quendrel
