// The replay reader: any bytes are either a recording the game can play, which
// writes back to the very same bytes, or a refusal whose sentence names the file.
#include <cmath>
#include <variant>

#include "FuzzEntries.hpp"
#include "engine/replay/InputRecording.hpp"

namespace quendrel::fuzz {
namespace {

constexpr const char* kSource = "Replay file 'fuzzed.qreplay'";

// What the playback relies on in every recording the reader accepts.
Result checkAccepted(const InputRecording& r, std::string_view input) {
    if (r.start.level < 1 || r.start.level > 10) return "accepted a replay of level " + std::to_string(r.start.level);
    if (!std::isfinite(r.start.timeScale) || r.start.timeScale < 0.f) return std::string("accepted a bad time scale");
    if (r.frames.size() > InputRecording::kMaxFrames) return std::string("accepted more frames than a replay may hold");
    for (const InputFrame& f : r.frames) {
        if (!std::isfinite(f.realSeconds) || f.realSeconds < 0.0) return std::string("accepted a bad frame time");
        if (!(std::fabs(f.steering) <= 1.f) || !(std::fabs(f.tilt) <= 1.f))
            return std::string("accepted a control reading outside -1..1");
        if (f.buttons & ~kAllKitButtons) return std::string("accepted buttons the game does not have");
    }
    if (r.toBytes() != input) return std::string("accepted a replay that does not write back to the same bytes");
    return std::nullopt;
}

}  // namespace

Result replayRead(std::string_view input) {
    const RecordingOrError read = parseRecording(input, kSource);
    if (const auto* recording = std::get_if<InputRecording>(&read)) return checkAccepted(*recording, input);
    const std::string& why = std::get<std::string>(read);
    if (why.rfind(kSource, 0) != 0) return "refused a replay without naming it: " + why;
    if (why.size() <= std::string(kSource).size() + 1 || why.back() != '.')
        return "refused a replay without saying why in a sentence: " + why;
    return std::nullopt;
}

}  // namespace quendrel::fuzz
