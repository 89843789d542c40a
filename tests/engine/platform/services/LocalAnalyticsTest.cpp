// The local analytics service's file and kept records: each line is the JSON
// the library writes for the event, whether the line is put together by hand
// (the usual events) or by the library (doubles, escapes, non-ASCII text).
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Log.hpp"
#include "engine/platform/services/LocalAnalytics.hpp"
#include "support/TempDir.hpp"

using namespace quendrel;

namespace {

// LocalAnalytics is checked here from two sides: the lines in its file and the records it keeps in
// memory. A kept record is turned into JSON by the library and must equal the file's line byte for
// byte, so any shortcut in the writer has to agree with the library on key order, escapes and
// number format. Other tests cover preparing an event ahead of sending it, the ring that holds the
// newest records, and a data folder that disappears between events. The file is read while the
// service is still alive, so each line has to be there as soon as the event call returns.
std::vector<std::string> fileLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What the library writes for the recorded event.
std::string libraryLine(const LocalAnalytics::Event& event) {
    // The library's default object sorts its keys, so the line comes out as event, parameters,
    // time, whatever the order of the assignments here.
    nlohmann::json line;
    line["time"] = event.time;
    line["event"] = event.name;
    // The empty object is set first so that an event without parameters still gets "parameters":{}
    // and not a missing key.
    line["parameters"] = nlohmann::json::object();
    // Visiting the variant assigns each value with its own type, so true stays a JSON boolean and
    // 7 a number, neither becoming text.
    for (const auto& parameter : event.parameters)
        std::visit([&](const auto& v) { line["parameters"][parameter.first] = v; }, parameter.second);
    // Without an indent argument dump gives a single line, and a newline inside a value is written
    // as an escape, so one event is always one line in the file.
    return line.dump();
}

struct EventCase {
    const char* what;
    std::string name;
    AnalyticsParameters parameters;
};

TEST(LocalAnalyticsTest, EachLineIsWhatTheJsonLibraryWritesForTheEvent) {
    Log::setEcho(false);
    // Each case aims at a place where hand-made JSON could differ from the library's. Keys sort by
    // byte value, so zeta, alpha, Mid must come out as Mid, alpha, zeta, capitals first. Control
    // characters below 0x20 need escapes while 0x7f does not, and the whole double 3.0 keeps its
    // ".0".
    const std::vector<EventCase> cases = {
        {"no parameters", "game_start", {}},
        {"a level", "level_complete", {{"level_index", std::int32_t{7}}}},
        {"extreme integers", "limits",
         {{"a_min32", std::numeric_limits<std::int32_t>::min()},
          {"b_max64", std::numeric_limits<std::int64_t>::max()},
          {"c_min64", std::numeric_limits<std::int64_t>::min()}}},
        {"keys out of order, bools", "flags", {{"zeta", true}, {"alpha", false}, {"Mid", std::int32_t{-1}}}},
        {"quotes and backslashes", "say \"hi\" \\ there", {{"path\\to", std::string("C:\\a \"b\"")}}},
        {"control characters", "tab\there", {{"line", std::string("one\ntwo\r\x01\x1f")}}},
        {"non-ASCII text", "caf\xc3\xa9", {{"city", std::string("Z\xc3\xbcrich")}}},
        {"delete character", "del\x7f", {}},
        {"doubles", "timing", {{"seconds", 0.1}, {"whole", 3.0}, {"huge", 1e300}, {"tiny", -2.5e-8}}},
        {"empty texts", "", {{"", std::string()}}},
    };
    TempDir dir;
    LocalAnalytics analytics(dir.path());
    for (const EventCase& c : cases) analytics.customEvent(c.name, c.parameters);

    const std::vector<std::string> lines = fileLines(analytics.file());
    // These sizes are asserted, not just expected, because the loop below uses one index for the
    // lines, the records and the cases.
    ASSERT_EQ(lines.size(), cases.size());
    ASSERT_EQ(analytics.events().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const LocalAnalytics::Event& kept = analytics.events()[i];
        EXPECT_EQ(kept.name, cases[i].name) << cases[i].what;
        EXPECT_EQ(kept.parameters, cases[i].parameters) << cases[i].what;
        // The time changes from run to run, so only its length is fixed; the recorded time itself
        // goes into the expected line below.
        EXPECT_EQ(kept.time.size(), 24u) << cases[i].what;
        EXPECT_EQ(lines[i], libraryLine(kept)) << cases[i].what;
    }
}

TEST(LocalAnalyticsTest, APreparedEventIsNeitherKeptNorCountedUntilItIsSent) {
    TempDir dir;
    LocalAnalytics analytics(dir.path());
    analytics.customEvent("level_start", {{"level_index", std::int32_t{2}}});
    // Preparing may do work ahead of time, but it must not show: the newest record, the count and
    // the file all stay as they were after level_start.
    analytics.prepareEvent("level_complete", {{"level_index", std::int32_t{2}}});
    EXPECT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events().back().name, "level_start");
    EXPECT_EQ(analytics.count("level_complete"), 0u);
    EXPECT_EQ(fileLines(analytics.file()).size(), 1u);

    // Sending with the same name and parameters as the prepared event must add exactly one record,
    // not one for each call.
    analytics.customEvent("level_complete", {{"level_index", std::int32_t{2}}});
    EXPECT_EQ(analytics.events().size(), 2u);
    EXPECT_EQ(analytics.events().back().name, "level_complete");
    EXPECT_EQ(analytics.count("level_complete"), 1u);
}

// Past the kept number, each new event takes the oldest one's slot: the
// records stay the newest, oldest first, and preparing on a full ring leaves
// the oldest record as it was.
TEST(LocalAnalyticsTest, KeptRecordsAreTheNewestOldestFirstAcrossTheWrap) {
    LocalAnalytics analytics({});
    // Two full turns of the ring and 37 more events, so the slots are reused more than once.
    const int sent = static_cast<int>(LocalAnalytics::kKeptEvents) * 2 + 37;
    for (int i = 0; i < sent; ++i) {
        // No event is ever sent with -1, so a record holding it would show that a prepared event
        // had leaked into the ring.
        analytics.prepareEvent("e", {{"i", std::int32_t{-1}}});
        analytics.customEvent(i % 3 ? "e" : "third", {{"i", std::int32_t{i}}});
    }
    ASSERT_EQ(analytics.events().size(), LocalAnalytics::kKeptEvents);
    EXPECT_EQ(analytics.events().total(), static_cast<std::size_t>(sent));
    for (std::size_t k = 0; k < analytics.events().size(); ++k) {
        // With N records kept and 2N + 37 sent, record 0 is event N + 37 and the last record is
        // event 2N + 36.
        const int i = sent - static_cast<int>(LocalAnalytics::kKeptEvents) + static_cast<int>(k);
        const LocalAnalytics::Event& e = analytics.events()[k];
        ASSERT_EQ(e.parameters.at("i"), AnalyticsValue(std::int32_t{i})) << "record " << k;
        ASSERT_EQ(e.name, i % 3 ? "e" : "third") << "record " << k;
    }
}

// The data folder is made on the first event, and again when it was removed.
TEST(LocalAnalyticsTest, TheDataFolderIsMadeWhenItIsMissing) {
    TempDir dir;
    const std::filesystem::path data = dir.path() / "nested" / "data";
    LocalAnalytics analytics(data);
    analytics.customEvent("one");
    std::filesystem::remove_all(dir.path() / "nested");
    analytics.customEvent("two");
    const std::vector<std::string> lines = fileLines(data / LocalAnalytics::kFileName);
    // Only "two" is left, because the file holding "one" was deleted together with its folder.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"event\":\"two\""), std::string::npos) << lines[0];
}

}  // namespace
