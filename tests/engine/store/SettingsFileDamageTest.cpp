// What the store does with every kind of settings file it may find: damaged
// ones are set aside, single bad values are left out, and a file that cannot be
// read is left alone while the game runs without saving.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <variant>

#include "engine/platform/Log.hpp"
#include "engine/store/AtomicFile.hpp"
#include "engine/store/SettingsFile.hpp"
#include "engine/store/SettingsStore.hpp"
#include "support/TempDir.hpp"

using namespace quendrel;
namespace fs = std::filesystem;

namespace {

// Plants one settings file at a time in a temporary folder, opens a SettingsStore on it and checks
// the values, the folder and the log. Damage moves the file aside and lets saving go on, a bad
// value costs only itself, and a file that cannot be read turns saving off. The log history is
// shared by the whole program, so it is cleared before the store opens, because opening is what
// reads the file and writes the messages. The last test needs no folder and hands its text
// straight to parseSettingsText.
class SettingsFileDamageTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path file() const { return dir.path() / SettingsStore::kFileName; }
    // Writes the string's full length, zero bytes included; the temporary stream closes at the end
    // of the statement, so the file is complete when a store opens it.
    void writeRaw(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
    // Removes folders and pipes as well as files, so one case leaves nothing for the next to
    // count.
    void emptyFolder() {
        for (auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    }
    // Matches on the start of the name only, since what follows the dash is up to the store.
    std::vector<fs::path> setAsideFiles() const {
        std::vector<fs::path> found;
        for (auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("settings.json.damaged-", 0) == 0) found.push_back(e.path());
        return found;
    }
    // Counts entries of every kind, so a temporary file left behind shows up too.
    int filesInFolder() const {
        int n = 0;
        for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++n;
        return n;
    }
};

// Puts the text between the braces unescaped, which lets a case pass broken JSON as easily as good
// values.
std::string settingsWith(const std::string& values) {
    return "{\"quendrel-settings\": 1, \"values\": {" + values + "}}";
}

TEST_F(SettingsFileDamageTest, DamagedFilesAreSetAsideAndTheGameStartsEmpty) {
    // The x's alone fill the cap, so the wrapper around them takes the file over it.
    std::string tooBig = settingsWith("\"A\": \"" + std::string(kMaxSettingsFileBytes, 'x') + "\"");
    // A reader that calls itself for each of the 200000 open lists could run out of stack here.
    std::string deep = "{\"quendrel-settings\": 1, \"values\": {\"A\": " + std::string(200000, '[') + "}}";
    const std::string cases[] = {
        "{\"quendrel-settings\": 1, \"values\": {\"A\": 1",  // cut off
        "",                                                 // empty
        std::string("\0\xff\xfe garbage", 12),              // binary
        "[1, 2, 3]",                                        // not an object
        "{\"something\": \"else\"}",
        "\"quendrel-settings\"",
        "{\"quendrel-settings\": \"1\", \"values\": {}}",  // the format is a text
        "{\"quendrel-settings\": 1e20, \"values\": {}}",   // beyond any integer
        "{\"quendrel-settings\": 1.5, \"values\": {}}",
        "{\"quendrel-settings\": -1, \"values\": {}}",
        "{\"quendrel-settings\": 18446744073709551615, \"values\": {}}",
        "{\"quendrel-settings\": null, \"values\": {}}",
        "{\"quendrel-settings\": [1], \"values\": {}}",
        "{\"values\": {\"A\": 1}}",
        "{\"quendrel-settings\": 1}",
        "{\"quendrel-settings\": 1, \"values\": [\"A\", 1]}",
        "{\"quendrel-settings\": 1, \"values\": 5}",
        settingsWith("\"A\": 1e400"),           // no reader can hold the number
        settingsWith("\"A\": \"\\ud800\""),     // half a surrogate pair
        settingsWith("\"A\": \"tab\there\""),   // a raw control character
        "{\"quendrel-settings\": 1, \xff \"values\": {}}",  // a stray byte outside any text
        deep,
        tooBig,
    };
    for (const std::string& text : cases) {
        // Failure messages show only the first 80 bytes; the two largest cases would flood the
        // output.
        const std::string shown = text.substr(0, 80);
        emptyFolder();
        writeRaw(text);
        Log::clearHistory();
        // The optional lets the store be built inside ASSERT_NO_THROW and still live on for the
        // checks after it.
        std::optional<SettingsStore> s;
        ASSERT_NO_THROW(s.emplace(file())) << shown;
        // Several cases do contain an A. The first one ends in "A": 1, which may be the start of a
        // longer number, so even that one must not load.
        EXPECT_FALSE(s->hasKey("A")) << shown;
        EXPECT_TRUE(s->saving()) << shown << s->problem();
        EXPECT_FALSE(fs::exists(file())) << shown;
        const auto aside = setAsideFiles();
        ASSERT_EQ(aside.size(), 1u) << shown;
        // Byte for byte the same, so the player's data can still be looked at by hand.
        EXPECT_EQ(*readWholeFile(aside[0]), text) << "kept as it was: " << shown;
        EXPECT_TRUE(Log::anyContaining("Settings file '" + file().string() + "' is damaged (")) << shown;
        EXPECT_TRUE(Log::anyContaining("kept it as '" + aside[0].string() + "'")) << shown;
        // Setting a value aside from the damage check shows that the store still writes to the old
        // path after the damaged file has left it.
        s->setInt("A", 2);
        s->flushAndWait();
        EXPECT_EQ(SettingsStore(file()).getInt("A"), 2) << "a fresh file replaces it: " << shown;
    }
}

TEST_F(SettingsFileDamageTest, ASizeAboveTheCapIsDamageWithoutReadingTheFile) {
    // A sparse file: if the reader read it all, this would take seconds and a gigabyte.
    { std::ofstream(file()) << settingsWith("\"A\": 1"); }
    // 1024 * 1024 * 1024 is 1073741824, the size the log message below has to name.
    fs::resize_file(file(), 1024ull * 1024 * 1024);
    Log::clearHistory();
    SettingsStore s(file());
    // The file begins with a well-formed A, so its absence shows that the size decided.
    EXPECT_FALSE(s.hasKey("A"));
    ASSERT_EQ(setAsideFiles().size(), 1u);
    EXPECT_TRUE(Log::anyContaining("is damaged (it is 1073741824 bytes, far more than settings take"));
}

using Expected = std::map<std::string, std::variant<std::int32_t, std::string>>;

// These texts are sound JSON around one unusable part, so the file stays in place and saving goes
// on. A value of the wrong kind or range is dropped, while text with bad bytes is repaired and
// kept; both are logged with the key.
TEST_F(SettingsFileDamageTest, ABadValueIsLeftOutAndEveryOtherValueLoads) {
    struct Case {
        std::string values;       // inside "values": {...}
        Expected kept;            // exactly what loads
        std::string logFragment;  // names the key and why
    };
    // 2147483648 is one above the largest 32-bit integer and -2147483649 one below the smallest.
    // 4294967296 is 2 to the 32nd, which would turn into 0 if it were simply cut to 32 bits.
    // 99999999999999999999 does not fit 64 bits either, and gets the other message.
    const Case cases[] = {
        {"\"A\": 2147483648, \"LEVEL02\": 1", {{"LEVEL02", 1}}, "\"A\" (2147483648 is not a 32-bit integer)"},
        {"\"A\": -2147483649, \"LEVEL02\": 1", {{"LEVEL02", 1}}, "\"A\" (-2147483649 is not a 32-bit integer)"},
        {"\"A\": 4294967296, \"LEVEL02\": 1", {{"LEVEL02", 1}}, "\"A\" (4294967296 is not a 32-bit integer)"},
        {"\"A\": 99999999999999999999, \"B\": 2", {{"B", 2}}, "\"A\" (99999999999999999999 is not a whole number)"},
        {"\"A\": 3.0, \"B\": 2", {{"B", 2}}, "\"A\" (3.0 is not a whole number)"},
        {"\"A\": 1.5, \"B\": 2", {{"B", 2}}, "\"A\" (1.5 is not a whole number)"},
        {"\"A\": true, \"B\": 2", {{"B", 2}}, "\"A\" (true is not a number or text)"},
        {"\"A\": null, \"B\": 2", {{"B", 2}}, "\"A\" (null is not a number or text)"},
        {"\"A\": [1], \"B\": 2", {{"B", 2}}, "\"A\" (a list is not a number or text)"},
        {"\"A\": {\"x\": {\"y\": 1}}, \"B\": 2", {{"B", 2}}, "\"A\" (a group of values is not a number or text)"},
        {"\"A\": 1, \"A\": true", {}, "\"A\" (true is not a number or text)"},  // the last one counts
        {"\"Odd\\nkey\": null, \"B\": 2", {{"B", 2}}, "\"Odd\\nkey\" (null"},   // shown escaped in the log
        // A stray byte inside a text becomes U+FFFD, as the store writes such texts itself.
        {"\"SOUND\": \"O\xffn\", \"B\": 2", {{"SOUND", std::string("O\xEF\xBF\xBDn")}, {"B", 2}},
         "bytes that are not UTF-8 in \"SOUND\" were replaced with U+FFFD"},
        {"\"LEVEL\xc3\": 1, \"B\": 2", {{"LEVEL\xEF\xBF\xBD", 1}, {"B", 2}}, "not UTF-8 in \"LEVEL\\ufffd\""},
        // An encoded surrogate is no UTF-8 either: three bytes, three replacements.
        {"\"A\": \"\xed\xa0\x80\", \"B\": 2", {{"A", std::string("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD")}, {"B", 2}},
         "not UTF-8 in \"A\""},
    };
    for (const Case& c : cases) {
        emptyFolder();
        writeRaw(settingsWith(c.values));
        Log::clearHistory();
        SettingsStore s(file());
        // Opening must not move the file: one bad value is no reason to put the rest at risk.
        EXPECT_TRUE(fs::exists(file())) << "not set aside: " << c.values;
        EXPECT_TRUE(setAsideFiles().empty()) << c.values;
        EXPECT_TRUE(s.saving()) << c.values;
        EXPECT_FALSE(Log::anyContaining("damaged")) << c.values;
        EXPECT_TRUE(Log::anyContaining(c.logFragment)) << c.values;
        for (const auto& [key, value] : c.kept) {
            EXPECT_TRUE(s.hasKey(key)) << key << " in " << c.values;
            // The type held in the expected value picks the getter, so a number is compared as a
            // number and a text as a text.
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                EXPECT_EQ(s.getInt(key), *i) << c.values;
            } else {
                EXPECT_EQ(s.getString(key), std::get<std::string>(value)) << c.values;
            }
        }
        // Covers what the loop above cannot, since it looks only at keys that should be there. For
        // "A": 1, "A": true nothing is expected, so this line alone would catch the first A
        // surviving.
        EXPECT_FALSE(s.hasKey("A") && !c.kept.count("A")) << "the bad value is left out: " << c.values;
    }
}

TEST_F(SettingsFileDamageTest, EveryGoodValueLoadsAsWritten) {
    // The file starts with a byte order mark, names its values before its format and carries an
    // extra group; none of the three may count as damage.
    writeRaw("\xEF\xBB\xBF{\"values\": {\"Min\": -2147483648, \"Max\": 2147483647, \"Zero\": -0, \"Text\": \"\\u00fc\","
             " \"Empty\": \"\"}, \"quendrel-settings\": 1, \"later\": {\"from\": [\"a newer game\"]}}");
    SettingsStore s(file());
    EXPECT_EQ(s.getInt("Min"), INT32_MIN);
    EXPECT_EQ(s.getInt("Max"), INT32_MAX);
    // A missing number also reads as 0, so only hasKey can tell that the entry loaded. The same
    // goes for the empty text below.
    EXPECT_TRUE(s.hasKey("Zero"));
    // The escape for U+00FC comes out as its two UTF-8 bytes, c3 bc.
    EXPECT_EQ(s.getString("Text"), "\xc3\xbc");
    EXPECT_TRUE(s.hasKey("Empty"));
    EXPECT_TRUE(setAsideFiles().empty());
}

// Something is there but cannot be read: it is neither renamed nor replaced,
// the values live in memory for this run, and the player is told once.
TEST_F(SettingsFileDamageTest, AFileThatCannotBeReadIsLeftAloneAndNothingIsSaved) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string reason;
    };
    // Opening a pipe that nobody writes to would block, so the kind of file has to be checked
    // before it is opened.
    std::vector<Case> cases = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "it is not a regular file"},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "it is not a regular file"},
    };
    if (geteuid() != 0) {  // root reads any file
        cases.push_back({"a file without read permission",
                         [](const fs::path& p) {
                             std::ofstream(p) << settingsWith("\"LEVEL02\": 1");
                             fs::permissions(p, fs::perms::none);
                         },
                         "it cannot be opened (Permission denied)"});
    }
    for (const Case& c : cases) {
        emptyFolder();
        c.make(file());
        // Asks for the type without opening the entry, so it works for the pipe and the locked
        // file alike.
        const auto before = fs::symlink_status(file()).type();
        Log::clearHistory();
        {
            // The store is destroyed before the folder is checked, so a write made on closing
            // would be noticed as well.
            SettingsStore s(file());
            EXPECT_FALSE(s.saving()) << c.what;
            EXPECT_EQ(s.problem(), "Progress will not be saved this time: the settings file could not be read.");
            EXPECT_TRUE(Log::anyContaining("Settings file '" + file().string() + "' is not used: " + c.reason +
                                           ". The game runs without saving this time"))
                << c.what;
            s.setInt("LEVEL03", 1);
            EXPECT_EQ(s.getInt("LEVEL03"), 1) << "the values still work in memory: " << c.what;
            // Tries the plain flush, the timed one and the waiting one; none may count as a
            // completed write.
            s.flush();
            s.flushIfDue(1000.0);
            s.flushAndWait();
            EXPECT_EQ(s.completedWrites(), 0u) << c.what;
        }
        EXPECT_EQ(fs::symlink_status(file()).type(), before) << "left as it was: " << c.what;
        EXPECT_EQ(filesInFolder(), 1) << "nothing set aside, no temporary file: " << c.what;
        EXPECT_FALSE(Log::anyContaining("Could not save")) << c.what;
        // The whole history is this one message, so the three flushes and the closing of the store
        // added nothing.
        EXPECT_EQ(Log::history().size(), 1u) << "said once: " << c.what;
        // Gives the owner back the rights the locked file lost; with add, bits already set on the
        // other entries stay.
        fs::permissions(file(), fs::perms::owner_all, fs::perm_options::add);
    }
}

// The reader itself, as a fuzzer drives it: any bytes give an outcome, never an exception.
TEST(SettingsFileReader, AnyBytesGiveAnOutcome) {
    std::string bytes;
    // A fixed start value makes each run build the same texts, so a failure can be repeated.
    std::uint32_t seed = 7;
    // Whole tokens get further into the reader than random bytes would. Among them are pieces that
    // are wrong by themselves: a lone quote, an unfinished escape and bytes that are not complete
    // UTF-8.
    const std::string pieces[] = {"{", "}", "[", "]", "\"quendrel-settings\"", "\"values\"", ":", ",", "1",
                                  "2147483648", "1e20", "-", "\"", "\\u", "\xff", "\xc3", "null", "true", " "};
    for (int round = 0; round < 3000; ++round) {
        bytes.clear();
        const int n = static_cast<int>(seed % 40);
        for (int i = 0; i < n; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // Uses the upper half of the number, because the low bits of such a generator repeat
            // after a short cycle; the remainder then picks one of the 19 pieces.
            bytes += pieces[(seed >> 16) % std::size(pieces)];
        }
        SettingsFileContents c;
        ASSERT_NO_THROW(c = parseSettingsText(bytes)) << bytes;
        // A text that is not loaded must be either damaged or newer; the check fails on any
        // further outcome.
        EXPECT_TRUE(c.outcome == SettingsFileOutcome::Loaded || c.outcome == SettingsFileOutcome::Damaged ||
                    c.outcome == SettingsFileOutcome::Newer)
            << bytes;
        // Holds both ways: a loaded text has no reason, and a refused one must give one.
        EXPECT_EQ(c.reason.empty(), c.outcome == SettingsFileOutcome::Loaded) << bytes;
    }
}

}  // namespace
