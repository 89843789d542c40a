// Replay files: what is written reads back the same, and a file that is not a
// whole, sound replay is refused with a sentence naming it and what is wrong.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/replay/InputRecording.hpp"
#include "support/TempDir.hpp"

using namespace quendrel;

namespace {

// Builds a replay of 40 frames, turns it into bytes and reads it back, either whole through a file
// or damaged through parseRecording. Each damage case starts from a copy of the same good bytes
// and changes one thing. Damage to a field has to be resealed afterwards, or the checksum would be
// reported instead of the field. A read gives either a recording or a sentence, and the tests look
// for the file's name and the reason in that sentence.
InputRecording sample() {
    InputRecording r;
    r.start = {7, 2, 1.f, 1};
    for (int i = 0; i < 40; ++i) {
        InputFrame f;
        // Frame 0 lasts 0.0213 and frame 1 lasts 1/60, which has no exact binary form, so storing
        // the time with fewer bits would show up in the comparison.
        f.realSeconds = i % 3 ? 1.0 / 60.0 : 0.0213;
        f.buttons = static_cast<std::uint8_t>(i % 16);
        // 0x0201 sets a bit in both bytes of the field, so a lost or swapped byte changes the
        // value.
        f.marks = i == 5 ? 0x0201 : 0;
        // Runs from -1 at frame 0 to 0.95 at frame 39.
        f.steering = -1.f + static_cast<float>(i) / 20.f;
        f.tilt = 0.25f;
        // The unsigned product wraps around; the multiplier is odd, so no two frames get the same
        // hash.
        f.worldHash = 0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(i + 1);
        r.frames.push_back(f);
    }
    return r;
}

// Recomputes the trailing checksum, so a test can damage a field and still get
// past the checksum to the check of that field.
std::string resealed(std::string bytes) {
    // The sum covers everything but the last 8 bytes, which hold the sum itself, lowest byte
    // first. The text must therefore have at least 8 bytes.
    const std::uint64_t sum = fnv1a(bytes.data(), bytes.size() - 8);
    for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<char>((sum >> (8 * i)) & 0xff);
    return bytes;
}

// Overwrites four bytes in place, lowest first; the string must already reach past at + 3, since
// nothing here makes it longer.
void putU32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

constexpr std::size_t kFirstFrame = InputRecording::kHeaderBytes;

TEST(RecordingFile, WhatIsWrittenReadsBackTheSame) {
    TempDir dir;
    const auto file = dir.path() / "replays" / "level07.qreplay";
    const InputRecording written = sample();
    // The result is empty on success and holds an error otherwise. The test never creates the
    // "replays" folder, so the write has to.
    ASSERT_FALSE(writeRecordingFile(file, written));
    RecordingOrError read = readRecordingFile(file);
    ASSERT_TRUE(std::holds_alternative<InputRecording>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<InputRecording>(read), written);
    // The frame time is kept to the bit: a replay steps exactly as the attempt did.
    EXPECT_EQ(std::get<InputRecording>(read).frames[1].realSeconds, 1.0 / 60.0);
}

TEST(RecordingFile, ADamagedReplayIsRefusedWithWhatIsWrong) {
    const std::string good = sample().toBytes();
    struct Case {
        const char* what;
        // Called only in the loop below; the lambdas that need the good bytes hold a reference to
        // them and damage a copy.
        std::function<std::string()> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"empty", [] { return std::string(); }, "is not a replay"},
        {"a text file", [] { return std::string("{\"level\": 3}\n"); }, "is not a replay"},
        {"only the magic", [] { return std::string("QRPL"); }, "is cut off inside its header"},
        {"cut off in a frame", [&] { return good.substr(0, good.size() - 30); }, "is cut off: it names 40 frames"},
        {"bytes after the end", [&] { return good + "xyz"; }, "has 3 bytes after its last frame"},
        {"one bit flipped", [&] {
             std::string b = good;
             // Flips one low bit of the first frame's time. The value barely moves and stays
             // plausible, so without resealing only the checksum can notice.
             b[kFirstFrame + 3] = static_cast<char>(b[kFirstFrame + 3] ^ 0x10);
             return b;
         }, "its checksum does not match"},
        {"a newer format", [&] {
             std::string b = good;
             b[4] = 9;
             return resealed(b);
         }, "has format 9; this build reads format 1"},
        {"reserved header bytes in use", [&] {
             std::string b = good;
             b[7] = 1;  // the high byte of the two after the format
             return resealed(b);
         }, "has 256 in the header's reserved bytes, which this build keeps at 0"},
        {"level 14", [&] {
             std::string b = good;
             putU32(b, 8, 14);
             return resealed(b);
         }, "is of level 14"},
        {"too many frames", [&] {
             std::string b = good;
             // The count is refused for its own size, before it is compared with the bytes that
             // are there; otherwise the answer would be that the file is cut off.
             putU32(b, 24, 0xffffffffu);
             return resealed(b);
         }, "more than the 108000 a replay may hold"},
        {"a frame time that is not a number", [&] {
             std::string b = good;
             const auto nan = std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN());
             for (int i = 0; i < 8; ++i) b[kFirstFrame + i] = static_cast<char>((nan >> (8 * i)) & 0xff);
             return resealed(b);
         }, "frame 1 lasts nan seconds"},
        {"a wheel past its stop", [&] {
             std::string b = good;
             // Skips two whole frames, so this is the third; messages count frames from 1. The
             // steering follows 8 bytes of time, 1 of buttons and 2 of marks, hence 11.
             putU32(b, kFirstFrame + InputRecording::kFrameBytes * 2 + 11, std::bit_cast<std::uint32_t>(9.f));
             return resealed(b);
         }, "frame 3 turns the steering wheel to 9"},
        {"an unknown mark", [&] {
             std::string b = good;
             // The marks take bytes 9 and 10 of a frame, so this sets the top bit of their high
             // byte.
             b[kFirstFrame + 10] = static_cast<char>(0x80);
             return resealed(b);
         }, "frame 1 has marks this game does not know"},
    };
    for (const Case& c : cases) {
        const RecordingOrError read = parseRecording(c.bytes(), "Replay file 'run.qreplay'");
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.what << " was read as a replay";
        const std::string& why = std::get<std::string>(read);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the sentence begins with the name passed in.
        EXPECT_EQ(why.rfind("Replay file 'run.qreplay' ", 0), 0u) << c.what << ": " << why;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
        EXPECT_EQ(why.back(), '.') << why;
    }
}

TEST(RecordingFile, FilesTooBigOrMissingAreRefusedBeforeReading) {
    TempDir dir;
    const auto big = dir.path() / "huge.qreplay";
    {
        // The stream closes with this block, so its four bytes are in the file before the file is
        // made longer.
        std::ofstream out(big, std::ios::binary);
        out << "QRPL";
    }
    std::filesystem::resize_file(big, InputRecording::kMaxBytes + 1);  // sparse: nothing is written
    const RecordingOrError tooBig = readRecordingFile(big);
    ASSERT_TRUE(std::holds_alternative<std::string>(tooBig));
    EXPECT_NE(std::get<std::string>(tooBig).find("huge.qreplay' is " + std::to_string(InputRecording::kMaxBytes + 1) +
                                                 " bytes, more than"),
              std::string::npos)
        << std::get<std::string>(tooBig);

    const RecordingOrError missing = readRecordingFile(dir.path() / "none.qreplay");
    ASSERT_TRUE(std::holds_alternative<std::string>(missing));
    EXPECT_NE(std::get<std::string>(missing).find("none.qreplay' does not exist"), std::string::npos);
}

}  // namespace
