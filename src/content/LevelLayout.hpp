#pragma once
// A level's layout as its data file describes it: which driver parks the cars,
// the cars in the order they are driven, the bays, the obstacles and the moving
// traffic. Positions are on the ground plane in metres (x to the right, z
// forward), headings in degrees (positive turns right). docs/levels.md has the
// file format.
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

// How a level recognises a parked car and passes on to the next one.
enum class LevelDriver {
    Bays,             // a bay detector on every car: rays to the bay's end markers, the parking bar
    Sequencer,        // three cars, bays tagged "col1".."col3", three bars on the HUD
    ThreeCarChecker,  // three cars, marker pairs "COL1".."COL6"
    FourCarChecker,   // four cars, marker pairs "COL1".."COL8"
};

const char* driverName(LevelDriver driver);
// The number of cars a driver parks; none for the bays, which park any number.
std::optional<std::size_t> driverCars(LevelDriver driver);

// A point the level's author drives through on the way to the car's bay, going
// forward or in reverse; the autopilot follows them.
struct RoutePoint {
    float x = 0.f, z = 0.f;
    bool reverse = false;
};

struct CarLayout {
    GroundPose start;
    Vec3 colour{0.8f, 0.1f, 0.1f};
    std::vector<RoutePoint> route;
};

inline constexpr float kDefaultBayWidth = 2.5f;
inline constexpr float kDefaultBayLength = 5.f;

struct BayLayout {
    GroundPose pose;  // the centre of the bay; heading: where a parked car's nose points
    float width = kDefaultBayWidth;
    float length = kDefaultBayLength;
    bool reverseIn = false;  // the car backs in, entering from the side its nose ends up facing
};

enum class ObstacleKind { Wall, Kerb, Cone, Barrier, ParkedCar };

struct ObstacleLayout {
    ObstacleKind kind = ObstacleKind::Wall;
    GroundPose pose;
    Vec3 size{1.f};  // walls, kerbs and barriers; cones and parked cars have their own size
    Vec3 colour{0.6f};
};

// A vehicle that drives round a closed route of way-points for ever; touching it
// is a hit like any obstacle.
struct TrafficLayout {
    std::vector<Vec3> route;  // ground points (y 0)
    float speed = 4.f;        // metres per second
    float start = 0.f;        // where on the route it starts: segment and fraction
    bool cart = false;        // a luggage cart instead of a car
    Vec3 colour{0.2f, 0.45f, 0.8f};
};

struct LevelLayout {
    int level = 0;
    LevelDriver driver = LevelDriver::Bays;
    std::vector<CarLayout> cars;
    std::vector<BayLayout> bays;
    std::vector<ObstacleLayout> obstacles;
    std::vector<TrafficLayout> traffic;
    float groundHalfSize = 40.f;
    std::string fileName;  // where it was read from, for the sentences of the scene checks
};

// A level file is at most this big and lists at most this many obstacles
// (docs/levels.md); the shipped ones take a few kilobytes and a few dozen.
inline constexpr std::size_t kMaxLevelFileBytes = 256 * 1024;
inline constexpr std::size_t kMaxLevelObstacles = 256;

// Reads and checks a level file. On any fault, returns nothing and sets error to
// a sentence naming the file and the field at fault.
std::optional<LevelLayout> loadLevelLayout(const std::filesystem::path& file, std::string& error);
std::optional<LevelLayout> parseLevelLayout(const std::string& text, const std::string& fileName, std::string& error);

// The faults of a layout's data for its driver (car and bay counts): a sentence
// naming the file and field, or empty when it fits. The parser checks this too;
// the scene builder asks again for layouts that were changed after reading.
std::string driverMismatch(const LevelLayout& layout, const std::string& fileName);

// assets/levels/levelNN.json for level n.
std::filesystem::path levelFile(int level);

}  // namespace quendrel::content
