// The level file parser: any text is either a layout the scene builder can use
// or a refusal whose sentence names the file.
#include <cmath>

#include "FuzzEntries.hpp"
#include "content/LevelLayout.hpp"

namespace quendrel::fuzz {
namespace {

// Handed to the parser as the file's name and then looked for in its refusals; the text itself
// comes from memory.
constexpr const char* kFileName = "fuzzed-level.json";

bool finite(const content::GroundPose& p) {
    return std::isfinite(p.x) && std::isfinite(p.z) && std::isfinite(p.heading);
}
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// What the scene builder relies on in every layout the parser accepts.
Result checkAccepted(const content::LevelLayout& layout) {
    if (layout.level < 1 || layout.level > 10) return "accepted a layout of level " + std::to_string(layout.level);
    if (layout.cars.size() < 3 || layout.cars.size() > 4)
        return "accepted a layout with " + std::to_string(layout.cars.size()) + " cars";
    // Spare bays are fine: 3 cars with 4 bays pass, 4 cars with 3 bays do not.
    if (layout.bays.size() < layout.cars.size()) return "accepted a layout with fewer bays than cars";
    // The finite test is needed beside the sign test, because NaN <= 0 is false and infinity is
    // positive.
    if (!std::isfinite(layout.groundHalfSize) || layout.groundHalfSize <= 0.f)
        return "accepted a ground of half size " + std::to_string(layout.groundHalfSize);
    for (const auto& car : layout.cars)
        if (!finite(car.start) || !finite(car.colour)) return "accepted a car with a number that is not finite";
    for (const auto& bay : layout.bays)
        if (!finite(bay.pose)) return "accepted a bay with a number that is not finite";
    // No obstacles at all is acceptable, and sizes are only tested for being finite, not for their
    // sign.
    for (const auto& o : layout.obstacles)
        if (!finite(o.pose) || !finite(o.size) || !finite(o.colour))
            return "accepted an obstacle with a number that is not finite";
    return std::nullopt;
}

}  // namespace

// Either outcome of the parser can fail: an accepted layout goes through checkAccepted, a refusal
// has its sentence examined.
Result levelLayout(std::string_view input) {
    std::string error;
    const std::optional<content::LevelLayout> layout =
        content::parseLevelLayout(std::string(input), kFileName, error);
    // Once a layout is returned, the error text is not looked at.
    if (layout) return checkAccepted(*layout);
    // Tested before the name search, which an empty sentence would also fail, so that silence gets
    // a message of its own.
    if (error.empty()) return std::string("refused a level file without saying why");
    if (error.find(kFileName) == std::string::npos) return "refused a level file without naming it: " + error;
    return std::nullopt;
}

}  // namespace quendrel::fuzz
