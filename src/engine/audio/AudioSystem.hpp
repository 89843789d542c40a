#pragma once
// The sound device and everything that plays on it. The program opens one at
// start-up; without a sound device the game runs silent (one log line says so)
// and sources still keep their play positions, so isPlaying stays truthful.
// Tests open the loopback device and render the mix into memory.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/EngineSystem.hpp"

namespace quendrel {

class Runtime;
class AudioSource;

class AudioSystem : public EngineSystem {
public:
    enum class Output { Silent, Device, Loopback };

    // The default sound device; falls back to silent when none opens.
    static std::unique_ptr<AudioSystem> openDevice(Runtime& runtime);
    // A device that mixes only when asked (renderStereo); needs no sound card.
    static std::unique_ptr<AudioSystem> openLoopback(Runtime& runtime, int sampleRate = 44100);
    // No device at all (headless runs).
    static std::unique_ptr<AudioSystem> silent(Runtime& runtime);

    // The runtime's audio system; a silent one is added when it has none.
    static AudioSystem& of(Runtime& runtime);

    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    Output output() const { return output_; }
    bool hasDevice() const { return output_ != Output::Silent; }
    int sampleRate() const { return sampleRate_; }

    // The global pause: every sound stops where it is and goes on when lifted;
    // sounds started while paused wait for the pause to lift.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // Master volume of the mix, 0..1.
    void setListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_; }

    // Seconds of real time that sound has run (real time minus paused time).
    double audioClock() const;
    // Device voices sounding now (main clips and one-shots); 0 when silent.
    std::size_t activeVoices() const;

    // Plays a clip once on no scene object (a button's click), so a scene load
    // in the same frame does not cut it. Nothing plays while the pause is on.
    void playDetached(const AudioClipPtr& clip, float gain = 1.f);

    // Loopback only: mixes the next frames into interleaved stereo floats.
    std::vector<float> renderStereo(std::size_t frames);

    void endFrame() override;

    struct Device;  // the OpenAL side, private to the implementation

private:
    friend class AudioSource;
    AudioSystem(Runtime& runtime, Output output, std::unique_ptr<Device> device, int sampleRate);

    // Voices on the device, keyed by handle (0 means none).
    // A held voice waits, paused, until it is let go (a source paused on its own).
    unsigned startVoice(const AudioClipPtr& clip, bool loop, float gain, float pitch, bool held);
    void holdVoice(unsigned handle, bool held);
    void stopVoice(unsigned handle);
    void setVoiceGain(unsigned handle, float gain);
    void setVoicePitch(unsigned handle, float pitch);
    void releaseFinishedVoices();

    Runtime& runtime_;
    Output output_;
    std::unique_ptr<Device> device_;
    int sampleRate_;
    bool paused_ = false;
    float listenerVolume_ = 1.f;
    double pausedSince_ = 0.0;
    double pausedTotal_ = 0.0;
};

}  // namespace quendrel
