// Level 1 drawn through the whole program under SDL's offscreen driver, from an
// edited copy of its level file: the bay shows its tolerance, the parking bar
// fills on screen, the hint says what is off, the guide lines bend with the
// steering and a sensor arc turns red beside a cone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "app/Program.hpp"
#include "engine/platform/AssetDirectory.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/input/Input.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/assists/GuideLines.hpp"
#include "game/vehicle/CameraAim.hpp"
#include "game/vehicle/CameraController.hpp"
#include "render/Renderer.hpp"
#include "render/SceneDrawList.hpp"
#include "render/DocsPicture.hpp"
#include "render/ProgramOnLevel.hpp"
#include "support/TempDir.hpp"

namespace quendrel {
namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

using LevelEdit = std::function<void(nlohmann::json&)>;

// Car 0 standing in bay 0 (which faces +z), `along` the bay from its centre.
LevelEdit carInBay(float along) {
    return [along](nlohmann::json& level) {
        const auto bay = level["bays"][0]["position"];
        level["cars"][0]["position"] = {bay[0].get<float>(), bay[1].get<float>() + along};
        level["cars"][0]["heading"] = 0;
    };
}

// Level 1, played by bay detectors, its file edited first.
class BayShot {
public:
    explicit BayShot(float along) : BayShot(carInBay(along)) {}
    explicit BayShot(const LevelEdit& edit) : saved_(assetRoot()) {
        std::filesystem::copy(saved_, assets_.path(), std::filesystem::copy_options::recursive);
        const auto file = assets_.path() / "levels" / "level01.json";
        nlohmann::json level = nlohmann::json::parse(std::ifstream(file));
        level["driver"] = "bays";  // the bays count a car by their detectors, as these shots show
        for (auto& car : level["cars"]) car.erase("route");
        edit(level);
        const auto bay = level["bays"][0]["position"];
        bayCentre_ = {bay[0].get<float>(), 0.f, bay[1].get<float>()};
        std::ofstream(file) << level.dump(2);
        setAssetRoot(assets_.path());
        app::AppOptions options;
        options.level = 1;
        program_ = startOnLevel(options, data_.path());
        started_ = program_ != nullptr;
    }
    ~BayShot() { setAssetRoot(saved_); }

    bool started() const { return started_; }
    Runtime& runtime() { return program_->runtime(); }
    Vec3 bayCentre() const { return bayCentre_; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) program_->frame();
    }
    void shot(const std::string& name) {
        program_->frame();
        pixels_ = program_->lastCapture();
        path_ = std::filesystem::path(QUENDREL_BINARY_DIR) / ("render_" + name + ".png");
        render::writePng(path_, program_->width(), program_->height(), pixels_);
        static const std::map<std::string, std::string> kInDocs = {{"parking_bar", "parking-bar"},
                                                                    {"parking_hint_forward", "parking-hint"},
                                                                    {"guide_lines_right", "guide-lines"},
                                                                    {"sensor_arcs", "parking-sensors"}};
        if (auto it = kInDocs.find(name); it != kInDocs.end())
            render::keepForDocs(it->second, program_->width(), program_->height(), pixels_);
    }
    const std::filesystem::path& path() const { return path_; }
    // Looks straight down on a spot from `height` above, north up.
    void lookDownOn(Vec3 spot, float height) {
        SceneObject* rig = runtime().findWithTag("MainCamera");
        ASSERT_NE(rig, nullptr);
        if (auto* follow = rig->get<CameraController>()) follow->setEnabled(false);
        if (auto* aim = rig->get<CameraAim>()) aim->setEnabled(false);
        rig->setPosition(spot + Vec3{0.f, height, -0.01f});
        rig->setRotation(eulerDegrees({89.9f, 0.f, 0.f}));
    }
    // Looks at a spot from behind and above (north ahead), at `pitch` degrees down.
    void lookAt(Vec3 spot, float distance, float pitch) {
        lookDownOn(spot, distance);
        const float p = glm::radians(pitch);
        runtime().findWithTag("MainCamera")->setPosition(spot + Vec3{0.f, std::sin(p), -std::cos(p)} * distance);
        runtime().findWithTag("MainCamera")->setRotation(eulerDegrees({pitch, 0.f, 0.f}));
    }
    Rgb pixelAt(Vec3 world) { return pixel(onScreen(world)); }
    // A HUD point in screen heights from the top centre (x right, y down).
    Rgb fromTop(glm::vec2 heights) const {
        const float h = static_cast<float>(program_->height());
        return pixel({static_cast<int>(program_->width() * 0.5f + heights.x * h), static_cast<int>(heights.y * h)});
    }
    Rgb pixel(glm::ivec2 p) const {
        const int x = std::clamp(p.x, 0, program_->width() - 1);
        const int y = std::clamp(p.y, 0, program_->height() - 1);
        const std::size_t i = (static_cast<std::size_t>(y) * program_->width() + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    int height() const { return program_->height(); }

private:
    glm::ivec2 onScreen(Vec3 world) {
        render::SceneCollector collector;
        render::SceneDrawList list;
        collector.collect(runtime(), {program_->width(), program_->height()}, list);
        const glm::vec4 clip = list.projection * list.view * glm::vec4(world, 1.f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * program_->width()),
                static_cast<int>((0.5f - ndc.y * 0.5f) * program_->height())};
    }

    std::filesystem::path saved_;
    TempDir assets_, data_;
    Vec3 bayCentre_{0.f};
    std::unique_ptr<app::Program> program_;
    std::vector<std::uint8_t> pixels_;
    std::filesystem::path path_;
    bool started_ = false;
};

bool amber(Rgb p) { return p.r > 150 && p.g > 80 && p.g < p.r - 30 && p.b < 90; }
bool green(Rgb p) { return p.g > p.r + 40 && p.g > p.b + 30; }
bool red(Rgb p) { return p.r > 170 && p.g < 90 && p.b < 90; }
bool guideYellow(Rgb p) { return p.r > 190 && p.g > 150 && p.b < 120; }
bool asphalt(Rgb p) { return std::abs(p.r - p.b) < 30 && std::abs(p.r - p.g) < 30 && p.r < 120; }

std::string shownText(Runtime& rt, const char* name) {
    SceneObject* o = rt.findByName(name);
    const Text* t = o ? o->get<Text>() : nullptr;
    return t ? t->text : std::string();
}

// The free bay 1, seen from above: green inside, an amber bumper zone inside
// each end line (where the bumpers of a lined-up car rest), asphalt beside it.
TEST(ParkingAidsScreenshotTest, AFreeBayShowsWhereTheBumpersMustRest) {
    BayShot game(-20.f);  // car 0 well away from bay 0... and from bay 1
    ASSERT_TRUE(game.started());
    const Vec3 bay1 = game.bayCentre() + Vec3{6.f, 0.f, 0.f};
    game.lookDownOn(bay1, 12.f);
    game.shot("parking_free_bay");
    for (float end : {-1.f, 1.f}) {
        const Rgb zone = game.pixelAt(bay1 + Vec3{0.f, 0.f, end * 2.05f});
        EXPECT_TRUE(amber(zone)) << "bumper zone at " << end << ": " << zone.r << ", " << zone.g << ", " << zone.b;
    }
    const Rgb middle = game.pixelAt(bay1);
    EXPECT_TRUE(green(middle)) << middle.r << ", " << middle.g << ", " << middle.b;
    const Rgb beside = game.pixelAt(bay1 + Vec3{2.2f, 0.f, 0.f});
    EXPECT_TRUE(asphalt(beside)) << beside.r << ", " << beside.g << ", " << beside.b;
}

// Car 0 half a metre past the centre of bay 0, within the lines: the bar fills
// at the top of the screen, from the left, and the hint says to hold still.
TEST(ParkingAidsScreenshotTest, TheBarFillsOnScreenWhileTheCarStandsLinedUp) {
    BayShot game(0.5f);
    ASSERT_TRUE(game.started());
    game.frames(40);
    game.shot("parking_bar");
    const Rgb filled = game.fromTop({-0.27f, 0.2f});
    EXPECT_TRUE(green(filled)) << filled.r << ", " << filled.g << ", " << filled.b;
    const Rgb empty = game.fromTop({0.27f, 0.2f});
    EXPECT_FALSE(green(empty)) << "the bar is not full yet";
    EXPECT_EQ(shownText(game.runtime(), "ParkingHintText"), "Hold still");
}

// Car 0 a metre and a half short of bay 0's centre: no bar, and the hint on
// its dark backing, in amber letters, says to drive forward.
TEST(ParkingAidsScreenshotTest, AShortCarIsToldToDriveForward) {
    BayShot game(-1.5f);
    ASSERT_TRUE(game.started());
    game.frames(10);
    game.shot("parking_hint_forward");
    EXPECT_EQ(shownText(game.runtime(), "ParkingHintText"), "Drive forward a little");
    EXPECT_EQ(game.runtime().findByName("ParkingBarFrame"), nullptr) << "no bar while the car is not lined up";
    int letters = 0, backing = 0;
    for (float x = -0.3f; x <= 0.3f; x += 0.002f) {
        const Rgb p = game.fromTop({x, 0.345f});
        letters += amber(p);
        backing += p.r < 52 && p.g < 52 && p.b < 60;  // well under the asphalt's ~75
    }
    EXPECT_GT(letters, 15) << "the hint's letters are drawn";
    EXPECT_GT(backing, 60) << "on its backing";
}

// The car in play (the camera's "Player" point rides on it, leading it in the
// back view), and where a point stands from it: x to its right, y ahead.
SceneObject& carInPlay(Runtime& rt) {
    SceneObject* point = rt.findWithTag("Player");
    EXPECT_NE(point, nullptr);
    EXPECT_NE(point->parent(), nullptr);
    return *point->parent();
}
glm::vec2 fromCar(const SceneObject& car, Vec3 p) {
    const Vec3 d = p - car.position();
    return {glm::dot(d, car.right()), glm::dot(d, car.forward())};
}

// Car 0 at its start in level 1 (guide lines on by default there), the wheel
// turned one way, then the other: both lines are drawn ahead of the car and
// bend towards the turn; where they would lie turned the other way is asphalt.
TEST(ParkingAidsScreenshotTest, TheGuideLinesBendWithTheSteering) {
    BayShot game([](nlohmann::json&) {});
    ASSERT_TRUE(game.started());
    struct Turn {
        Key key;
        float side;  // +1 right
        const char* name;
    } turns[] = {{Key::RightArrow, 1.f, "guide_lines_right"}, {Key::LeftArrow, -1.f, "guide_lines_left"}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.name);
        Input& input = Input::of(game.runtime());
        input.keyDown(turn.key);
        game.frames(40);
        SceneObject& car = carInPlay(game.runtime());
        game.lookAt(car.position() + car.forward() * 3.f, 11.f, 60.f);
        game.shot(turn.name);
        input.keyUp(turn.key);
        for (const char* line : {"LeftGuide", "RightGuide"}) {
            SceneObject* nearPiece = game.runtime().findByName(std::string(line) + "1");
            SceneObject* farPiece = game.runtime().findByName(std::string(line) + "12");
            ASSERT_NE(nearPiece, nullptr) << line;
            ASSERT_NE(farPiece, nullptr) << line;
            const glm::vec2 a = fromCar(car, nearPiece->position()), b = fromCar(car, farPiece->position());
            EXPECT_GT(std::min(a.y, b.y), 1.f) << line << ": the line runs ahead of the car";
            EXPECT_GT((b.x - a.x) * turn.side, 0.5f) << line << ": the line bends towards the turn";
            const Rgb drawn = game.pixelAt(farPiece->position());
            EXPECT_TRUE(guideYellow(drawn)) << line << ": " << drawn.r << ", " << drawn.g << ", " << drawn.b;
            const Vec3 mirrored = car.position() + car.right() * (2.f * a.x - b.x) + car.forward() * b.y;
            const Rgb other = game.pixelAt({mirrored.x, farPiece->position().y, mirrored.z});
            EXPECT_FALSE(guideYellow(other)) << line << ": nothing drawn on the other side";
        }
    }
}

// A short wall 0.4 m before the front bumper's left corner and a long one a metre
// behind the car: the front arc is red on the left and absent in the middle,
// the rear arc green; all painted on the ground round the bumpers.
TEST(ParkingAidsScreenshotTest, ASensorArcShowsEachGapInItsColour) {
    constexpr float kBumper = 2.1f;
    BayShot game([](nlohmann::json& level) {
        const auto start = level["cars"][0]["position"];
        const float x = start[0].get<float>(), z = start[1].get<float>();  // heading 0: facing +z
        level["obstacles"].push_back({{"kind", "wall"},
                                      {"position", {x - 0.9f, z + kBumper + 0.4f + 0.2f}},
                                      {"size", {1, 1.2, 0.4}},
                                      {"colour", {0.7, 0.68, 0.62}}});
        level["obstacles"].push_back({{"kind", "wall"},
                                      {"position", {x, z - kBumper - 1.f - 0.2f}},
                                      {"size", {4, 1.2, 0.4}},
                                      {"colour", {0.7, 0.68, 0.62}}});
    });
    ASSERT_TRUE(game.started());
    game.frames(30);
    SceneObject& car = carInPlay(game.runtime());
    game.lookDownOn(car.position(), 9.f);
    game.shot("sensor_arcs");
    // On the arc: its middle bulges 0.48 past the bumper, its corners 0.18.
    const auto onArc = [&](float across, float end) {
        const float u = across / 0.9f;
        const float out = kBumper + 0.18f + 0.3f * (1.f - u * u);
        Vec3 p = car.position() + car.right() * across + car.forward() * (end * out);
        p.y = 0.05f;
        return game.pixelAt(p);
    };
    const Rgb frontLeft = onArc(-0.6f, 1.f), frontMiddle = onArc(0.f, 1.f), rearMiddle = onArc(0.f, -1.f);
    EXPECT_TRUE(red(frontLeft)) << frontLeft.r << ", " << frontLeft.g << ", " << frontLeft.b;
    EXPECT_TRUE(asphalt(frontMiddle)) << "nothing ahead of the middle: " << frontMiddle.r << ", " << frontMiddle.g
                                      << ", " << frontMiddle.b;
    EXPECT_TRUE(green(rearMiddle)) << rearMiddle.r << ", " << rearMiddle.g << ", " << rearMiddle.b;
}

}  // namespace
}  // namespace quendrel
