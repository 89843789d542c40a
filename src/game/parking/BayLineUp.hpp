#pragma once
// Where a car stands in a bay, as the bay detector sees it, and what the player
// should correct. The detector casts one ray ahead and one behind from the car's
// centre; each counts when it meets a bay marker (or the bay's trigger volume,
// when the ray starts outside it) within its reach. This models the same rays
// on the bay's ground plan, so the hint and the drawn tolerance can never
// disagree with what fills the bar.
#include <string_view>

namespace quendrel {

// A bay's ground plan, in metres from its centre; z runs along the bay.
struct BayGeometry {
    float width = 2.8f;           // between the outer edges of the painted side lines
    float length = 5.4f;          // between the outer edges of the painted end lines
    float volumeLength = 4.6f;    // the trigger volume that fills the bar
    float markerNear = 2.2f;      // a marker's face towards the bay's centre
    float markerDepth = 0.8f;     // so the marker reaches markerNear + markerDepth
    float markerWidth = 1.3f;     // across the bay: a straight car's side may reach the side line
    float rayLength = 2.8f;       // the detector's reach from the car's centre
    float carLength = 4.2f;       // the car the bays are laid out for
    float carWidth = 1.8f;
    // How far a car's side may stand over the outer edge of a side line: as far
    // as the markers let a straight car's centre stray across the bay.
    float sideLineMargin() const { return (markerWidth + carWidth - width) * 0.5f; }
    // How far a car may be turned from the bay's heading, in degrees: as far as
    // the rays of a car centred in the bay still find both markers.
    float headingTolerance() const;

    float markerCentre() const { return markerNear + markerDepth * 0.5f; }
    // How far the car's centre may stand from the bay's centre, along the bay,
    // with the car straight and centred across it: a ray must reach a marker
    // at each end.
    float lengthTolerance() const { return rayLength - markerNear; }
    // How close to the bay's centre the car's bumper must come, so its far
    // bumper still lies within the end line: the inner edge of the bumper zone.
    float bumperZoneStart() const { return carLength * 0.5f - lengthTolerance(); }
    // Where the bumper zone ends, from the bay's centre: the far bumper of a car
    // standing as far off the centre as the markers allow.
    float bumperZoneEnd() const { return carLength * 0.5f + lengthTolerance(); }

    // A bay of this size laid out on the same rules as the default one: the
    // markers let the car's centre stray as far as its bumpers may before one
    // crosses an end line (up to the default bay's 0.6, so a long bay between
    // parked cars still wants the car near its middle), and they are as much
    // narrower than the bay as the default one's, so a straight car's side may
    // still reach the side line.
    static BayGeometry sized(float width, float length);
};

// The car's centre and heading relative to the bay: `along` the bay's forward
// direction, `across` towards its right, `heading` in degrees, positive when the
// car is turned to the right of the bay's forward direction.
struct CarInBay {
    float along = 0.f;
    float across = 0.f;
    float heading = 0.f;
};

// What both rays find: the same test as the detector's.
struct RayFinds {
    bool ahead = false;
    bool behind = false;
    bool both() const { return ahead && behind; }
};
RayFinds bayRaysFind(const CarInBay& car, const BayGeometry& bay);

// The game's rule for a car standing in a bay, by its pose alone: both bumpers
// rest in the bay's own end zones (the amber strips, from bumperZoneStart to
// bumperZoneEnd either side of the centre), it is turned no more than the
// heading tolerance, and no corner stands more than the side-line margin over a
// side line. Either way round: the bay has a zone at each end.
bool standsLinedUp(const CarInBay& car, const BayGeometry& bay);

// One correction, in the car's own terms (left and right as the driver sees them).
// Straightening names the way the car's nose must turn, whichever pedal does it.
// OtherCarsBay: the car stands in a bay that is not its own.
enum class ParkHint { LinedUp, Forward, Back, StraightenLeft, StraightenRight, MoveLeft, MoveRight, OtherCarsBay };

// The correction that brings the car into line. A single change that would line
// the car up is named first (the heading before the sideways offset before the
// lengthwise one); when more than one is off, the heading comes first, since
// turning moves the car sideways as it drives, then the sideways offset, then
// the distance. A car that faces the bay's back end is taken in its own
// direction: the bay has a marker at each end.
ParkHint parkHint(const CarInBay& car, const BayGeometry& bay);
// The same order of corrections, measured by standsLinedUp: what every driver's
// check says of a car.
ParkHint lineUpHint(const CarInBay& car, const BayGeometry& bay);

// The words the HUD shows for a hint ("Hold still" while the bar fills).
std::string_view parkHintWords(ParkHint hint);

}  // namespace quendrel
