/*
 * Adds the effects to a scene whose levels are already built. One EffectField is shared by the
 * celebration and by the tyre effects and hit sparks of each car. The cars are found through the
 * GameManager on a level group's direct children, so groups, cars and the "ParkSounds" object must
 * exist before buildEffects runs.
 */
#include "content/EffectsBuilder.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/view/EffectField.hpp"
#include "game/core/GameManager.hpp"
#include "game/effects/HitSparks.hpp"
#include "game/effects/ParkCelebration.hpp"
#include "game/effects/TyreEffects.hpp"
#include "game/hud/ParkFanfare.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel::content {
namespace {

// A car without a controller gets no wheels assigned. The body and wheels then go through
// build.require under the car's name, which ties a missing one to its car.
void addCarEffects(SceneBuild& build, SceneObject& car, EffectField& field) {
    CarController* controller = car.get<CarController>();
    RigidBody* body = car.get<RigidBody>();
    TyreEffects& tyres = car.add<TyreEffects>();
    tyres.field = &field;
    tyres.body = body;
    if (controller)
        tyres.wheels = {controller->frontLeftWheel, controller->frontRightWheel, controller->rearLeftWheel,
                        controller->rearRightWheel};
    HitSparks& sparks = car.add<HitSparks>();
    sparks.field = &field;
    sparks.body = body;
    build.require(car.name(), "TyreEffects.body", tyres.body);
    for (const Ref<VehicleWheel>& wheel : tyres.wheels) build.require(car.name(), "TyreEffects.wheels", wheel);
}

}  // namespace

void buildEffects(SceneBuild& build, std::span<SceneObject* const> levelGroups) {
    Runtime& rt = build.runtime();
    SceneObject& root = rt.createObject("Effects");
    EffectField& field = root.add<EffectField>();
    ParkCelebration& party = root.add<ParkCelebration>();
    party.field = &field;
    if (SceneObject* sounds = rt.findByName("ParkSounds"))
        if (ParkFanfare* fanfare = sounds->get<ParkFanfare>()) fanfare->celebration = &party;

    // Null groups and empty car entries are skipped. A car listed twice would get its effects
    // twice, as nothing here checks for them.
    for (SceneObject* group : levelGroups) {
        if (!group) continue;
        for (SceneObject* child : group->children()) {
            const GameManager* cars = child->get<GameManager>();
            if (!cars) continue;
            for (const Ref<SceneObject>& car : cars->playerCar)
                if (SceneObject* c = car.get()) addCarEffects(build, *c, field);
        }
    }
}

}  // namespace quendrel::content
