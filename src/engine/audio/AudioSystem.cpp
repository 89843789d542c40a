/*
 * Turns play requests into OpenAL sources and keeps the clock that sources measure their positions
 * by. startVoice uploads a clip on first use, creates a source and returns a handle, which the
 * other voice calls take to find it again. A voice runs only when neither the global pause nor its
 * own hold is on, and both are checked wherever one is lifted. endFrame deletes finished sources,
 * then the buffers whose clips are gone. Without a device the voice calls return at once, but the
 * clock runs on.
 */
#include "engine/audio/AudioSystem.hpp"

#include <AL/al.h>
#include <AL/alc.h>
// The browser's OpenAL (WebAudio) has no extensions, so no loopback device.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define QUENDREL_AL_LOOPBACK 1
#endif

#include <algorithm>
#include <atomic>

#include "engine/core/Runtime.hpp"
#include "engine/platform/Log.hpp"

namespace quendrel {
namespace {
std::atomic<bool> g_silenceReported{false};

// exchange returns the earlier value, so just the first caller in the process logs, however many
// systems fall back to silence.
void reportSilence(const std::string& why) {
    if (!g_silenceReported.exchange(true)) Log::warning(why + " The game runs without sound.");
}

// OpenAL Soft accepts pitches above 0; very small ones would stall a voice for hours.
float devicePitch(float pitch) { return std::clamp(pitch, 0.01f, 10.f); }
}  // namespace

// Owns the OpenAL objects of one system. It may be destroyed half built, when opening the device
// or the context failed, so the destructor checks both pointers.
struct AudioSystem::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    struct Buffer {
        ALuint id = 0;
        // Weak, so the cache does not keep a clip alive; once it expires, releaseFinishedVoices
        // deletes the buffer.
        std::weak_ptr<const AudioClip> clip;
    };
    struct Voice {
        ALuint source = 0;
        AudioClipPtr clip;  // keeps the buffer's clip alive while it sounds
        bool held = false;  // its source is paused on its own: the global pause lifting leaves it
    };
    std::unordered_map<std::uint64_t, Buffer> buffers;  // by clip id
    std::unordered_map<unsigned, Voice> voices;         // by handle
    // Starts at 1 because 0 means no voice. Counting up, instead of reusing freed numbers, lets a
    // handle kept after its voice ended find nothing rather than a newer sound.
    unsigned nextHandle = 1;

    ~Device() {
        use();
        // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
        // source.
        for (auto& [handle, v] : voices) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        for (auto& [id, b] : buffers) alDeleteBuffers(1, &b.id);
        // A context must not be current when it is destroyed. Another system still alive makes its
        // own current again through use().
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
    // Several systems can exist at once (tests); OpenAL has one current context.
    void use() const {
        if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }
    bool makeContext(const ALCint* attributes) {
        context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context)) return false;
        // Needs a current context, so it comes after the check above. On failure a context already
        // created stays in the field for the destructor.
        alDistanceModel(AL_NONE);  // every sound plays at the listener
        return true;
    }
    // Uploads a clip once and shares the buffer among its voices. Needs this device's context to
    // be current; returns 0 on failure.
    ALuint bufferFor(const AudioClipPtr& clip) {
        auto it = buffers.find(clip->id());
        if (it != buffers.end()) return it->second.id;
        ALuint id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, AL_FORMAT_MONO16, clip->samples().data(),
                     static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t)), clip->sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            Log::error("Audio clip \"" + clip->name() + "\" could not be loaded onto the sound device.");
            alDeleteBuffers(1, &id);
            return 0;
        }
        // Only a successful upload is stored, so a clip that failed is tried again at its next
        // start.
        buffers[clip->id()] = Buffer{id, clip};
        return id;
    }
    ALint state(ALuint source) const {
        // Stays AL_STOPPED if the query writes nothing, so such a source is cleaned up as
        // finished.
        ALint s = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &s);
        return s;
    }
};

AudioSystem::AudioSystem(Runtime& runtime, Output output, std::unique_ptr<Device> device, int sampleRate)
    : runtime_(runtime), output_(output), device_(std::move(device)), sampleRate_(sampleRate) {}

// Defined here, where Device is a complete type, as its unique_ptr needs in order to delete it.
AudioSystem::~AudioSystem() = default;

std::unique_ptr<AudioSystem> AudioSystem::openDevice(Runtime& runtime) {
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (!device->device) {
        reportSilence("No sound device could be opened.");
        return silent(runtime);
    }
    if (!device->makeContext(nullptr)) {
        reportSilence("The sound device opened but refused an audio context.");
        return silent(runtime);
    }
    ALCint rate = 0;
    alcGetIntegerv(device->device, ALC_FREQUENCY, 1, &rate);
    return std::unique_ptr<AudioSystem>(new AudioSystem(runtime, Output::Device, std::move(device), rate));
}

std::unique_ptr<AudioSystem> AudioSystem::openLoopback(Runtime& runtime, int sampleRate) {
#ifndef QUENDREL_AL_LOOPBACK
    (void)sampleRate;
    reportSilence("The loopback sound device is not available.");
    return silent(runtime);
#else
    auto device = std::make_unique<Device>();
    device->device = alcLoopbackOpenDeviceSOFT(nullptr);
    // The null check comes first, because the format query needs an open device.
    if (!device->device ||
        !alcIsRenderFormatSupportedSOFT(device->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        reportSilence("The loopback sound device is not available.");
        return silent(runtime);
    }
    // No limiter and no HRTF: the rendered mix is exactly the sum of the voices.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    if (!device->makeContext(attributes)) {
        reportSilence("The loopback sound device refused an audio context.");
        return silent(runtime);
    }
    return std::unique_ptr<AudioSystem>(new AudioSystem(runtime, Output::Loopback, std::move(device), sampleRate));
#endif
}

std::unique_ptr<AudioSystem> AudioSystem::silent(Runtime& runtime) {
    // Uses new because the constructor is private and make_unique could not call it. The null
    // device is what the voice calls test for.
    return std::unique_ptr<AudioSystem>(new AudioSystem(runtime, Output::Silent, nullptr, 0));
}

AudioSystem& AudioSystem::of(Runtime& runtime) {
    if (auto* existing = runtime.system<AudioSystem>()) return *existing;
    return runtime.addSystem(silent(runtime));
}

// ------------------------------------------------------------------ pause

void AudioSystem::setPaused(bool paused) {
    // A second pause in a row would otherwise move pausedSince_ forward, and the time already
    // paused would count as played.
    if (paused == paused_) return;
    const double now = runtime_.clock().realTime();
    if (paused) {
        pausedSince_ = now;
    } else {
        pausedTotal_ += now - pausedSince_;
    }
    paused_ = paused;
    // The pause times are updated before this return, so the clock stands still in silent runs
    // too.
    if (!device_) return;
    device_->use();
    for (auto& [handle, v] : device_->voices) {
        const ALint state = device_->state(v.source);
        if (paused && state == AL_PLAYING) alSourcePause(v.source);
        // AL_INITIAL is a voice started during the pause and never played. Stopped voices are left
        // out, because playing one again would restart a finished sound.
        if (!paused && !v.held && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(v.source);
    }
}

// Paused at 10 s and lifted at 14 s, it reads 10 throughout the pause (at 12: 12 - 0 - 2) and 16
// at real time 20 (20 - 4).
double AudioSystem::audioClock() const {
    const double now = runtime_.clock().realTime();
    return now - pausedTotal_ - (paused_ ? now - pausedSince_ : 0.0);
}

void AudioSystem::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.f, 1.f);
    if (!device_) return;
    device_->use();
    // OpenAL multiplies this with each voice's gain, so 0.5 here and 0.5 on a voice gives 0.25,
    // and the voices need no update.
    alListenerf(AL_GAIN, listenerVolume_);
}

// ----------------------------------------------------------------- voices

unsigned AudioSystem::startVoice(const AudioClipPtr& clip, bool loop, float gain, float pitch, bool held) {
    // The 0 returned here and on the failures below can go to the other voice calls, which ignore
    // it.
    if (!device_ || !clip || clip->sampleCount() == 0) return 0;
    device_->use();
    const ALuint buffer = device_->bufferFor(clip);
    if (!buffer) return 0;
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        Log::error("The sound device has no free voice for clip \"" + clip->name() + "\".");
        return 0;
    }
    // Relative to the listener at offset zero, so the sound sits at the listener wherever that is.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, std::clamp(gain, 0.f, 1.f));
    alSourcef(source, AL_PITCH, devicePitch(pitch));
    // An unplayed source stays AL_INITIAL, not AL_STOPPED, so endFrame does not delete it before
    // the pause or hold lifts.
    if (!paused_ && !held) alSourcePlay(source);
    const unsigned handle = device_->nextHandle++;
    device_->voices[handle] = Device::Voice{source, clip, held};
    return handle;
}

void AudioSystem::holdVoice(unsigned handle, bool held) {
    if (!device_ || !handle) return;
    auto it = device_->voices.find(handle);
    if (it == device_->voices.end() || it->second.held == held) return;
    device_->use();
    it->second.held = held;
    const ALint state = device_->state(it->second.source);
    if (held && state == AL_PLAYING) alSourcePause(it->second.source);
    // If the global pause is still on, only the flag changes, and setPaused(false) starts the
    // voice later.
    if (!held && !paused_ && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(it->second.source);
}

void AudioSystem::playDetached(const AudioClipPtr& clip, float gain) {
    // Muted, a button press makes no sound now and none later: a queue of
    // clicks must not burst out when sound comes back.
    if (paused_) return;
    // The handle is dropped, so nothing can stop this voice. It must not loop;
    // releaseFinishedVoices deletes it when it ends.
    startVoice(clip, false, gain, 1.f, false);
}

void AudioSystem::stopVoice(unsigned handle) {
    if (!device_ || !handle) return;
    auto it = device_->voices.find(handle);
    if (it == device_->voices.end()) return;
    device_->use();
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    device_->voices.erase(it);
}

void AudioSystem::setVoiceGain(unsigned handle, float gain) {
    if (!device_ || !handle) return;
    auto it = device_->voices.find(handle);
    if (it == device_->voices.end()) return;
    device_->use();
    alSourcef(it->second.source, AL_GAIN, std::clamp(gain, 0.f, 1.f));
}

void AudioSystem::setVoicePitch(unsigned handle, float pitch) {
    if (!device_ || !handle) return;
    auto it = device_->voices.find(handle);
    if (it == device_->voices.end()) return;
    device_->use();
    alSourcef(it->second.source, AL_PITCH, devicePitch(pitch));
}

std::size_t AudioSystem::activeVoices() const {
    if (!device_) return 0;
    device_->use();
    std::size_t n = 0;
    // Paused voices and those waiting to start count as well; only stopped ones do not.
    for (auto& [handle, v] : device_->voices) n += device_->state(v.source) != AL_STOPPED;
    return n;
}

void AudioSystem::releaseFinishedVoices() {
    if (!device_) return;
    device_->use();
    // Voices go first: erasing one may drop the last reference to its clip, so the buffer loop
    // below can free that buffer in the same pass, with no source still attached.
    for (auto it = device_->voices.begin(); it != device_->voices.end();) {
        if (device_->state(it->second.source) == AL_STOPPED) {
            alDeleteSources(1, &it->second.source);
            it = device_->voices.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = device_->buffers.begin(); it != device_->buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = device_->buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioSystem::endFrame() { releaseFinishedVoices(); }

std::vector<float> AudioSystem::renderStereo(std::size_t frames) {
    // Two floats per frame, left and right: 441 frames give 882 values. Outputs other than
    // loopback return them as zeros.
    std::vector<float> mix(frames * 2, 0.f);
    if (output_ != Output::Loopback || frames == 0) return mix;
#ifdef QUENDREL_AL_LOOPBACK
    device_->use();
    // The loopback device moves its voices on only by the frames rendered here, not by real time.
    alcRenderSamplesSOFT(device_->device, mix.data(), static_cast<ALCsizei>(frames));
#endif
    return mix;
}

}  // namespace quendrel
