/*
 * Turns a level's JSON file into a checked LevelLayout, or into one sentence that says what is
 * wrong with it. Loading examines the file on disk and reads a bounded number of bytes; parsing
 * then goes through header, cars, bays, driver counts, obstacles and traffic in that order. The
 * steps share a Reader, which keeps the first fault, and the lot's half-size, which the header
 * sets and every later position check needs. Optional fields that are absent leave the defaults of
 * the layout structs in place.
 */
#include "content/LevelLayout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "engine/platform/AssetDirectory.hpp"

namespace quendrel::content {
namespace {

using nlohmann::json;

// The shortest text that reads back as the same double, so a value just off a
// bound never looks like the bound itself.
std::string shown(double v) {
    // Room enough for 17 digits with sign, point and exponent, about 24 characters.
    char text[32];
    // The fewest digits that read back as v (the web build's library has no
    // floating-point to_chars).
    for (int digits = 6; digits <= 17; ++digits) {
        // 0.1 already reads back the same from 6 digits and stays "0.1"; 10.000000000000002 would
        // print as "10" until enough digits are used. 17 digits are enough for any double, so the
        // loop needs no fallback.
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        if (std::strtod(text, nullptr) == v) break;
    }
    return text;
}

// Collects the first fault met; every reader below names the field it reads.
// Numbers are compared with their bounds as the file has them (doubles), so a
// value written exactly at a bound is inside it.
struct Reader {
    std::string file;
    std::string error;

    // Returns false so that a reader can report and stop in one statement. A fault already held is
    // kept, since later ones may only follow from it.
    bool fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = "Level file '" + file + "': " + where + " " + what + ".";
        return false;
    }
    template <class T>
    bool number(const json& j, const std::string& where, T& out, double lo, double hi) {
        if (!j.is_number()) return fail(where, "must be a number");
        const double v = j.get<double>();
        // Both bounds are inside the range. The test comes before the cast below, so T is handed a
        // finite value within the caller's limits.
        if (!std::isfinite(v) || v < lo || v > hi)
            return fail(where, "is " + shown(v) + "; it must lie between " + shown(lo) + " and " + shown(hi));
        out = static_cast<T>(v);
        return true;
    }
    // A ground position: on the lot, whose half-size the file's "ground" gives.
    bool onLot(const json& j, const std::string& where, float& out, double half) {
        // Kept apart from number() for its message, which explains the limit by the file's
        // "ground" value rather than by bare bounds.
        if (!j.is_number()) return fail(where, "must be a number");
        const double v = j.get<double>();
        if (!std::isfinite(v) || v < -half || v > half)
            return fail(where, "is " + shown(v) + ", off the lot, which reaches from " + shown(-half) + " to " +
                                   shown(half) + " (ground " + shown(half) + ")");
        out = static_cast<float>(v);
        return true;
    }
    // The position is required and the heading optional, staying at 0 when absent. On a fault out
    // may be half filled, so callers drop it.
    bool pose(const json& j, const std::string& where, GroundPose& out, double half) {
        if (!j.is_object()) return fail(where, "must be an object");
        if (!j.contains("position")) return fail(where + ".position", "is missing");
        const json& p = j["position"];
        if (!p.is_array() || p.size() != 2) return fail(where + ".position", "must be [x, z]");
        if (!onLot(p[0], where + ".position[0]", out.x, half)) return false;
        if (!onLot(p[1], where + ".position[1]", out.z, half)) return false;
        if (j.contains("heading") && !number(j["heading"], where + ".heading", out.heading, -360.0, 360.0))
            return false;
        return true;
    }
    // An empty list passes and gives a car without route points. Points are appended in file
    // order, which is the order they are driven.
    bool route(const json& j, const std::string& where, std::vector<RoutePoint>& out, double half) {
        if (!j.is_array() || j.size() > 12) return fail(where, "must be a list of at most 12 points");
        for (std::size_t k = 0; k < j.size(); ++k) {
            const std::string at = where + "[" + std::to_string(k) + "]";
            RoutePoint p;
            // Route points borrow the pose reader for their position. A heading is checked along
            // with it but not carried over, as RoutePoint has no field for one.
            GroundPose pose;
            // this-> is needed because the local variable pose hides the method of that name.
            if (!this->pose(j[k], at, pose, half)) return false;
            p.x = pose.x;
            p.z = pose.z;
            if (j[k].contains("reverse")) {
                if (!j[k]["reverse"].is_boolean()) return fail(at + ".reverse", "must be true or false");
                p.reverse = j[k]["reverse"].get<bool>();
            }
            out.push_back(p);
        }
        return true;
    }
    // The same bounds hold for all three components, and the message names the one at fault, as in
    // "cars[0].colour[2]".
    bool vec3(const json& j, const std::string& where, Vec3& out, double lo, double hi) {
        if (!j.is_array() || j.size() != 3) return fail(where, "must be three numbers");
        for (int i = 0; i < 3; ++i)
            if (!number(j[static_cast<std::size_t>(i)], where + "[" + std::to_string(i) + "]", out[i], lo, hi))
                return false;
        return true;
    }
};

// Compares with driverName's spellings, so reading and writing the names cannot drift apart. A new
// driver must be added to this list as well as to the switch there.
std::optional<LevelDriver> driverNamed(const std::string& name) {
    for (LevelDriver d : {LevelDriver::Bays, LevelDriver::Sequencer, LevelDriver::ThreeCarChecker,
                          LevelDriver::FourCarChecker})
        if (name == driverName(d)) return d;
    return std::nullopt;
}

// Matching is exact, capitals included. A new kind needs a line here and its name in the message
// readObstacles gives.
std::optional<ObstacleKind> kindNamed(const std::string& name) {
    if (name == "wall") return ObstacleKind::Wall;
    if (name == "kerb") return ObstacleKind::Kerb;
    if (name == "cone") return ObstacleKind::Cone;
    if (name == "barrier") return ObstacleKind::Barrier;
    if (name == "parkedCar") return ObstacleKind::ParkedCar;
    return std::nullopt;
}

// The level a file's name promises: 3 for "level03.json", none for other names.
std::optional<int> levelOfFileName(const std::string& fileName) {
    // The leading zeros are left out of the captured number, but one digit must remain:
    // "level03.json" gives 3, "level10.json" gives 10 and "level00.json" gives 0.
    static const std::regex pattern("level0*([0-9]+)\\.json");
    const std::string name = std::filesystem::path(fileName).filename().string();
    std::smatch m;
    // More than three digits count as no level name, which also keeps stoi below from overflowing.
    if (!std::regex_match(name, m, pattern) || m[1].length() > 3) return std::nullopt;
    return std::stoi(m[1].str());
}

}  // namespace

const char* driverName(LevelDriver driver) {
    switch (driver) {
        case LevelDriver::Bays: return "bays";
        case LevelDriver::Sequencer: return "sequencer";
        case LevelDriver::ThreeCarChecker: return "threeCarChecker";
        case LevelDriver::FourCarChecker: return "fourCarChecker";
    }
    // Reached for a value outside the enumerators; the answer is then the default driver's name.
    return "bays";
}

std::optional<std::size_t> driverCars(LevelDriver driver) {
    switch (driver) {
        case LevelDriver::Bays: return std::nullopt;
        case LevelDriver::Sequencer:
        case LevelDriver::ThreeCarChecker: return 3;
        case LevelDriver::FourCarChecker: return 4;
    }
    return std::nullopt;
}

std::filesystem::path levelFile(int level) {
    char name[32];
    // Two digits at least: level 3 gives "level03.json" and level 10 "level10.json", both of which
    // levelOfFileName reads back.
    std::snprintf(name, sizeof name, "level%02d.json", level);
    return assetRoot() / "levels" / name;
}

std::optional<LevelLayout> loadLevelLayout(const std::filesystem::path& file, std::string& error) {
    const std::string name = "Level file '" + file.string() + "'";
    std::error_code ec;
    // The overload with an error code reports through ec instead of throwing, so a failure here
    // ends in a sentence like any other fault.
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    // A missing file may set ec too. It is let through so that the switch below can say plainly
    // that the file does not exist.
    if (ec && status.type() != std::filesystem::file_type::not_found) {
        error = name + " cannot be examined: " + ec.message() + ".";
        return std::nullopt;
    }
    // The type is settled before the file is opened, because opening a pipe can block until
    // something writes to it, and a folder may open without complaint on some platforms.
    switch (status.type()) {
        case std::filesystem::file_type::regular:
            break;
        case std::filesystem::file_type::not_found:
            error = name + " does not exist.";
            return std::nullopt;
        case std::filesystem::file_type::directory:
            error = name + " is a folder, not a file.";
            return std::nullopt;
        case std::filesystem::file_type::fifo:
            error = name + " is a pipe, not a file.";
            return std::nullopt;
        default:
            error = name + " is not a regular file (a device or a socket).";
            return std::nullopt;
    }
    // Binary mode keeps the bytes as they are on disk, so the size limit and the positions in JSON
    // faults count real bytes.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = name + " cannot be read.";
        return std::nullopt;
    }
    // At most one byte past the cap, however big the file is or grows.
    std::string text(kMaxLevelFileBytes + 1, '\0');
    // A file shorter than the buffer ends the read with the end and fail flags set, which is the
    // normal case. That is why only bad() counts as an error below and gcount() gives the real
    // length.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        error = name + " cannot be read.";
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    // Size is judged in the parser: a file over the cap arrives as 262145 bytes, one more than the
    // 262144 allowed, and is refused there. The full path goes along for the messages and the
    // level check by name.
    return parseLevelLayout(text, file.string(), error);
}

namespace {

// The steps of reading a level file, in the order the file is checked; each
// returns false once the reader holds the first fault.

// The whole text as JSON, or the fault: its size, or the line and column where
// it stops being JSON.
std::optional<json> readDocument(const std::string& text, Reader& r) {
    // Checked before parsing, so an oversized text costs no parsing work. It covers texts handed
    // straight to parseLevelLayout as well.
    if (text.size() > kMaxLevelFileBytes) {
        r.fail("the file", "is larger than the " + std::to_string(kMaxLevelFileBytes) +
                               " bytes a level file may be");
        return std::nullopt;
    }
    try {
        json doc = json::parse(text);
        // The later steps look fields up by name, which needs an object at the top; a list or a
        // bare number is valid JSON but stops here.
        if (!doc.is_object()) {
            r.fail("the file", "is not a JSON object");
            return std::nullopt;
        }
        return doc;
    } catch (const json::parse_error& e) {
        // The library counts bytes from 1, and 0 means no position, so this makes a zero-based
        // index. It is capped at the text's size because a file that breaks off early is at fault
        // past its last byte.
        const std::size_t at = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        // The search starts one before the fault, so a newline that is itself the fault still
        // belongs to the line it ends.
        const std::size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n'));
        const std::size_t column = lineStart == std::string::npos || at == 0 ? at + 1 : at - lineStart;
        // nlohmann's sentence after its own "...column N: " prefix.
        std::string why = e.what();
        if (const std::size_t colon = why.find(": "); colon != std::string::npos) why = why.substr(colon + 2);
        r.fail("the file", "is not valid JSON at line " + std::to_string(line) + ", column " +
                               std::to_string(column) + " (" + why + ")");
        return std::nullopt;
    } catch (const json::exception& e) {
        // A number too large for any reader: the parser names it, though not where it is.
        std::string why = e.what();
        // Cuts off the library's bracketed exception tag and keeps its sentence; without a bracket
        // the text stays whole.
        if (const std::size_t bracket = why.find("] "); bracket != std::string::npos) why = why.substr(bracket + 2);
        r.fail("the file", "is not valid JSON (" + why + ")");
        return std::nullopt;
    }
}

// "level", "ground" and "driver".
bool readHeader(const json& doc, const std::string& fileName, Reader& r, LevelLayout& layout, double& half) {
    double level = 0.0;
    if (!doc.contains("level")) return r.fail("level", "is missing");
    if (!r.number(doc["level"], "level", level, 1.0, 10.0)) return false;
    layout.level = static_cast<int>(level);
    // The range check above makes the cast to int fit. 2.5 becomes 2, differs from the value read
    // and is refused.
    if (level != static_cast<double>(layout.level)) return r.fail("level", "is " + shown(level) + "; it must be a whole number");
    // Catches a file copied for another level without changing its number. Names that do not
    // follow the pattern skip this check.
    if (const auto named = levelOfFileName(fileName); named && *named != layout.level)
        return r.fail("level", "is " + std::to_string(layout.level) + " but the file is named for level " +
                                   std::to_string(*named));
    // Starts from the layout's default of 40. It stays a double because a "ground" of 26.3 rounds
    // slightly lower as a float, and a position written as exactly 26.3 would then fall off the
    // lot.
    half = layout.groundHalfSize;
    if (doc.contains("ground")) {
        if (!r.number(doc["ground"], "ground", half, 10.0, 200.0)) return false;
        layout.groundHalfSize = static_cast<float>(half);
    }
    if (doc.contains("driver")) {
        // A value that is not a string ends up as no driver, so it gets the same message as an
        // unknown name. Leaving the field out keeps the bays driver.
        const auto driver = doc["driver"].is_string() ? driverNamed(doc["driver"].get<std::string>()) : std::nullopt;
        if (!driver) return r.fail("driver", "must be one of bays, sequencer, threeCarChecker, fourCarChecker");
        layout.driver = *driver;
    }
    return true;
}

bool readCars(const json& doc, Reader& r, LevelLayout& layout, double half) {
    // A missing "cars" becomes null, which is not an array, so it is reported by the check below.
    const json& cars = doc.value("cars", json());
    if (!cars.is_array() || cars.size() < 3 || cars.size() > 4) return r.fail("cars", "must list 3 or 4 cars");
    // Levels 1 and 2 take three cars, later ones four. Together with driverMismatch this ties
    // drivers to levels: sequencer and threeCarChecker fit only levels 1 and 2, fourCarChecker
    // only level 3 and up.
    const std::size_t needed = layout.level > 2 ? 4 : 3;
    if (cars.size() != needed)
        return r.fail("cars", "must list " + std::to_string(needed) + " cars for level " + std::to_string(layout.level));
    for (std::size_t i = 0; i < cars.size(); ++i) {
        CarLayout car;
        const std::string where = "cars[" + std::to_string(i) + "]";
        // Comes first because it also establishes that the entry is an object. The optional fields
        // are then tested with contains() before each lookup, since a const lookup of a missing
        // key is not allowed.
        if (!r.pose(cars[i], where, car.start, half)) return false;
        if (cars[i].contains("colour") && !r.vec3(cars[i]["colour"], where + ".colour", car.colour, 0.0, 1.0))
            return false;
        if (cars[i].contains("route") && !r.route(cars[i]["route"], where + ".route", car.route, half)) return false;
        layout.cars.push_back(car);
    }
    return true;
}

bool readBays(const json& doc, Reader& r, LevelLayout& layout, double half) {
    const json& bays = doc.value("bays", json());
    // An empty list gets through here; the driver check that follows refuses it, as there are at
    // least three cars by then.
    if (!bays.is_array() || bays.size() > 16) return r.fail("bays", "must be a list of at most 16 bays");
    for (std::size_t i = 0; i < bays.size(); ++i) {
        BayLayout bay;
        const std::string where = "bays[" + std::to_string(i) + "]";
        if (!r.pose(bays[i], where, bay.pose, half)) return false;
        if (bays[i].contains("width") && !r.number(bays[i]["width"], where + ".width", bay.width, 2.1, 4.0))
            return false;
        if (bays[i].contains("length") && !r.number(bays[i]["length"], where + ".length", bay.length, 4.4, 8.0))
            return false;
        if (bays[i].contains("entry")) {
            const json& e = bays[i]["entry"];
            // Anything but the two exact words is refused. Without an entry the bay keeps its
            // default, driving in forward.
            if (!e.is_string() || (e != "forward" && e != "reverse"))
                return r.fail(where + ".entry", "must be \"forward\" or \"reverse\"");
            bay.reverseIn = e == "reverse";
        }
        layout.bays.push_back(bay);
    }
    return true;
}

bool readObstacles(const json& doc, Reader& r, LevelLayout& layout, double half) {
    // Unlike cars and bays, obstacles may be left out: the default is an empty list rather than
    // null.
    const json& obstacles = doc.value("obstacles", json::array());
    if (!obstacles.is_array() || obstacles.size() > kMaxLevelObstacles)
        return r.fail("obstacles", "must be a list of at most " + std::to_string(kMaxLevelObstacles) + " obstacles");
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        ObstacleLayout o;
        const std::string where = "obstacles[" + std::to_string(i) + "]";
        const json& j = obstacles[i];
        // A kind that is absent, not text, or in an entry that is no object gets this one message.
        // It also makes the lookups below valid.
        if (!j.is_object() || !j.contains("kind") || !j["kind"].is_string()) return r.fail(where + ".kind", "is missing");
        const auto kind = kindNamed(j["kind"].get<std::string>());
        if (!kind) return r.fail(where + ".kind", "must be one of wall, kerb, cone, barrier, parkedCar");
        o.kind = *kind;
        if (!r.pose(j, where, o.pose, half)) return false;
        // Read for every kind, cones and parked cars included. The lower bound of 0.05 keeps each
        // side above zero.
        if (j.contains("size") && !r.vec3(j["size"], where + ".size", o.size, 0.05, 200.0)) return false;
        if (j.contains("colour") && !r.vec3(j["colour"], where + ".colour", o.colour, 0.0, 1.0)) return false;
        layout.obstacles.push_back(o);
    }
    return true;
}

bool readTraffic(const json& doc, Reader& r, LevelLayout& layout, double half) {
    const json& traffic = doc.value("traffic", json::array());
    if (!traffic.is_array() || traffic.size() > 8) return r.fail("traffic", "must be a list of at most 8 vehicles");
    for (std::size_t i = 0; i < traffic.size(); ++i) {
        TrafficLayout t;
        const std::string where = "traffic[" + std::to_string(i) + "]";
        const json& j = traffic[i];
        // Needed before value() below, which throws on anything but an object; no step after
        // readDocument catches the library's exceptions.
        if (!j.is_object()) return r.fail(where, "must be an object");
        const json& route = j.value("route", json());
        // A closed route needs two points at least to have any length to travel between.
        if (!route.is_array() || route.size() < 2 || route.size() > 16)
            return r.fail(where + ".route", "must list 2 to 16 way-points");
        for (std::size_t k = 0; k < route.size(); ++k) {
            const std::string at = where + ".route[" + std::to_string(k) + "]";
            if (!route[k].is_array() || route[k].size() != 2) return r.fail(at, "must be [x, z]");
            // The height stays 0; the file's pair fills x and z.
            Vec3 p{0.f};
            if (!r.onLot(route[k][0], at + "[0]", p.x, half) || !r.onLot(route[k][1], at + "[1]", p.z, half))
                return false;
            t.route.push_back(p);
        }
        if (j.contains("speed") && !r.number(j["speed"], where + ".speed", t.speed, 0.5, 15.0)) return false;
        // A closed route has as many segments as points, so the upper bound is the point count.
        // With 4 points, start runs from 0 to 4, and 2.5 means halfway along the third segment.
        if (j.contains("start") &&
            !r.number(j["start"], where + ".start", t.start, 0.0, static_cast<double>(route.size())))
            return false;
        if (j.contains("kind")) {
            if (!j["kind"].is_string() || (j["kind"] != "car" && j["kind"] != "cart"))
                return r.fail(where + ".kind", "must be \"car\" or \"cart\"");
            t.cart = j["kind"] == "cart";
        }
        if (j.contains("colour") && !r.vec3(j["colour"], where + ".colour", t.colour, 0.0, 1.0)) return false;
        layout.traffic.push_back(t);
    }
    return true;
}

}  // namespace

std::optional<LevelLayout> parseLevelLayout(const std::string& text, const std::string& fileName, std::string& error) {
    Reader r{fileName, {}};
    LevelLayout layout;
    layout.fileName = fileName;
    double half = 0.0;  // the lot's half-size as the file gives it
    // Stays alive for the whole parse, as the readers take their values out of it by reference.
    const std::optional<json> doc = readDocument(text, r);
    // Each step runs only if the one before succeeded, so readHeader's half and level are set by
    // the time the others use them.
    const bool read = doc && readHeader(*doc, fileName, r, layout, half) && readCars(*doc, r, layout, half) &&
                      readBays(*doc, r, layout, half);
    if (read) {
        // Stored directly rather than through fail(), because driverMismatch already puts the
        // file's name in front of its sentence.
        if (std::string mismatch = driverMismatch(layout, fileName); !mismatch.empty()) r.error = std::move(mismatch);
    }
    // The result is dropped on purpose: a reader that returns false has left its sentence in
    // r.error, which decides below.
    if (read && r.error.empty()) readObstacles(*doc, r, layout, half) && readTraffic(*doc, r, layout, half);
    if (!r.error.empty()) {
        // Written only on a fault, so after a success the caller's string still holds whatever it
        // held before.
        error = r.error;
        return std::nullopt;
    }
    return layout;
}

// Uses nothing but the layout and the name, so it can be asked again without the JSON. Cars are
// compared before bays, so a layout wrong in both reports the cars.
std::string driverMismatch(const LevelLayout& layout, const std::string& fileName) {
    const std::string file = "Level file '" + fileName + "': ";
    const std::string name = driverName(layout.driver);
    const std::size_t cars = layout.cars.size(), bays = layout.bays.size();
    // Drivers with a fixed count need exactly that many cars and bays. A sequencer with 4 cars
    // fails on the cars, and one with 3 cars and 4 bays fails on the bays.
    if (const auto wanted = driverCars(layout.driver)) {
        if (cars != *wanted)
            return file + "cars lists " + std::to_string(cars) + " cars, but the " + name + " driver parks " +
                   std::to_string(*wanted) + ".";
        if (bays != *wanted) {
            const char* what = layout.driver == LevelDriver::Sequencer ? "one bay" : "one marker pair";
            return file + "bays lists " + std::to_string(bays) + " bays, but the " + name + " driver needs " +
                   std::to_string(*wanted) + ": " + what + " for each car.";
        }
    } else if (bays < cars) {
        // For the bays driver spare bays are fine: 3 cars with 5 bays pass, 3 cars with 2 bays do
        // not.
        return file + "bays must list at least one bay for every car.";
    }
    return {};
}

}  // namespace quendrel::content
