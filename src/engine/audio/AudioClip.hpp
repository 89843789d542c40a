#pragma once
// A sound the program made: mono 16-bit samples at a sample rate. Clips are
// shared (std::shared_ptr) between the sources that play them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quendrel {

class AudioClip {
public:
    // Float samples are clamped to -1..1 and stored as 16-bit.
    static std::shared_ptr<AudioClip> fromFloat(std::string name, int sampleRate, std::span<const float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t sampleCount() const { return samples_.size(); }
    // Seconds at pitch 1.
    double length() const { return sampleRate_ > 0 ? double(samples_.size()) / sampleRate_ : 0.0; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    // Unique for the run; the audio system keys its device buffers by it.
    std::uint64_t id() const { return id_; }

    AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples);

private:
    std::string name_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
    std::uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace quendrel
