#pragma once
// A sound emitter on a scene object: one main clip (play, stop, loop) plus any
// number of overlapping one-shots. Sounds are not placed in space: every source
// plays at the listener, as the game's sounds are all the player's own car.
//
// isPlaying() is worked out from the play position (real time since play, times
// the pitch, held still while the global pause is on), so game logic that asks
// "is the beep already playing?" gets the same answer with or without a sound
// device. Deactivating or destroying the object stops its sounds.
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"

namespace quendrel {

class AudioSystem;

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;  // starts the clip whenever the source becomes active

    AudioSource() = default;
    AudioSource(const AudioSource& other);

    void play();  // from the start; restarts a clip already playing
    void stop();  // the main clip and every one-shot
    // True while the main clip or a one-shot is still sounding.
    bool isPlaying() const;
    // Plays the clip once over whatever this source is playing; it ends by itself.
    void playOneShot(AudioClipPtr oneShot, float volumeScale = 1.f);
    // This source's own pause (the game's pause panel holds the car's loops):
    // every sound of it stops where it is and goes on at unPause. A paused
    // source still reads as playing; what it starts while paused waits too.
    void pause();
    void unPause();
    bool isPaused() const { return paused_; }

    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // playback rate: 2 plays twice as fast and an octave up
    float volume() const { return volume_; }
    void setVolume(float volume);  // 0..1

    void onActivated() override;
    void onDeactivated() override;
    void onDestroy() override;

private:
    friend class AudioSystem;
    struct Voice {
        AudioClipPtr clip;
        double position = 0.0;  // clip seconds played
        float volumeScale = 1.f;
        bool loop = false;
        unsigned handle = 0;  // the audio system's device voice; 0 = none
    };
    AudioSystem* system() const;
    // Brings the play positions up to the audio clock and drops finished one-shots.
    void advance() const;
    bool sounding(const Voice& v) const;

    float pitch_ = 1.f;
    float volume_ = 1.f;
    bool paused_ = false;
    mutable bool mainActive_ = false;
    mutable Voice main_;
    mutable std::vector<Voice> oneShots_;
    mutable double clockMark_ = 0.0;  // audio clock at the last advance
};

}  // namespace quendrel
