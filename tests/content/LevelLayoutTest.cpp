// Level files: what a good one gives, and the sentence a bad one is refused with.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/LevelLayout.hpp"
#include "content/LevelNotice.hpp"
#include "engine/ui/Text.hpp"
#include "engine/platform/Log.hpp"
#include "support/GameWorld.hpp"
#include "support/TempDir.hpp"

using namespace quendrel;
using namespace quendrel::content;

namespace {

// Several later tests edit this text, so its shape matters to them: obstacles[0] must have a size,
// obstacles[1] is the cone that gets copied, and the first character is the opening brace after
// which blanks are inserted.
const char* kGood = R"({
  "level": 1, "driver": "bays",
  "cars": [{"position": [-2, -14], "heading": 0, "colour": [1, 0, 0]},
           {"position": [4, -14]}, {"position": [10, -14], "heading": -90}],
  "bays": [{"position": [-6, 8]}, {"position": [0, 8]}, {"position": [6, 8], "heading": 180}],
  "obstacles": [{"kind": "wall", "position": [0, 13], "size": [34, 1.2, 0.4]}, {"kind": "cone", "position": [1, 2]}]
})";

// The second and third cars, two of the bays and the cone leave out fields such as colour, heading
// or size, so this also shows that those may be missing.
TEST(LevelLayoutTest, AGoodFileGivesItsCarsBaysAndObstacles) {
    std::string error;
    auto layout = parseLevelLayout(kGood, "level01.json", error);
    ASSERT_TRUE(layout) << error;
    EXPECT_EQ(layout->level, 1);
    ASSERT_EQ(layout->cars.size(), 3u);
    EXPECT_FLOAT_EQ(layout->cars[2].start.heading, -90.f);
    EXPECT_EQ(layout->cars[0].colour, Vec3(1, 0, 0));
    ASSERT_EQ(layout->bays.size(), 3u);
    EXPECT_FLOAT_EQ(layout->bays[2].pose.heading, 180.f);
    ASSERT_EQ(layout->obstacles.size(), 2u);
    EXPECT_EQ(layout->obstacles[1].kind, ObstacleKind::Cone);
}

TEST(LevelLayoutTest, TheShippedLevelsLoad) {
    // These files come from the current asset root, not from a copy, so a shipped level that
    // breaks a rule of the parser fails here with its reason.
    for (int level = 1; level <= 10; ++level) {
        std::string error;
        EXPECT_TRUE(loadLevelLayout(levelFile(level), error)) << error;
    }
}

// Each case is meant to break one rule and keep the others, and the whole sentence is compared. A
// new rule in the parser can therefore change which fault is named first.
TEST(LevelLayoutTest, ABadFileIsRefusedWithTheFieldAtFault) {
    // These are pieces of an object without the outer braces, and each case adds the rest. All
    // positions lie within the usual lot of -40 to 40, so only the changed field is at fault.
    const std::string cars3 = R"("cars": [{"position": [0, 0]}, {"position": [3, 0]}, {"position": [6, 0]}])";
    const std::string bays3 = R"("bays": [{"position": [0, 9]}, {"position": [3, 9]}, {"position": [6, 9]}])";
    // In "{ not json" the parser takes the n at column 3 for the start of null and fails on the o
    // at column 4. The three cars suit levels 1 and 2, while level 3 is refused because it needs
    // four.
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"{ not json", "Level file 'bad.json': the file is not valid JSON at line 1, column 4 (syntax error while "
                       "parsing object key - invalid literal; last read: '{ no'; expected string literal)."},
        {"[1, 2]", "Level file 'bad.json': the file is not a JSON object."},
        {"{" + cars3 + "," + bays3 + "}", "Level file 'bad.json': level is missing."},
        {R"({"level": 12, )" + cars3 + "," + bays3 + "}",
         "Level file 'bad.json': level is 12; it must lie between 1 and 10."},
        {R"({"level": 2.5, )" + cars3 + "," + bays3 + "}", "Level file 'bad.json': level is 2.5; it must be a whole number."},
        {R"({"level": 3, )" + cars3 + "," + bays3 + "}", "Level file 'bad.json': cars must list 4 cars for level 3."},
        {R"({"level": 1, "cars": [], )" + bays3 + "}", "Level file 'bad.json': cars must list 3 or 4 cars."},
        {R"({"level": 1, "cars": [{"position": [0, 0]}, {"position": [3]}, {"position": [6, 0]}], )" + bays3 + "}",
         "Level file 'bad.json': cars[1].position must be [x, z]."},
        {R"({"level": 1, )" + cars3 + R"(, "bays": [{"position": [0, 9]}]})",
         "Level file 'bad.json': bays must list at least one bay for every car."},
        {R"({"level": 1, )" + cars3 + "," + bays3 + R"(, "obstacles": [{"kind": "tree", "position": [0, 0]}]})",
         "Level file 'bad.json': obstacles[0].kind must be one of wall, kerb, cone, barrier, parkedCar."},
        {R"({"level": 1, )" + cars3 + "," + bays3 + R"(, "obstacles": [{"kind": "wall", "position": [0, 900]}]})",
         "Level file 'bad.json': obstacles[0].position[1] is 900, off the lot, which reaches from -40 to 40 (ground 40)."},
        {R"({"level": 1, "ground": 20, "cars": [{"position": [0, 0]}, {"position": [30, 0]}, {"position": [6, 0]}], )" +
             bays3 + "}",
         "Level file 'bad.json': cars[1].position[0] is 30, off the lot, which reaches from -20 to 20 (ground 20)."},
        {R"({"level": 1, )" + cars3 + R"(, "bays": [{"position": [0, 9]}, {"position": [3, -41]}, {"position": [6, 9]}]})",
         "Level file 'bad.json': bays[1].position[1] is -41, off the lot, which reaches from -40 to 40 (ground 40)."},
        {R"({"level": 1, "driver": "valet", )" + cars3 + "," + bays3 + "}",
         "Level file 'bad.json': driver must be one of bays, sequencer, threeCarChecker, fourCarChecker."},
        // Data that does not fit the driver it names.
        {R"({"level": 1, "driver": "fourCarChecker", )" + cars3 + "," + bays3 + "}",
         "Level file 'bad.json': cars lists 3 cars, but the fourCarChecker driver parks 4."},
        {R"({"level": 1, "driver": "threeCarChecker", )" + cars3 + R"(, "bays": [{"position": [0, 9]},
            {"position": [3, 9]}, {"position": [6, 9]}, {"position": [9, 9]}]})",
         "Level file 'bad.json': bays lists 4 bays, but the threeCarChecker driver needs 3: one marker pair for each car."},
        {R"({"level": 2, "driver": "sequencer", )" + cars3 + R"(, "bays": [{"position": [0, 9]}, {"position": [3, 9]}]})",
         "Level file 'bad.json': bays lists 2 bays, but the sequencer driver needs 3: one bay for each car."},
        {R"({"level": 1, )" + cars3 + R"(, "bays": [{"position": [0, 9], "width": 1.5}, {"position": [3, 9]},
            {"position": [6, 9]}]})",
         "Level file 'bad.json': bays[0].width is 1.5; it must lie between 2.1 and 4."},
        {R"({"level": 1, )" + cars3 + R"(, "bays": [{"position": [0, 9]}, {"position": [3, 9], "entry": "sideways"},
            {"position": [6, 9]}]})",
         "Level file 'bad.json': bays[1].entry must be \"forward\" or \"reverse\"."},
        {R"({"level": 1, "cars": [{"position": [0, 0], "route": [{"position": [1, 2], "reverse": 1}]},
            {"position": [3, 0]}, {"position": [6, 0]}], )" + bays3 + "}",
         "Level file 'bad.json': cars[0].route[0].reverse must be true or false."},
        {R"({"level": 1, )" + cars3 + "," + bays3 + R"(, "traffic": [{"route": [[0, 0]]}]})",
         "Level file 'bad.json': traffic[0].route must list 2 to 16 way-points."},
        {R"({"level": 1, )" + cars3 + "," + bays3 + R"(, "traffic": [{"route": [[0, 0], [5, 0]], "speed": 40}]})",
         "Level file 'bad.json': traffic[0].speed is 40; it must lie between 0.5 and 15."},
    };
    for (const Case& c : cases) {
        // A fresh string for each case keeps an earlier sentence from passing for this one.
        std::string error;
        EXPECT_FALSE(parseLevelLayout(c.text, "bad.json", error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(LevelLayoutTest, TheLevelNumberMustBeTheOneTheFileIsNamedFor) {
    // Level 7 gets four cars and four bays so that the number in the file name is the only thing
    // that can be wrong.
    const std::string text = R"({"level": 7, "cars": [{"position": [0, 0]}, {"position": [3, 0]}, {"position": [6, 0]},
        {"position": [9, 0]}], "bays": [{"position": [0, 9]}, {"position": [3, 9]}, {"position": [6, 9]},
        {"position": [9, 9]}]})";
    std::string error;
    // Only the last part of the path counts, and no such file has to exist: the parser gets the
    // text and uses the path for the number and the message.
    EXPECT_FALSE(parseLevelLayout(text, "/games/quendrel/assets/levels/level03.json", error));
    EXPECT_EQ(error, "Level file '/games/quendrel/assets/levels/level03.json': level is 7 but the file is named for level 3.");
    // Cleared so that a failure below prints its own reason and not the sentence from above.
    error.clear();
    EXPECT_TRUE(parseLevelLayout(text, "level07.json", error)) << error;
    EXPECT_TRUE(parseLevelLayout(text, "my-test-layout.json", error)) << error;  // a name without a number
}

TEST(LevelLayoutTest, ALevelThatFailsToLoadSaysWhyOnScreenAndInTheLog) {
    GameWorld world;
    world.store().setInt("LevelNumber", 1);
    world.store().setInt("Tutorial", 1);
    // Scene 1 is registered with a loader that refuses level 1 in a fixed sentence, so the test
    // needs no broken file on disk. It returns nothing for other levels too, but leaves their
    // error untouched.
    world.runtime->scenes().add(1, "gameplay", [](SceneBuild& build) {
        buildGameplayScene(build, [](int level, std::string& error) -> std::optional<LevelLayout> {
            if (level == 1) error = "Level file 'level01.json': cars must list 3 or 4 cars.";
            return std::nullopt;
        });
    });
    // Cleared right before the load, so the line looked for below can only come from it.
    Log::clearHistory();
    world.runtime->loadScene(1);
    world.frames(30);
    EXPECT_TRUE(
        Log::contains("Scene 'gameplay' is misconfigured: Level file 'level01.json': cars must list 3 or 4 cars."));
    // The level's group must exist and be active even though no layout was loaded, because the
    // notice panel hangs below it.
    SceneObject* group = GameplayScript::Instance(*world.runtime)->layoutGroup(1);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->activeSelf());
    EXPECT_EQ(world.hub().activeCarController.get(), nullptr);
    // Not an empty lot: the player reads what is wrong, on a panel with a way out.
    EXPECT_EQ(shownLevelNotice(*world.runtime),
              "Level 1 could not be loaded: Level file 'level01.json': cars must list 3 or 4 cars.");
    // Each text on an object whose name begins with LevelNotice is added with a blank after it. A
    // sentence broken at its spaces over several texts is joined again this way, and the button's
    // "Main Menu" ends with a blank as well, hence the one at the end of the expected string.
    std::string onScreen;
    for (const Text* t : world.runtime->findComponents<Text>())
        if (t->object().name().rfind("LevelNotice", 0) == 0) onScreen += t->text + " ";
    EXPECT_EQ(onScreen, "Level 1 could not be loaded: Level file 'level01.json': cars must list 3 or 4 cars. Main Menu ");
    const SceneObject* menu = group->findChild("LevelNotice")->findChild("LevelNoticeMenuButton");
    ASSERT_NE(menu, nullptr);
    // activeInHierarchy also takes the parents into account, so a button that is on inside a
    // hidden panel would fail.
    EXPECT_TRUE(menu->activeInHierarchy());
    // A level that is fine shows no notice.
    world.loadLevel(2);
    world.frames(2);
    EXPECT_EQ(shownLevelNotice(*world.runtime), std::nullopt);
}

TEST(LevelLayoutTest, ALotWiderThanUsualHasGroundUnderEveryCar) {
    GameWorld world;
    // The callback changes the layout that the level is built from. The car stands at x 60 and z
    // 60, beyond the usual reach of 40 but within the 70 set here, so ground of the usual size
    // would leave it over nothing.
    world.loadLevel(1, [](LevelLayout& layout) {
        layout.groundHalfSize = 70.f;
        layout.cars[0].start = {60.f, 60.f, 0.f};
    });
    // The frames give the car time to settle, or to fall if there is no ground, before its height
    // is read.
    world.frames(120);
    SceneObject* car = world.hub().activeCarController.get();
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR(car->position().x, 60.f, 1.f);
    EXPECT_GT(car->position().y, 0.f) << "the car fell off the lot";
}

TEST(LevelLayoutTest, LongReasonsBreakIntoLinesAtSpaces) {
    // At width 9, "one two" fits with 7 characters, but "one two three" needs 13 and "three four"
    // needs 10, so both break. The 31-character path is longer than any line and is cut into
    // pieces of 10, 10, 10 and 1, and the last piece shares its line with "here". An empty text
    // gives no lines, not one empty line.
    struct Case {
        std::string text;
        std::size_t width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 10, {}},
        {"short", 10, {"short"}},
        {"one two three four", 9, {"one two", "three", "four"}},
        {"a /very/long/path/to/level03.json here", 10, {"a", "/very/long", "/path/to/l", "evel03.jso", "n here"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapWords(c.text, c.width), c.lines) << c.text;
}

}  // namespace

// Level 1 starts gently: nothing but the lot's far wall stands in the way of its
// first car driving straight on, and its bay lies ahead of it.
namespace {

// The check works in the car's own frame, where every position becomes a distance to the side and
// a distance ahead. Obstacles and the bay can then be tested in the same way whatever the car's
// heading is.
TEST(LevelLayoutTest, LevelOnesFirstCarIsAimedAtNoObstacle) {
    std::string error;
    const auto layout = loadLevelLayout(levelFile(1), error);
    ASSERT_TRUE(layout) << error;
    const GroundPose start = layout->cars[0].start;
    const float h = glm::radians(start.heading);
    // The vectors hold x and z. Heading 0 gives forward (0, 1), along z, and right (1, 0); heading
    // 90 gives forward (1, 0) and right (0, -1).
    const glm::vec2 forward{std::sin(h), std::cos(h)}, right{std::cos(h), -std::sin(h)};
    // The result's x is the distance to the right and its y the distance ahead. From a start at
    // (-2, -14) with heading 0, the point (0, 8) becomes (2, 22).
    const auto inFrame = [&](float x, float z) {
        const glm::vec2 d{x - start.x, z - start.z};
        return glm::vec2{glm::dot(d, right), glm::dot(d, forward)};
    };
    for (std::size_t i = 0; i < layout->obstacles.size(); ++i) {
        const ObstacleLayout& o = layout->obstacles[i];
        // Walls are left out because the far wall of the lot is allowed to stand ahead.
        if (o.kind == ObstacleKind::Wall) continue;
        // This is how far the obstacle extends from its centre to the side: fixed for cones and
        // parked cars, half the x size for the other kinds.
        const float reach = o.kind == ObstacleKind::Cone ? 0.25f : o.kind == ObstacleKind::ParkedCar ? 2.1f
                                                                                                     : o.size.x * 0.5f;
        const glm::vec2 at = inFrame(o.pose.x, o.pose.z);
        // An obstacle is in the way only if it lies ahead and its centre is too near the car's
        // line. The limit is 1.45 for a cone (0.9 + 0.25 + 0.3) and 3.3 for a parked car; whatever
        // lies behind the start is ignored.
        EXPECT_FALSE(at.y > 0.f && std::fabs(at.x) < 0.9f + reach + 0.3f) << "obstacles[" << i << "] is in the way";
    }
    const glm::vec2 bay = inFrame(layout->bays[0].pose.x, layout->bays[0].pose.z);
    // The bay must lie more than 10 ahead and less than 3 to either side, so driving straight on
    // leads close to it.
    EXPECT_GT(bay.y, 10.f) << "its bay lies ahead";
    EXPECT_LT(std::fabs(bay.x), 3.f);
}

}  // namespace

namespace {

// A level-1 lot with one field set from the table; `path` names where it goes.
std::string levelWith(const std::string& path, const std::string& value) {
    nlohmann::json level = nlohmann::json::parse(kGood);
    // A JSON pointer such as "/bays/0/length" names the place. The last key may be missing, as
    // length is in kGood, and is then added; an existing value is replaced. The value is parsed as
    // JSON and written out again with the digits needed to read back the same number, so 4.3999999
    // stays as it is.
    level[nlohmann::json::json_pointer(path)] = nlohmann::json::parse(value);
    return level.dump();
}

// The bounds docs/levels.md gives hold as written: a value exactly at a bound
// is inside it, the nearest value outside is refused, and the sentence never
// shows the refused value as the bound itself.
TEST(LevelLayoutTest, AValueAtABoundIsInsideItAndOneJustPastIsNot) {
    // error holds only the end of the sentence; the part with the file name is put before it when
    // comparing.
    struct Case {
        const char* path;
        const char* value;
        const char* error;  // empty: accepted
    };
    // Some of these values tell double from float: 4.3999999 and 4.4 round to the same float, as
    // do 2.0999999 and 2.1, so a check made after narrowing would accept what must be refused.
    // Printing with six digits would show 8.000001 as 8, the bound itself.
    const Case cases[] = {
        {"/bays/0/length", "4.4", ""},
        {"/bays/0/length", "8", ""},
        {"/bays/0/length", "4.3999999", "bays[0].length is 4.3999999; it must lie between 4.4 and 8."},
        {"/bays/0/length", "8.000001", "bays[0].length is 8.000001; it must lie between 4.4 and 8."},
        {"/bays/0/width", "2.1", ""},
        {"/bays/0/width", "4", ""},
        {"/bays/0/width", "2.0999999", "bays[0].width is 2.0999999; it must lie between 2.1 and 4."},
        {"/cars/0/position/0", "-14.1", ""},
        {"/cars/0/heading", "-360", ""},
        {"/cars/0/colour/1", "1", ""},
        {"/obstacles/0/size/2", "0.05", ""},
        {"/obstacles/0/size/2", "0.049999", "obstacles[0].size[2] is 0.049999; it must lie between 0.05 and 200."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " = " + c.value);
        std::string text = levelWith(c.path, c.value);
        // Only this case needs another lot, since -14.1 is well inside the usual one.
        if (std::string(c.path) == "/cars/0/position/0") {
            // On the edge of a lot whose size is no float: ground 14.1.
            nlohmann::json level = nlohmann::json::parse(text);
            // The float nearest to 14.1 is slightly larger, about 14.1000004. If the position were
            // rounded to float and the bound were not, the car at -14.1 would count as off the
            // lot. The cars of kGood at z -14 still fit.
            level["ground"] = 14.1;
            for (auto& bay : level["bays"]) bay["position"][1] = 8;
            // The wall and the cone are moved to z 2, well inside the smaller lot, so that they
            // cannot be the reason for a refusal.
            for (auto& o : level["obstacles"]) o["position"][1] = 2;
            text = level.dump();
        }
        std::string error;
        const auto layout = parseLevelLayout(text, "level01.json", error);
        if (*c.error == '\0') {
            EXPECT_TRUE(layout) << error;
        } else {
            EXPECT_FALSE(layout);
            EXPECT_EQ(error, std::string("Level file 'level01.json': ") + c.error);
        }
    }
}

// The caps docs/levels.md gives: the file's size and the number of obstacles.
TEST(LevelLayoutTest, AFileOrAnObstacleListPastItsCapIsRefused) {
    nlohmann::json level = nlohmann::json::parse(kGood);
    // A copy is taken, since the list it comes from is emptied on the next line.
    const nlohmann::json cone = level["obstacles"][1];
    level["obstacles"] = nlohmann::json::array();
    // The list is filled exactly to the cap, which must be accepted, and one more cone then tips
    // it over. All copies stand on the same spot, so obstacles that overlap are no reason for a
    // refusal.
    for (std::size_t i = 0; i < kMaxLevelObstacles; ++i) level["obstacles"].push_back(cone);
    std::string error;
    EXPECT_TRUE(parseLevelLayout(level.dump(), "level01.json", error)) << error;
    level["obstacles"].push_back(cone);
    EXPECT_FALSE(parseLevelLayout(level.dump(), "level01.json", error));
    EXPECT_EQ(error, "Level file 'level01.json': obstacles must be a list of at most 256 obstacles.");

    std::string big = kGood;
    // Blanks after the opening brace are allowed in JSON, so size is the only fault. The text
    // exceeds the cap by the length of kGood.
    big.insert(1, kMaxLevelFileBytes, ' ');  // still good JSON, but larger than a level may be
    EXPECT_FALSE(parseLevelLayout(big, "level01.json", error));
    EXPECT_EQ(error, "Level file 'level01.json': the file is larger than the 262144 bytes a level file may be.");
}

// A file that is not JSON is named by line and column; a path that is no file
// says what it is.
TEST(LevelLayoutTest, TheSentenceSaysWhereAndWhatTheFaultIs) {
    std::string error;
    EXPECT_FALSE(parseLevelLayout("{\n  \"level\": 1,\n  \"cars\": [1, 2,,]\n}", "bad.json", error));
    // Only the beginning is compared, up to the bracket, so the JSON library's own explanation may
    // read differently.
    EXPECT_EQ(error.rfind("Level file 'bad.json': the file is not valid JSON at line 3, column 17 (", 0), 0u) << error;

    TempDir dir;
    const std::filesystem::path folder = dir.path() / "level01.json";
    std::filesystem::create_directory(folder);
    const std::filesystem::path pipe = dir.path() / "level02.json";
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. The loader has to find out what the path is before such an open, or this test
    // would hang.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path big = dir.path() / "level03.json";
    { std::ofstream(big) << kGood; }
    // The block above has closed the stream, so the text is written before the file is made
    // longer.
    std::filesystem::resize_file(big, 1024ull * 1024 * 1024);  // sparse: read whole, this would take a gigabyte
    // Each text is the end of the sentence, starting with the quote that closes the path.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {folder, "' is a folder, not a file."},
        {pipe, "' is a pipe, not a file."},
        {dir.path() / "level04.json", "' does not exist."},
        {big, "': the file is larger than the 262144 bytes a level file may be."},
    };
    for (const auto& [path, says] : cases) {
        EXPECT_FALSE(loadLevelLayout(path, error));
        // error is not cleared between rounds, but each sentence names its own path, so one left
        // over from an earlier round cannot match.
        EXPECT_EQ(error, "Level file '" + path.string() + says);
    }
}

}  // namespace
