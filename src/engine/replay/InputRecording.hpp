#pragma once
// What a replay holds: how the attempt began and, frame by frame, the frame
// time, the driving controls as the game read them, the game's own marks (the
// HUD buttons pressed) and the physics world's hash after the frame. Written as
// a small binary file; the reader takes any bytes and either returns a
// recording or a sentence naming the file and what is wrong with it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Fnv1a.hpp"
#include "engine/input/InputFrame.hpp"

namespace quendrel {

struct RecordingStart {
    std::int32_t level = 1;            // 1..10
    std::int32_t controller = 1;       // the stored control mode at the start
    float timeScale = 1.f;             // game time scale when the scene loaded
    std::uint32_t flags = 0;           // the game's own start flags
    bool operator==(const RecordingStart&) const = default;
};

struct InputRecording {
    static constexpr std::uint16_t kFormat = 1;
    static constexpr std::size_t kMaxFrames = 60 * 60 * 30;  // half an hour at 60 frames a second
    static constexpr std::size_t kHeaderBytes = 4 + 2 + 2 + 4 + 4 + 4 + 4 + 4;
    static constexpr std::size_t kFrameBytes = 8 + 1 + 2 + 4 + 4 + 8;
    static constexpr std::size_t kMaxBytes = kHeaderBytes + kMaxFrames * kFrameBytes + 8;

    RecordingStart start;
    std::vector<InputFrame> frames;

    std::string toBytes() const;
    bool operator==(const InputRecording&) const = default;
};

// A recording, or the sentence that says why there is none.
using RecordingOrError = std::variant<InputRecording, std::string>;

// Reads a recording from bytes; `source` names them in the error ("replay file 'x.qreplay'").
// Never throws; refuses more than kMaxBytes before looking further.
RecordingOrError parseRecording(std::string_view bytes, const std::string& source);
// Reads a replay file (size-capped before reading).
RecordingOrError readRecordingFile(const std::filesystem::path& file);
// Writes a replay file whole, or returns the sentence saying why it was not.
std::optional<std::string> writeRecordingFile(const std::filesystem::path& file, const InputRecording& recording);

}  // namespace quendrel
