/*
 * Turns input recordings into a compact byte string and back, and moves them to and from disk.
 * Both directions share one fixed layout: a 28-byte header, 27 bytes for each frame and an 8-byte
 * FNV-1a checksum at the end. The fields in toBytes and parseRecording must therefore follow the
 * same order and widths, and agree with kHeaderBytes and kFrameBytes. Parsing settles the size,
 * magic, format and frame count before it trusts the length, then checks the checksum, then the
 * values; the first failed check ends it with a sentence. The file functions add the path to that
 * sentence and leave the write itself to writeFileAtomically.
 */
#include "engine/replay/InputRecording.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/store/AtomicFile.hpp"


namespace quendrel {
namespace {

// std::bit_cast by memcpy: the web build's libc++ has no <bit> cast yet.
template <class To, class From>
To bitsAs(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

// Four bare characters with no terminating zero, so sizeof gives exactly the bytes that go into
// the file.
constexpr char kMagic[4] = {'Q', 'R', 'P', 'L'};
// Marks a build knows; a file naming others came from a newer game or is damaged.
constexpr std::uint16_t kKnownMarks = 0x03ff;
// The reader refuses a frame longer than this, even when the checksum matches.
constexpr double kMaxFrameSeconds = 10.0;
constexpr float kMaxTimeScale = 100.f;

// Little-endian writing, whatever the machine.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}
    void bytes(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
    template <class T>
    void le(T value) {
        using U = std::make_unsigned_t<T>;
        // Shifting the unsigned form keeps negative values as plain bit patterns: an int32 of -2
        // is written as fe ff ff ff.
        U u = static_cast<U>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
    }
    void f32(float v) { le(bitsAs<std::uint32_t>(v)); }
    void f64(double v) { le(bitsAs<std::uint64_t>(v)); }

private:
    std::string& out_;
};

// The counterpart of Writer. It does not check bounds: the caller must know that enough bytes are
// left before each read, which parseRecording establishes from the header size and then from the
// frame count. It holds a view, so the bytes must outlive it.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    std::size_t left() const { return in_.size() - at_; }
    template <class T>
    T le() {
        using U = std::make_unsigned_t<T>;
        U u = 0;
        // The lowest byte comes first: 2c 01 read as a 16-bit value gives 0x012c, or 300. The step
        // through unsigned char keeps bytes from 0x80 up from being sign-extended over the higher
        // bits.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            u = static_cast<U>(u | (static_cast<U>(static_cast<unsigned char>(in_[at_ + i])) << (8 * i)));
        at_ += sizeof(T);
        return static_cast<T>(u);
    }
    float f32() { return bitsAs<float>(le<std::uint32_t>()); }
    double f64() { return bitsAs<double>(le<std::uint64_t>()); }

private:
    std::string_view in_;
    std::size_t at_ = 0;
};

// Six significant digits at most, without trailing zeros, so 10.0 reads as "10" in a sentence.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Returns an empty string for a good frame, otherwise the middle of a sentence that parseRecording
// completes. Frames are counted from 1 in the text, so index 0 is "frame 1".
std::string frameFault(const InputFrame& f, std::size_t index) {
    const std::string which = "frame " + std::to_string(index + 1);
    if (!std::isfinite(f.realSeconds) || f.realSeconds < 0.0 || f.realSeconds > kMaxFrameSeconds)
        return which + " lasts " + number(f.realSeconds) + " seconds (0 to " + number(kMaxFrameSeconds) +
               " is a frame)";
    if (f.buttons & ~kAllKitButtons) return which + " presses buttons this game does not have";
    if (f.marks & ~kKnownMarks) return which + " has marks this game does not know";
    // Written as "not within" rather than "greater than" so that NaN, which fails every
    // comparison, is refused too.
    if (!(std::fabs(f.steering) <= kLargestSteeringAxis))
        return which + " turns the steering wheel to " + number(f.steering) + " (it reads " +
               number(-kLargestSteeringAxis) + " to " + number(kLargestSteeringAxis) + ")";
    if (!(std::fabs(f.tilt) <= 1.f)) return which + " tilts the phone to " + number(f.tilt) + " (it reads -1 to 1)";
    return {};
}

}  // namespace

// The layout has no padding and no field names; the position alone says what a value is. Any
// change here needs the same change in parseRecording.
std::string InputRecording::toBytes() const {
    std::string out;
    out.reserve(kHeaderBytes + frames.size() * kFrameBytes + 8);
    Writer w(out);
    w.bytes(kMagic, sizeof kMagic);
    w.le<std::uint16_t>(kFormat);
    w.le<std::uint16_t>(0);
    w.le<std::int32_t>(start.level);
    w.le<std::int32_t>(start.controller);
    w.f32(start.timeScale);
    w.le<std::uint32_t>(start.flags);
    w.le<std::uint32_t>(static_cast<std::uint32_t>(frames.size()));
    for (const InputFrame& f : frames) {
        w.f64(f.realSeconds);
        w.le<std::uint8_t>(f.buttons);
        w.le<std::uint16_t>(f.marks);
        w.f32(f.steering);
        w.f32(f.tilt);
        w.le<std::uint64_t>(f.worldHash);
    }
    // The checksum covers all that was appended so far, magic and header included, and is computed
    // before its own eight bytes are added.
    w.le<std::uint64_t>(fnv1a(out.data(), out.size()));
    return out;
}

RecordingOrError parseRecording(std::string_view bytes, const std::string& source) {
    // Each reason is a phrase without a subject or full stop, since both are added here: "is cut
    // off inside its header (12 bytes)" follows the source name.
    auto refuse = [&](const std::string& why) -> RecordingOrError { return source + " " + why + "."; };
    if (bytes.size() > InputRecording::kMaxBytes)
        return refuse("is " + std::to_string(bytes.size()) + " bytes, more than the " +
                      std::to_string(InputRecording::kMaxBytes) + " a replay may be");
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return refuse("is not a replay (it does not begin with QRPL)");
    // From here on the whole header can be read, and the size less header and checksum cannot wrap
    // below zero.
    if (bytes.size() < InputRecording::kHeaderBytes + 8)
        return refuse("is cut off inside its header (" + std::to_string(bytes.size()) + " bytes)");

    Reader r(bytes);
    r.le<std::uint32_t>();  // the magic, checked above
    const auto format = r.le<std::uint16_t>();
    if (format != InputRecording::kFormat)
        return refuse("has format " + std::to_string(format) + "; this build reads format " +
                      std::to_string(InputRecording::kFormat));
    // Reserved: this build writes zeros there and would drop anything else.
    if (const auto reserved = r.le<std::uint16_t>(); reserved != 0)
        return refuse("has " + std::to_string(reserved) +
                      " in the header's reserved bytes, which this build keeps at 0 (a newer game or damage)");
    InputRecording rec;
    rec.start.level = r.le<std::int32_t>();
    rec.start.controller = r.le<std::int32_t>();
    rec.start.timeScale = r.f32();
    rec.start.flags = r.le<std::uint32_t>();
    const std::uint32_t count = r.le<std::uint32_t>();

    // The cap comes before the multiplication below, which keeps the expected size at or under
    // kMaxBytes and so within a 32-bit size_t as well.
    if (count > InputRecording::kMaxFrames)
        return refuse("names " + std::to_string(count) + " frames, more than the " +
                      std::to_string(InputRecording::kMaxFrames) + " a replay may hold");
    // Two frames, for example, make 28 + 2 * 27 + 8 = 90 bytes. The file must have exactly this
    // size, neither less nor more.
    const std::size_t expected = InputRecording::kHeaderBytes + count * InputRecording::kFrameBytes + 8;
    if (bytes.size() < expected) {
        const std::size_t held = (bytes.size() - InputRecording::kHeaderBytes - 8) / InputRecording::kFrameBytes;
        return refuse("is cut off: it names " + std::to_string(count) + " frames but holds " + std::to_string(held));
    }
    if (bytes.size() > expected)
        return refuse("has " + std::to_string(bytes.size() - expected) + " bytes after its last frame");
    // Read directly from the tail because the Reader still stands at the first frame.
    std::uint64_t stored = 0;
    for (std::size_t i = 0; i < 8; ++i)
        stored |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[expected - 8 + i])) << (8 * i);
    if (stored != fnv1a(bytes.data(), expected - 8))
        return refuse("is damaged: its checksum does not match its contents");
    // The checksum only shows that the bytes are as they were written; the values still need their
    // own range checks.
    if (rec.start.level < 1 || rec.start.level > 10)
        return refuse("is of level " + std::to_string(rec.start.level) + "; the levels are 1 to 10");
    if (!std::isfinite(rec.start.timeScale) || rec.start.timeScale < 0.f || rec.start.timeScale > kMaxTimeScale)
        return refuse("starts at a time scale of " + number(rec.start.timeScale) + " (0 to " + number(kMaxTimeScale) +
                      " is one)");

    // The count has been matched against the real length by now, so a false count cannot cause a
    // large allocation.
    rec.frames.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        InputFrame& f = rec.frames[i];
        f.realSeconds = r.f64();
        f.buttons = r.le<std::uint8_t>();
        f.marks = r.le<std::uint16_t>();
        f.steering = r.f32();
        f.tilt = r.f32();
        f.worldHash = r.le<std::uint64_t>();
        // One bad frame refuses the whole recording; no partial result is returned.
        if (const std::string fault = frameFault(f, i); !fault.empty()) return refuse("is damaged: " + fault);
    }
    return rec;
}

RecordingOrError readRecordingFile(const std::filesystem::path& file) {
    const std::string source = "Replay file '" + file.string() + "'";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return source + " does not exist or is not a file.";
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return source + " cannot be read: " + ec.message() + ".";
    // Checked before the buffer is allocated, since its size comes from this number.
    if (size > InputRecording::kMaxBytes)
        return source + " is " + std::to_string(size) + " bytes, more than the " +
               std::to_string(InputRecording::kMaxBytes) + " a replay may be.";
    // Read at most one byte past the cap, however the file grows meanwhile.
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return source + " cannot be opened.";
    // The spare byte reveals a file that grew after its size was taken: the extra byte reaches the
    // parser, which refuses a length that does not fit.
    std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return source + " cannot be read.";
    // A file that shrank in the meantime is cut to what was really read, so the parser does not
    // see the zero filling.
    bytes.resize(got);
    return parseRecording(bytes, source);
}

std::optional<std::string> writeRecordingFile(const std::filesystem::path& file, const InputRecording& recording) {
    std::error_code ec;
    // writeFileAtomically makes the folder too but does not report a failure to do so; doing it
    // here first gives a sentence that names the folder problem.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "The folder of replay file '" + file.string() + "' cannot be made: " + ec.message() + ".";
    return writeFileAtomically(file, recording.toBytes());
}

}  // namespace quendrel
