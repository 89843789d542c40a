#pragma once
// Level 1 with the first car on the open lot and, where a test asks for one,
// an obstacle placed a known gap from one of its bumpers.
#include <optional>
#include <set>

#include "game/assists/GuideLines.hpp"
#include "game/assists/ParkingSensors.hpp"
#include "support/GameWorld.hpp"

class AssistsWorld : public GameWorld {
public:
    // The first car of level 1 stands at (-2, -14) facing +z; its bumpers are 2.1 from its centre.
    static constexpr float kCarX = -2.f, kCarZ = -14.f, kBumper = 2.1f;

    struct Obstacle {
        quendrel::content::ObstacleKind kind = quendrel::content::ObstacleKind::Wall;
        float gap = 1.f;    // from the bumper to the obstacle's near face
        float end = 1.f;    // +1 before the front bumper, -1 behind the rear one
        float across = 0.f; // sideways from the car's middle
    };

    // Loads level 1 (or `level`), with the obstacle if any, and lets the car settle on its wheels.
    void start(std::optional<Obstacle> obstacle = std::nullopt, int level = 1) {
        using namespace quendrel::content;
        loadLevel(level, [obstacle, level](LevelLayout& layout) {
            if (layout.level != level) return;
            // The other cars wait well to the side, out of the sensors' reach.
            for (std::size_t k = 0; k < layout.cars.size(); ++k)
                layout.cars[k].start = {kCarX + 6.f * static_cast<float>(k), kCarZ, 0.f};
            if (!obstacle) return;
            ObstacleLayout o;
            o.kind = obstacle->kind;
            // The near face of each kind: half the depth of a wall or kerb (0.4), a cone's
            // radius (0.25), half a parked car's length.
            const float half = o.kind == ObstacleKind::Cone ? 0.25f : o.kind == ObstacleKind::ParkedCar ? 2.1f : 0.2f;
            o.pose = {kCarX + obstacle->across, kCarZ + obstacle->end * (kBumper + obstacle->gap + half), 0.f};
            o.size = o.kind == ObstacleKind::Kerb ? quendrel::Vec3{3.f, 0.3f, 0.4f} : quendrel::Vec3{4.f, 1.2f, 0.4f};
            layout.obstacles.push_back(o);
            added = static_cast<int>(layout.obstacles.size()) - 1;
        });
        frames(30);
    }

    void hold(std::set<quendrel::Key> keys) {
        using quendrel::Key;
        for (Key k : {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow})
            keys.count(k) ? input().keyDown(k) : input().keyUp(k);
    }

    quendrel::ParkingSensors& sensors() {
        return *runtime->findByName("DrivingAssists")->get<quendrel::ParkingSensors>();
    }
    quendrel::GuideLines& guideLines() {
        return *runtime->findByName("DrivingAssists")->get<quendrel::GuideLines>();
    }
    // The obstacle the test placed (its object in the level group).
    quendrel::SceneObject* placed(const char* kindName) {
        quendrel::SceneObject* group = quendrel::GameplayScript::Instance(*runtime)->layoutGroup(level());
        return group ? group->findChild(kindName + std::to_string(added)) : nullptr;
    }
    // The gap from the car's bumper at `end` to a face at world z, along the lot.
    float gapTo(float faceZ, float end) {
        const float bumper = car(0)->position().z + end * kBumper;
        return (faceZ - bumper) * end;
    }

    static inline int added = -1;
};
