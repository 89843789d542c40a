/*
 * Converts float samples to 16-bit clips and numbers each clip from an atomic counter.
 */
#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace quendrel {
namespace {
std::atomic<std::uint64_t> g_nextClipId{1};
}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 0),
      samples_(std::move(samples)),
      id_(g_nextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, int sampleRate, std::span<const float> samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float s = samples[i];
        // clamp would let NaN through, and lround has no defined result for it, so non-finite
        // samples become 0.
        if (!std::isfinite(s)) s = 0.f;
        s = std::clamp(s, -1.f, 1.f);
        // The scale is symmetric: -1 gives -32767, and 0.5 gives 16383.5, which rounds to 16384.
        pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.f));
    }
    return std::make_shared<AudioClip>(std::move(name), sampleRate, std::move(pcm));
}

}  // namespace quendrel
