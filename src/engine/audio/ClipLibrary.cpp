#include "engine/audio/ClipLibrary.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quendrel {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = ClipLibrary::kSampleRate;

std::vector<float> silence(double seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.f);
}

// Repeatable noise, so every run makes the same clips.
struct Noise {
    std::uint32_t state = 0x1234567u;
    Noise() = default;
    explicit Noise(std::uint32_t seed) : state(seed) {}
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.f;
    }
};

// Short linear fades at both ends keep one-shot clips from clicking.
void fadeEnds(std::vector<float>& s, double seconds) {
    // Capped at half the clip so the two ramps never overlap. The gain starts at 0, so the first
    // and last samples become 0; when n is 0 the loop and its division are skipped.
    const std::size_t n = std::min(s.size() / 2, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// Scales the loudest sample to peak in size; an all-zero buffer is left alone, as its maximum
// cannot be divided by.
void normalise(std::vector<float>& s, float peak) {
    float most = 0.f;
    for (float v : s) most = std::max(most, std::abs(v));
    if (most > 0.f)
        for (float& v : s) v *= peak / most;
}

// The engine loops last 0.2 s: the 100 Hz firing rate runs 20 cycles, its
// harmonics whole multiples of that, the 25 Hz beat of one cylinder firing a
// little harder than the others 5; so every partial ends where it began.
constexpr double kEngineLoop = 0.2;
constexpr double kFiring = ClipLibrary::kEngineFiringHz;
constexpr double kCylinderBeat = kFiring / 4.0;

// Noise that loops: the tail of a longer run is faded into its head, so the
// last sample leads into the first as any sample leads into the next.
std::vector<float> loopedNoise(std::size_t n, float smoothing, std::uint32_t seed) {
    const std::size_t overlap = n / 4;
    Noise noise{seed};
    std::vector<float> raw(n + overlap);
    float low = 0.f;
    for (float& v : raw) {
        low += smoothing * (noise.next() - low);
        v = low;
    }
    std::vector<float> out(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t i = 0; i < overlap; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(overlap);
        out[i] = raw[i] * w + raw[n + i] * (1.f - w);
    }
    return out;
}

// Harmonics of the firing rate shaped by a body resonance, a cylinder beat,
// and a breath of exhaust noise pulsing with each firing. drive > 0 is the
// engine under load: brighter, pushed into soft clipping (which adds only
// harmonics of the same rate), more intake roar.
std::vector<float> engineWave(double drive, std::uint32_t seed) {
    const std::size_t n = static_cast<std::size_t>(kEngineLoop * kRate);
    const std::vector<float> hiss = loopedNoise(n, 0.35f, seed);
    const int harmonics = drive > 0.0 ? 28 : 16;
    std::vector<double> amp(harmonics + 1), phase(harmonics + 1);
    Noise phases{seed ^ 0x9e3779b9u};
    for (int k = 1; k <= harmonics; ++k) {
        const double resonance = std::exp(-std::pow((k - (drive > 0.0 ? 9.0 : 6.0)) / 3.5, 2.0));
        amp[k] = 1.0 / std::pow(k, drive > 0.0 ? 0.6 : 0.9) + 0.6 * resonance;
        phase[k] = (phases.next() + 1.0) * kPi;
    }
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0.0;
        for (int k = 1; k <= harmonics; ++k) v += amp[k] * std::sin(2 * kPi * kFiring * k * t + phase[k]);
        v *= 1.0 + 0.18 * std::sin(2 * kPi * kCylinderBeat * t) + 0.06 * std::sin(2 * kPi * 2 * kCylinderBeat * t + 1.0);
        const double pulse = 0.5 + 0.5 * std::cos(2 * kPi * kFiring * t);
        v += (drive > 0.0 ? 2.2 : 0.9) * hiss[i] * pulse;
        if (drive > 0.0) v = std::tanh(drive * v / 4.0) * 4.0 / drive;
        s[i] = static_cast<float>(v);
    }
    return s;
}

AudioClipPtr makeEngineLoop() {
    std::vector<float> s = engineWave(0.0, 0x51ed27u);
    normalise(s, 0.6f);
    return AudioClip::fromFloat("EngineLoop", kRate, s);
}

AudioClipPtr makeEngineLoad() {
    std::vector<float> s = engineWave(2.5, 0x2f6b11u);
    normalise(s, 0.6f);
    return AudioClip::fromFloat("EngineLoad", kRate, s);
}

// A rubber screech: two partials near 1.2 kHz that waver 5 times a second,
// over hiss. 0.4 s, and every frequency fits it a whole number of times.
AudioClipPtr makeTyreSqueal() {
    constexpr double kLoop = 0.4;
    const std::size_t n = static_cast<std::size_t>(kLoop * kRate);
    const std::vector<float> hiss = loopedNoise(n, 0.6f, 0x7a11ceu);
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double waver = std::sin(2 * kPi * 5.0 * t);
        const double a = std::sin(2 * kPi * 1200.0 * t + 6.0 * waver);
        const double b = std::sin(2 * kPi * 1810.0 * t + 9.0 * waver + 0.7);
        const double swell = 0.8 + 0.2 * std::sin(2 * kPi * 2.5 * t);
        s[i] = static_cast<float>(swell * (a + 0.45 * b) + 0.35 * hiss[i]);
    }
    normalise(s, 0.55f);
    return AudioClip::fromFloat("TyreSqueal", kRate, s);
}

// A soft touch: a dull, short knock, no crunch.
AudioClipPtr makeBump() {
    std::vector<float> s = silence(0.25);
    Noise noise{0x0b0b0bu};
    float low = 0.f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += 0.08f * (noise.next() - low);
        const double knock = std::sin(2 * kPi * (110.0 - 60.0 * t) * t) * std::exp(-t / 0.05);
        s[i] = static_cast<float>(knock + 0.8 * low * std::exp(-t / 0.03));
    }
    normalise(s, 0.7f);
    fadeEnds(s, 0.003);
    return AudioClip::fromFloat("Bump", kRate, s);
}

AudioClipPtr makeCrash() {
    std::vector<float> s = silence(0.6);
    Noise noise;
    float low = 0.f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += 0.25f * (noise.next() - low);  // darker noise for the body of the hit
        const double crunch = low * std::exp(-t / 0.12);
        // The phase (70 - 30t)t gives a pitch of 70 - 60t Hz, so the thump slides from 70 Hz to 34
        // Hz at 0.6 s.
        const double thump = std::sin(2 * kPi * (70.0 - 30.0 * t) * t) * std::exp(-t / 0.15);
        s[i] = static_cast<float>(0.7 * crunch + 0.6 * thump);
    }
    normalise(s, 0.9f);
    fadeEnds(s, 0.003);
    return AudioClip::fromFloat("Crash", kRate, s);
}

AudioClipPtr makeReverseBeep() {
    std::vector<float> s = silence(0.5);
    const std::size_t tone = static_cast<std::size_t>(0.25 * kRate);
    std::vector<float> beep(tone);
    for (std::size_t i = 0; i < tone; ++i) beep[i] = static_cast<float>(0.5 * std::sin(2 * kPi * 1000.0 * i / kRate));
    // Fades the tone itself, not the whole clip: the tone stops at sample 5512 of 11025, where the
    // silence begins.
    fadeEnds(beep, 0.005);
    std::copy(beep.begin(), beep.end(), s.begin());
    return AudioClip::fromFloat("ReverseBeep", kRate, s);
}

AudioClipPtr makeButtonClick() {
    std::vector<float> s = silence(0.03);
    Noise noise;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The two parts add up to 0.8 at most, so the clip needs no normalise.
        s[i] = static_cast<float>((0.6 * std::sin(2 * kPi * 2000.0 * t) + 0.2 * noise.next()) * std::exp(-t / 0.006));
    }
    fadeEnds(s, 0.001);
    return AudioClip::fromFloat("ButtonClick", kRate, s);
}

AudioClipPtr makeSuccessJingle() {
    const double notes[] = {523.25, 659.25, 783.99, 1046.50};  // C E G C
    const double starts[] = {0.0, 0.12, 0.24, 0.36};
    std::vector<float> s = silence(1.0);
    for (int k = 0; k < 4; ++k) {
        const double hold = k == 3 ? 0.6 : 0.3;
        const std::size_t from = static_cast<std::size_t>(starts[k] * kRate);
        // A note outlasts the gap to the next (0.3 s against 0.12 s), so notes overlap and are
        // summed. The last ends at 0.96 s, inside the clip.
        for (std::size_t i = 0; from + i < s.size() && i < static_cast<std::size_t>(hold * kRate); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double env = std::min(1.0, t / 0.005) * std::exp(-t / (hold * 0.35));
            const double f = notes[k];
            s[from + i] += static_cast<float>(env * (std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t)));
        }
    }
    normalise(s, 0.7f);
    fadeEnds(s, 0.01);
    return AudioClip::fromFloat("SuccessJingle", kRate, s);
}
// Two bell notes a fifth apart (G then D), about 0.5 s: one car is in its bay.
AudioClipPtr makeParkChime() {
    const double notes[] = {783.99, 1174.66};
    const double starts[] = {0.0, 0.11};
    std::vector<float> s = silence(0.55);
    for (int k = 0; k < 2; ++k) {
        const std::size_t from = static_cast<std::size_t>(starts[k] * kRate);
        // No hold limit here: each note rings until the clip ends, the second for 0.44 s, when its
        // decay is down to about 3%.
        for (std::size_t i = 0; from + i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.12);
            const double f = notes[k];
            s[from + i] += static_cast<float>(env * (std::sin(2 * kPi * f * t) + 0.2 * std::sin(6 * kPi * f * t)));
        }
    }
    normalise(s, 0.6f);
    fadeEnds(s, 0.01);
    return AudioClip::fromFloat("ParkChime", kRate, s);
}
}  // namespace

// Made once per run: clips are immutable, so every scene can share them.
AudioClipPtr ClipLibrary::engineLoop() {
    static const AudioClipPtr clip = makeEngineLoop();
    return clip;
}
AudioClipPtr ClipLibrary::engineLoad() {
    static const AudioClipPtr clip = makeEngineLoad();
    return clip;
}
AudioClipPtr ClipLibrary::tyreSqueal() {
    static const AudioClipPtr clip = makeTyreSqueal();
    return clip;
}
AudioClipPtr ClipLibrary::bump() {
    static const AudioClipPtr clip = makeBump();
    return clip;
}
AudioClipPtr ClipLibrary::crash() {
    static const AudioClipPtr clip = makeCrash();
    return clip;
}
AudioClipPtr ClipLibrary::reverseBeep() {
    static const AudioClipPtr clip = makeReverseBeep();
    return clip;
}
AudioClipPtr ClipLibrary::buttonClick() {
    static const AudioClipPtr clip = makeButtonClick();
    return clip;
}
AudioClipPtr ClipLibrary::successJingle() {
    static const AudioClipPtr clip = makeSuccessJingle();
    return clip;
}

AudioClipPtr ClipLibrary::parkChime() {
    static const AudioClipPtr clip = makeParkChime();
    return clip;
}

}  // namespace quendrel
