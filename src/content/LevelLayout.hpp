#pragma once
// A level's layout as its data file describes it: the cars in the order they
// are driven, the bays, and the obstacles. Positions are on the ground plane
// (x to the right, z forward), headings in degrees (positive turns right).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace quendrel::content {

struct GroundPose {
    float x = 0.f, z = 0.f;
    float heading = 0.f;
};

struct CarLayout {
    GroundPose start;
    Vec3 colour{0.8f, 0.1f, 0.1f};
};

struct BayLayout {
    GroundPose pose;  // the centre of the bay, heading along its length
};

enum class ObstacleKind { Wall, Kerb, Cone, Barrier, ParkedCar };

struct ObstacleLayout {
    ObstacleKind kind = ObstacleKind::Wall;
    GroundPose pose;
    Vec3 size{1.f};  // walls, kerbs and barriers; cones and parked cars have their own size
    Vec3 colour{0.6f};
};

struct LevelLayout {
    int level = 0;
    std::string driver = "bays";  // which driver parks the cars
    std::vector<CarLayout> cars;
    std::vector<BayLayout> bays;
    std::vector<ObstacleLayout> obstacles;
    float groundHalfSize = 40.f;
};

// Reads and checks a level file. On any fault, returns nothing and sets error to
// a sentence naming the file and the field at fault.
std::optional<LevelLayout> loadLevelLayout(const std::filesystem::path& file, std::string& error);
std::optional<LevelLayout> parseLevelLayout(const std::string& text, const std::string& fileName, std::string& error);

// assets/levels/levelNN.json for level n.
std::filesystem::path levelFile(int level);

}  // namespace quendrel::content
