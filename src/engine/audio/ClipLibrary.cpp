/*
 * Computes sound effects as float samples at kRate and wraps each buffer in an AudioClip. The make
 * functions fill a buffer from sines, seeded noise and exponential decays, then shape it; where
 * both are used, normalise runs before fadeEnds, so the fades can only lower the peak it set.
 * Buffer lengths are seconds times kRate, cut down to whole samples. The public functions at the
 * end build their clip on the first call and hand out the same one afterwards.
 */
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
    float next() {
        state = state * 1664525u + 1013904223u;
        // The shift leaves 24 bits, which a float holds exactly, so the result runs from -1 up to
        // just under 1.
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

AudioClipPtr makeEngineLoop() {
    // 0.2 s loop: 120 Hz and its harmonics run 24k cycles (k = 1..10), the 20 Hz firing
    // throb 4; every partial (and every sideband of the throb) ends where it began.
    constexpr double kLoop = 0.2;
    constexpr double kBase = 120.0;
    constexpr double kThrob = 20.0;
    const std::size_t n = static_cast<std::size_t>(kLoop * kRate);
    const double phases[] = {0.0, 1.3, 2.1, 0.7, 2.9, 1.8, 0.4, 2.5, 1.1, 3.0};
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0.0;
        // Harmonic k is 1/k as loud. The phases shift the partials against each other without
        // changing their whole cycle counts; the table needs one entry per harmonic.
        for (int k = 1; k <= 10; ++k) v += std::sin(2 * kPi * kBase * k * t + phases[k - 1]) / k;
        v *= 1.0 + 0.3 * std::sin(2 * kPi * kThrob * t);
        s[i] = static_cast<float>(v);
    }
    // No fadeEnds here: it would pull the sound to zero at each join of the loop.
    normalise(s, 0.6f);
    return AudioClip::fromFloat("EngineLoop", kRate, s);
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
    // The static is filled on the first call, which therefore pays for the synthesis; the language
    // makes concurrent first calls wait for it.
    static const AudioClipPtr clip = makeEngineLoop();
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
