/*
 * Tracks what a scene object is playing by arithmetic on the audio clock, and passes each start,
 * stop, pause, pitch and volume change on to the matching device voice. No per-frame update moves
 * the positions: advance() catches up on demand, so it has to run before the pitch or pause state
 * changes and before the positions are read. Whether a sound has ended is judged from its position
 * and clip length, not from the device.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {
namespace {
// The pitch the position advances at; the device clamps alike (no reverse play).
double playRate(float pitch) { return std::clamp(static_cast<double>(pitch), 0.01, 10.0); }
}  // namespace

// The voices, their handles, the pause and the clock mark stay at their defaults, so a copy starts
// silent. With a shared handle, stopping one source would cut off the other.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      pitch_(other.pitch_),
      volume_(other.volume_) {}

AudioSystem* AudioSource::system() const { return &AudioSystem::of(runtime()); }

bool AudioSource::sounding(const Voice& v) const { return v.clip && (v.loop || v.position < v.clip->length()); }

void AudioSource::advance() const {
    const double now = system()->audioClock();
    const double played = (now - clockMark_) * playRate(pitch_);
    // The mark moves even when the next line returns, so paused time is used up and not credited
    // later. At pitch 2, 0.5 s on the clock adds 1.0 s of clip.
    clockMark_ = now;
    if (played <= 0.0 || paused_) return;
    if (mainActive_) {
        main_.position += played;
        if (!sounding(main_)) mainActive_ = false;
    }
    for (Voice& v : oneShots_) v.position += played;
    std::erase_if(oneShots_, [this](const Voice& v) { return !sounding(v); });
}

void AudioSource::play() {
    advance();
    AudioSystem* audio = system();
    // A clip that ran out clears mainActive_ but leaves its handle, so both are checked. The stop
    // also happens when no new clip can start.
    if (mainActive_ || main_.handle) audio->stopVoice(main_.handle);
    main_ = Voice{};
    mainActive_ = false;
    if (!clip || clip->sampleCount() == 0) return;
    main_.clip = clip;
    main_.loop = loop;
    main_.handle = audio->startVoice(clip, loop, volume_, pitch_, paused_);
    mainActive_ = true;
}

void AudioSource::stop() {
    // Leaving early also keeps system() from adding an audio system to the runtime just to stop
    // nothing.
    if (!mainActive_ && !main_.handle && oneShots_.empty()) return;
    AudioSystem* audio = system();
    audio->stopVoice(main_.handle);
    for (const Voice& v : oneShots_) audio->stopVoice(v.handle);
    main_ = Voice{};
    mainActive_ = false;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    advance();
    return mainActive_ || !oneShots_.empty();
}

void AudioSource::playOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot || oneShot->sampleCount() == 0) return;
    advance();
    Voice v;
    v.clip = oneShot;
    v.volumeScale = std::clamp(volumeScale, 0.f, 1.f);
    v.handle = system()->startVoice(oneShot, false, volume_ * v.volumeScale, pitch_, paused_);
    oneShots_.push_back(std::move(v));
}

void AudioSource::pause() {
    if (paused_) return;
    advance();  // the time until now was played
    paused_ = true;
    AudioSystem* audio = system();
    audio->holdVoice(main_.handle, true);
    for (const Voice& v : oneShots_) audio->holdVoice(v.handle, true);
}

void AudioSource::unPause() {
    if (!paused_) return;
    advance();  // the paused time moves the mark only
    paused_ = false;
    AudioSystem* audio = system();
    audio->holdVoice(main_.handle, false);
    for (const Voice& v : oneShots_) audio->holdVoice(v.handle, false);
}

void AudioSource::setPitch(float pitch) {
    if (!std::isfinite(pitch)) return;  // a speed gone wrong must not stall the sound
    advance();                          // the time so far was played at the old pitch
    pitch_ = pitch;
    AudioSystem* audio = system();
    audio->setVoicePitch(main_.handle, pitch_);
    for (const Voice& v : oneShots_) audio->setVoicePitch(v.handle, pitch_);
}

void AudioSource::setVolume(float volume) {
    // NaN would pass through std::clamp unchanged. No advance() is needed, since volume does not
    // affect position.
    if (!std::isfinite(volume)) return;
    volume_ = std::clamp(volume, 0.f, 1.f);
    AudioSystem* audio = system();
    audio->setVoiceGain(main_.handle, volume_);
    for (const Voice& v : oneShots_) audio->setVoiceGain(v.handle, volume_ * v.volumeScale);
}

void AudioSource::onActivated() {
    if (playOnAwake) play();
}

void AudioSource::onDeactivated() { stop(); }

void AudioSource::onDestroy() { stop(); }

}  // namespace quendrel
