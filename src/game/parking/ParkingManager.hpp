#pragma once
// Recognises the car standing lined up in a free bay: a ray ahead and a ray
// behind must each find a bay marker while the car touches the bay's trigger
// volume, and the bay check must find the car lined up and still in that same
// bay (each ray alone could meet a different bay's marker). Then a bar fills by
// a hundredth each physics step; when it is full the car is parked, and the
// hand-over routine passes control on three seconds later.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "game/parking/ParkingJudge.hpp"

namespace quendrel {

class ParkingManager : public Cloneable<ParkingManager>, public ParkingJudge {
public:
    static constexpr float kRayLength = 2.8f;
    static constexpr float kFillPerStep = 0.01f;
    static constexpr float kHandOverWait = 3.f;
    static constexpr float kParkedDrag = 10.f;

    Ref<Image> parkingfillamount;  // its parent object is the bar's frame
    Ref<SceneObject> CarParkedImage;
    bool hit_ray = false;
    bool hit_ray2 = false;

    void onPhysicsStep() override;
    void onTriggerStay(Collider& other) override;

    // Tells the hub that the level's cars are all parked; the hub wins the
    // level once.
    void CompleteLevel();

    // The trigger volume of the free bay the car touched in the last physics
    // step, if any: what the HUD's hint measures the car against.
    SceneObject* bayInContact() const { return bayInContact_.get(); }
    // What is off for this car in that bay: the bay check's correction, or the
    // rays' when the check is met but a ray finds no marker.
    std::optional<ParkHint> parkingHint(const SceneObject& car) const override;

private:
    Routine delay();
    void handOver(int from, int to);
    void finishWith(int car);
    void hideBar();
    Ref<SceneObject> bayInContact_;
    bool linedUp_ = false;  // a bay's check found the car lined up in the last step
    static bool rayFindsMarker(const SceneObject& car, Vec3 direction, bool current);
};

}  // namespace quendrel
