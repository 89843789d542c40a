/*
 * Sets up levels in which one shared script watches several cars. buildDriverBay hangs tagged
 * trigger volumes under a bay, and addParkingDriver creates the script and gives each car a relay
 * pointing to it. The LevelDriver value picks both the tags and the script, so a level must pass
 * the same one to both.
 */
#include "content/ParkingDrivers.hpp"

#include "engine/physics/Collider.hpp"
#include "game/parking/FourCarsScript.hpp"
#include "game/parking/ParkingTriggerRelay.hpp"
#include "game/parking/ThreeCars.hpp"
#include "game/parking/ThreeCarsScript.hpp"

namespace quendrel::content {

std::string sequencerTag(int k) { return "col" + std::to_string(k + 1); }

// Car 1 gives 2 * 1 + 1, so COL3 in front and COL4 behind; no two cars share a number.
std::string markerTag(int k, bool front) { return "COL" + std::to_string(2 * k + (front ? 1 : 2)); }

SceneObject& tagTrigger(Runtime& rt, const std::string& tag, SceneObject* parent, Vec3 at, Vec3 size) {
    SceneObject& o = rt.createObject(tag + " volume", parent);
    o.setTag(tag);
    o.setLocalPosition(at);
    // The box is centred half its height above the object, so a volume 1.5 high reaches from 0 to
    // 1.5 over the object's origin.
    o.add<BoxCollider>(size, Vec3{0.f, size.y * 0.5f, 0.f}).setTrigger(true);
    return o;
}

Vec3 checkerMarkerSize(const BayGeometry& bay) {
    return {bay.width - 0.2f, 1.0f, bay.bumperZoneEnd() - bay.bumperZoneStart()};
}

// The middle of the end zone: one from 2.0 to 2.4 gives 2.2, and the back marker then stands at
// -2.2.
float checkerMarkerOffset(const BayGeometry& bay) { return (bay.bumperZoneStart() + bay.bumperZoneEnd()) * 0.5f; }

void buildDriverBay(Runtime& rt, LevelDriver driver, SceneObject& bay, int k, const BayLayout& layout) {
    switch (driver) {
        case LevelDriver::Bays: return;
        case LevelDriver::Sequencer:
            tagTrigger(rt, sequencerTag(k), &bay, Vec3{0.f},
                       Vec3{layout.width, 1.5f, layout.length - 2.f * kSequencerVolumeMargin});
            return;
        case LevelDriver::ThreeCarChecker:
        case LevelDriver::FourCarChecker: {
            const BayGeometry geometry = BayGeometry::sized(layout.width, layout.length);
            const float offset = checkerMarkerOffset(geometry);
            for (bool front : {true, false})
                tagTrigger(rt, markerTag(k, front), &bay, Vec3{0.f, 0.f, front ? offset : -offset},
                           checkerMarkerSize(geometry));
            return;
        }
    }
}

Component* addParkingDriver(Runtime& rt, LevelDriver driver, SceneObject* parent,
                            const std::vector<SceneObject*>& cars) {
    // Leaves before createObject, so a bays level gets no empty driver object.
    if (driver == LevelDriver::Bays) return nullptr;
    SceneObject& o = rt.createObject("ParkingDriver", parent);
    Component* component = nullptr;
    switch (driver) {
        case LevelDriver::Sequencer: component = &o.add<ThreeCars>(); break;
        case LevelDriver::ThreeCarChecker: component = &o.add<ThreeCarsScript>(); break;
        case LevelDriver::FourCarChecker: component = &o.add<FourCarsScript>(); break;
        case LevelDriver::Bays: break;
    }
    for (SceneObject* car : cars)
        if (car) car->add<ParkingTriggerRelay>().driver = component;
    return component;
}

}  // namespace quendrel::content
