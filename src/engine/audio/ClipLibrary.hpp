#pragma once
// The game's sounds, synthesised at start-up (there are no sound files).
#include "engine/audio/AudioClip.hpp"

namespace quendrel {

class ClipLibrary {
public:
    static constexpr int kSampleRate = 22050;

    // A steady engine note to play looped; its pitch follows the car's speed.
    // Every partial fits a whole number of cycles, so the loop joins without a click.
    // At pitch 1 its fundamental (the firing rate) is kEngineFiringHz.
    static constexpr double kEngineFiringHz = 100.0;
    static AudioClipPtr engineLoop();
    // The same engine under load, harsher and louder, at the same firing rate:
    // a layer that swells while the motor pulls, at the engine loop's pitch.
    static AudioClipPtr engineLoad();
    // A tyre screech to play looped, its volume following how hard the tyres slide.
    static AudioClipPtr tyreSqueal();
    // A light touch: a dull knock, about 0.25 s.
    static AudioClipPtr bump();
    // A hit: a noise burst over a low thump, about 0.6 s.
    static AudioClipPtr crash();
    // One beep and the pause after it (0.5 s), to play looped while reversing.
    static AudioClipPtr reverseBeep();
    // A short tick for UI buttons.
    static AudioClipPtr buttonClick();
    // A rising four-note arpeggio for a parked car or a finished level.
    static AudioClipPtr successJingle();
    // Two quick bell notes for one car parked, when more are to come.
    static AudioClipPtr parkChime();
};

}  // namespace quendrel
