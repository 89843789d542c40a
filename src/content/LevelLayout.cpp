#include "content/LevelLayout.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace quendrel::content {
namespace {

using nlohmann::json;

// Collects the first fault met; every reader below names the field it reads.
struct Reader {
    std::string file;
    std::string error;

    bool fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = "Level file '" + file + "': " + where + " " + what + ".";
        return false;
    }
    bool number(const json& j, const std::string& where, float& out, float lo, float hi) {
        if (!j.is_number()) return fail(where, "must be a number");
        const double v = j.get<double>();
        if (!std::isfinite(v) || v < lo || v > hi)
            return fail(where, "must lie between " + std::to_string(static_cast<int>(lo)) + " and " +
                                   std::to_string(static_cast<int>(hi)));
        out = static_cast<float>(v);
        return true;
    }
    bool pose(const json& j, const std::string& where, GroundPose& out, float half) {
        if (!j.is_object()) return fail(where, "must be an object");
        if (!j.contains("position")) return fail(where + ".position", "is missing");
        const json& p = j["position"];
        if (!p.is_array() || p.size() != 2) return fail(where + ".position", "must be [x, z]");
        if (!number(p[0], where + ".position[0]", out.x, -half, half)) return false;
        if (!number(p[1], where + ".position[1]", out.z, -half, half)) return false;
        if (j.contains("heading") && !number(j["heading"], where + ".heading", out.heading, -360.f, 360.f))
            return false;
        return true;
    }
    bool vec3(const json& j, const std::string& where, Vec3& out, float lo, float hi) {
        if (!j.is_array() || j.size() != 3) return fail(where, "must be three numbers");
        for (int i = 0; i < 3; ++i)
            if (!number(j[static_cast<std::size_t>(i)], where + "[" + std::to_string(i) + "]", out[i], lo, hi))
                return false;
        return true;
    }
};

std::optional<ObstacleKind> kindNamed(const std::string& name) {
    if (name == "wall") return ObstacleKind::Wall;
    if (name == "kerb") return ObstacleKind::Kerb;
    if (name == "cone") return ObstacleKind::Cone;
    if (name == "barrier") return ObstacleKind::Barrier;
    if (name == "parkedCar") return ObstacleKind::ParkedCar;
    return std::nullopt;
}

}  // namespace

std::filesystem::path levelFile(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.json", level);
    return std::filesystem::path(QUENDREL_ASSET_DIR) / "levels" / name;
}

std::optional<LevelLayout> loadLevelLayout(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "Level file '" + file.string() + "' cannot be opened.";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseLevelLayout(text.str(), file.string(), error);
}

std::optional<LevelLayout> parseLevelLayout(const std::string& text, const std::string& fileName, std::string& error) {
    Reader r{fileName, {}};
    const json doc = json::parse(text, nullptr, false);
    LevelLayout layout;
    auto done = [&]() -> std::optional<LevelLayout> {
        if (!r.error.empty()) {
            error = r.error;
            return std::nullopt;
        }
        return layout;
    };
    if (doc.is_discarded() || !doc.is_object()) {
        r.fail("the file", "is not a JSON object");
        return done();
    }
    float level = 0.f;
    if (!doc.contains("level") || !r.number(doc["level"], "level", level, 1.f, 10.f)) {
        if (!doc.contains("level")) r.fail("level", "is missing");
        return done();
    }
    layout.level = static_cast<int>(level);
    if (doc.contains("ground") && !r.number(doc["ground"], "ground", layout.groundHalfSize, 10.f, 200.f)) return done();
    const float half = layout.groundHalfSize;
    if (doc.contains("driver")) {
        if (!doc["driver"].is_string() || doc["driver"].get<std::string>() != "bays") {
            r.fail("driver", "must be \"bays\"");
            return done();
        }
    }

    const json& cars = doc.value("cars", json());
    if (!cars.is_array() || cars.size() < 3 || cars.size() > 4) {
        r.fail("cars", "must list 3 or 4 cars");
        return done();
    }
    const std::size_t needed = layout.level > 2 ? 4 : 3;
    if (cars.size() != needed) {
        r.fail("cars", "must list " + std::to_string(needed) + " cars for level " + std::to_string(layout.level));
        return done();
    }
    for (std::size_t i = 0; i < cars.size(); ++i) {
        CarLayout car;
        const std::string where = "cars[" + std::to_string(i) + "]";
        if (!r.pose(cars[i], where, car.start, half)) return done();
        if (cars[i].contains("colour") && !r.vec3(cars[i]["colour"], where + ".colour", car.colour, 0.f, 1.f))
            return done();
        layout.cars.push_back(car);
    }

    const json& bays = doc.value("bays", json());
    if (!bays.is_array() || bays.size() < layout.cars.size()) {
        r.fail("bays", "must list at least one bay for every car");
        return done();
    }
    for (std::size_t i = 0; i < bays.size(); ++i) {
        BayLayout bay;
        if (!r.pose(bays[i], "bays[" + std::to_string(i) + "]", bay.pose, half)) return done();
        layout.bays.push_back(bay);
    }

    const json& obstacles = doc.value("obstacles", json::array());
    if (!obstacles.is_array()) {
        r.fail("obstacles", "must be a list");
        return done();
    }
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        ObstacleLayout o;
        const std::string where = "obstacles[" + std::to_string(i) + "]";
        const json& j = obstacles[i];
        if (!j.is_object() || !j.contains("kind") || !j["kind"].is_string()) {
            r.fail(where + ".kind", "is missing");
            return done();
        }
        const auto kind = kindNamed(j["kind"].get<std::string>());
        if (!kind) {
            r.fail(where + ".kind", "must be one of wall, kerb, cone, barrier, parkedCar");
            return done();
        }
        o.kind = *kind;
        if (!r.pose(j, where, o.pose, half)) return done();
        if (j.contains("size") && !r.vec3(j["size"], where + ".size", o.size, 0.05f, 200.f)) return done();
        if (j.contains("colour") && !r.vec3(j["colour"], where + ".colour", o.colour, 0.f, 1.f)) return done();
        layout.obstacles.push_back(o);
    }
    return done();
}

}  // namespace quendrel::content
