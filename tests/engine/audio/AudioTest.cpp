// What the mix sounds like, rendered on the loopback device, and what the game
// reads back from its sources with and without a sound device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/platform/Log.hpp"

using namespace quendrel;

namespace {

// No playback backend at all, so "no sound device" is the same on every machine
// (the loopback device needs none). Set before OpenAL first reads its settings.
const bool kNoBackends = [] {
    // The last argument replaces a value already set in the environment, so a developer's own
    // setting cannot change the results.
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
    return true;
}();

// Clips and loopback device share this rate, so at pitch 1 one clip sample fills one output frame.
// A 441 Hz tone then repeats every 50 samples.
constexpr int kRate = 22050;
constexpr double kFrame = 1.0 / 60.0;

// Builds a mono sine clip, its length cut to whole samples: 0.5 s gives 11025.
AudioClipPtr tone(double seconds, double hz = 441.0, float amplitude = 0.5f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2 * 3.14159265358979 * hz * i / kRate));
    return AudioClip::fromFloat("tone", kRate, s);
}

// Reads the first sample of each stereo pair over the half-open range of frames. The range must
// not be empty, since its length is the divisor, and must lie within the buffer.
double rms(const std::vector<float>& stereo, std::size_t fromFrame, std::size_t toFrame) {
    double sum = 0;
    for (std::size_t f = fromFrame; f < toFrame; ++f) sum += stereo[2 * f] * stereo[2 * f];
    return std::sqrt(sum / static_cast<double>(toFrame - fromFrame));
}

// Seconds until the last frame that is not silent.
double soundingLength(const std::vector<float>& stereo) {
    // Holds the index after the last loud frame, so a silent buffer gives 0 seconds.
    std::size_t last = 0;
    for (std::size_t f = 0; f < stereo.size() / 2; ++f)
        if (std::abs(stereo[2 * f]) > 1e-3f) last = f + 1;
    return static_cast<double>(last) / kRate;
}

std::size_t frames(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

// Gives each test a fresh runtime with a loopback mixer and one source. Two clocks are driven by
// hand: renderStereo moves the mix on, while runFrames moves the time by which isPlaying is
// judged. Neither moves the other, so a test that needs both in step advances each by the same
// time. The raw pointers refer to things held by rt and are good only while it lives.
class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kNoBackends);
        audio = &rt.addSystem(AudioSystem::openLoopback(rt, kRate));
        ASSERT_EQ(audio->output(), AudioSystem::Output::Loopback);
        source = &rt.createObject("car").add<AudioSource>();
    }
    Runtime rt;
    AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(LoopbackTest, PitchScalesHowLongAClipSoundsAndHowLongItReadsAsPlaying) {
    struct Case {
        float pitch;
        double expected;  // seconds of a 0.5 s clip
    } cases[] = {{1.f, 0.5}, {2.f, 0.25}, {0.5f, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        source->clip = tone(0.5);
        source->setPitch(c.pitch);
        source->play();
        // The 1.5 s rendered outlast the longest case, 1 s at half pitch, so the end of the sound
        // falls inside the buffer.
        EXPECT_NEAR(soundingLength(audio->renderStereo(frames(1.5))), c.expected, 0.005);

        source->play();  // the same again, through the frame clock
        // Stops two frames short of the end, and the four frames after it cross it. At pitch 2,
        // 0.25 s is 15 frames: 13 still play, 17 do not.
        const int framesBefore = static_cast<int>(c.expected / kFrame) - 2;
        rt.runFrames(framesBefore, kFrame);
        EXPECT_TRUE(source->isPlaying());
        rt.runFrames(4, kFrame);
        EXPECT_FALSE(source->isPlaying());
        // Clears what is left in the mix, because the next case measures its length from the start
        // of its own buffer.
        source->stop();
        audio->renderStereo(frames(1.5));
    }
}

TEST_F(LoopbackTest, ChangingPitchMidwayCountsTheTimeAlreadyPlayed) {
    source->clip = tone(0.5);
    source->play();
    rt.runFrames(12, kFrame);  // 0.2 s at pitch 1
    source->setPitch(2.f);     // the remaining 0.3 s of clip now take 0.15 s
    rt.runFrames(8, kFrame);   // 0.133 s
    EXPECT_TRUE(source->isPlaying());
    rt.runFrames(2, kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(LoopbackTest, SourceAndListenerVolumeScaleTheLevel) {
    struct Case {
        float source, listener, level;
    } cases[] = {{0.5f, 1.f, 0.5f}, {1.f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.25f}, {0.f, 1.f, 0.f}};
    source->clip = tone(0.2);
    // The clip lasts 0.2 s and each measurement 0.5 s, so without the loop the buffers would end
    // in silence.
    source->loop = true;
    source->play();
    audio->renderStereo(frames(0.1));
    // The level with both volumes untouched is the yardstick for every case. The assertion after
    // it keeps the later division away from zero.
    const double full = rms(audio->renderStereo(frames(0.5)), 0, frames(0.5));
    ASSERT_GT(full, 0.05);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " x " << c.listener);
        source->setVolume(c.source);
        audio->setListenerVolume(c.listener);
        audio->renderStereo(frames(0.1));  // past the device's gain ramp
        EXPECT_NEAR(rms(audio->renderStereo(frames(0.5)), 0, frames(0.5)) / full, c.level, 0.01);
    }
}

TEST_F(LoopbackTest, GlobalPauseSilencesTheMixAndHoldsEveryPlayPosition) {
    source->clip = tone(0.5);
    source->play();
    rt.runFrames(12, kFrame);  // 0.2 s in
    // Brings the mix to the same 0.2 s that the frame clock has just reached.
    audio->renderStereo(frames(0.2));
    audio->setPaused(true);
    AudioSource& other = rt.createObject("horn").add<AudioSource>();
    other.playOneShot(tone(0.3, 882.0));  // asked for while paused: waits
    const std::vector<float> pausedMix = audio->renderStereo(frames(0.5));
    // The first 10 ms are left out, which allows the mix a short fade when the pause sets in.
    EXPECT_LT(rms(pausedMix, frames(0.01), frames(0.5)), 1e-6);
    rt.runFrames(120, kFrame);  // two seconds pass; nothing plays on
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(other.isPlaying());

    audio->setPaused(false);
    EXPECT_GT(rms(audio->renderStereo(frames(0.1)), 0, frames(0.1)), 0.05);
    rt.runFrames(16, kFrame);  // 0.27 s: the first has 0.3 s left, the one-shot 0.3 s
    EXPECT_TRUE(source->isPlaying());
    rt.runFrames(4, kFrame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(other.isPlaying());
}

TEST_F(LoopbackTest, OneShotsOverlapTheMainClipAndEndByThemselves) {
    source->clip = tone(0.2);
    source->loop = true;
    source->play();
    audio->renderStereo(frames(0.1));
    const double loopLevel = rms(audio->renderStereo(frames(0.2)), 0, frames(0.2));
    // The one-shot lasts 0.3 s. The window from 0.05 to 0.25 s lies inside the overlap, and the
    // one from 0.35 s on lies after it, where the level must be back within 2 percent of the loop
    // alone.
    source->playOneShot(tone(0.3, 441.0));  // in phase-free overlap: the level rises
    const std::vector<float> mix = audio->renderStereo(frames(0.6));
    EXPECT_GT(rms(mix, frames(0.05), frames(0.25)), loopLevel * 1.2);
    EXPECT_NEAR(rms(mix, frames(0.35), frames(0.6)), loopLevel, loopLevel * 0.02);

    // Twenty frames are 0.333 s, past the one-shot's 0.3 s, so what still reads as playing is the
    // loop.
    rt.runFrames(20, kFrame);
    EXPECT_TRUE(source->isPlaying());  // the loop plays on
    source->stop();
    audio->renderStereo(frames(0.05));
    rt.runFrame(kFrame);
    EXPECT_EQ(audio->activeVoices(), 0u);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(LoopbackTest, HidingTheObjectStopsItsSounds) {
    source->clip = tone(0.5);
    source->loop = true;
    source->play();
    // isPlaying must turn false at once, with no frame run in between. The clip loops, so the
    // silence cannot come from its running out.
    source->object().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    audio->renderStereo(frames(0.02));
    EXPECT_LT(rms(audio->renderStereo(frames(0.2)), 0, frames(0.2)), 1e-6);
}

TEST_F(LoopbackTest, ASourcePausedOnItsOwnHoldsUntilLetGoWhateverTheGlobalPauseDoes) {
    source->clip = tone(0.5);
    source->play();
    rt.runFrames(12, kFrame);  // 0.2 s in
    audio->renderStereo(frames(0.2));
    source->pause();
    EXPECT_LT(rms(audio->renderStereo(frames(0.3)), frames(0.01), frames(0.3)), 1e-6);
    audio->setPaused(true);
    audio->setPaused(false);  // the global pause lifting leaves the source's own
    EXPECT_LT(rms(audio->renderStereo(frames(0.3)), frames(0.01), frames(0.3)), 1e-6);
    // Two seconds would use up the remaining 0.3 s several times over if the hold did not stop the
    // clock for this source. A held source reads as both playing and paused.
    rt.runFrames(120, kFrame);
    EXPECT_TRUE(source->isPlaying()) << "held, not ended";
    EXPECT_TRUE(source->isPaused());

    source->unPause();
    EXPECT_GT(rms(audio->renderStereo(frames(0.1)), 0, frames(0.1)), 0.05);
    rt.runFrames(16, kFrame);  // 0.27 of the 0.3 s left
    EXPECT_TRUE(source->isPlaying());
    rt.runFrames(4, kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(LoopbackTest, ADetachedSoundEndsByItselfAndIsDroppedWhilePaused) {
    audio->playDetached(tone(0.3));
    rt.runFrame(kFrame);
    EXPECT_GT(rms(audio->renderStereo(frames(0.2)), 0, frames(0.2)), 0.1);
    // Together with the render before it this makes 0.4 s, more than the clip's 0.3 s. The frame
    // that follows comes before the voice count is read.
    audio->renderStereo(frames(0.2));
    rt.runFrame(kFrame);
    EXPECT_EQ(audio->activeVoices(), 0u) << "it ends by itself";

    audio->setPaused(true);
    // Unlike a one-shot on a source, which waits for the pause to lift, a detached sound asked for
    // during a pause is dropped.
    audio->playDetached(tone(0.3));
    audio->setPaused(false);
    EXPECT_LT(rms(audio->renderStereo(frames(0.3)), 0, frames(0.3)), 1e-6) << "no click saved up for later";
}

TEST(SilentAudio, WithoutADeviceTheGameIsToldSoOnceAndSourcesKeepTime) {
    ASSERT_TRUE(kNoBackends);
    Runtime rt;
    // The count is compared as a difference, so messages logged earlier do not matter. Two
    // runtimes open the device below, yet one message is expected.
    const std::size_t before = Log::count("No sound device could be opened. The game runs without sound.");
    AudioSystem& audio = rt.addSystem(AudioSystem::openDevice(rt));
    ASSERT_EQ(audio.output(), AudioSystem::Output::Silent);
    Runtime second;
    second.addSystem(AudioSystem::openDevice(second));
    EXPECT_EQ(Log::count("No sound device could be opened. The game runs without sound.") - before, 1u);

    AudioSource& beep = rt.createObject("beep").add<AudioSource>();
    AudioSource& crash = rt.createObject("crash").add<AudioSource>();
    beep.clip = ClipLibrary::reverseBeep();
    beep.loop = true;
    beep.setPitch(3.f);
    beep.play();
    crash.playOneShot(ClipLibrary::crash());
    rt.runFrames(30, kFrame);  // 0.5 s: the crash (about 0.6 s) still sounds
    EXPECT_TRUE(crash.isPlaying());
    rt.runFrames(10, kFrame);
    EXPECT_FALSE(crash.isPlaying());
    // By now 640 frames, over ten seconds, have passed, so the beep plays on only because it
    // loops. No voices are in use, so both sources keep time without them.
    rt.runFrames(600, kFrame);
    EXPECT_TRUE(beep.isPlaying());
    EXPECT_EQ(audio.activeVoices(), 0u);
}

TEST(ClipLibraryTest, ClipsStartAndEndQuietlyAndTheEngineLoopJoinsWithoutAClick) {
    struct Case {
        const char* name;
        AudioClipPtr clip;
        double minLength, maxLength;
    } cases[] = {
        {"engine", ClipLibrary::engineLoop(), 0.1, 1.0},    {"crash", ClipLibrary::crash(), 0.3, 1.5},
        {"beep", ClipLibrary::reverseBeep(), 0.3, 1.0},     {"click", ClipLibrary::buttonClick(), 0.01, 0.2},
        {"jingle", ClipLibrary::successJingle(), 0.5, 2.0}, {"chime", ClipLibrary::parkChime(), 0.3, 1.0},
        {"bump", ClipLibrary::bump(), 0.1, 0.5},
        // Loops:
        {"engine load", ClipLibrary::engineLoad(), 0.1, 1.0}, {"squeal", ClipLibrary::tyreSqueal(), 0.1, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& s = c.clip->samples();
        ASSERT_GT(s.size(), 2u);
        EXPECT_GE(c.clip->length(), c.minLength);
        EXPECT_LE(c.clip->length(), c.maxLength);
        int peak = 0, steepest = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(int(s[i])));
            // Finds the largest jump between neighbouring samples. The first sample has none
            // before it and is skipped.
            if (i) steepest = std::max(steepest, std::abs(int(s[i]) - int(s[i - 1])));
        }
        EXPECT_GT(peak, 3000) << "audible";
        EXPECT_LT(peak, 32767) << "not clipped";
        // The jump a loop makes from its last sample back to its first. With ends of 0 and -400
        // the seam is 400, which passes if the steepest step inside the clip is 900.
        const int seam = std::abs(int(s.front()) - int(s.back()));
        const std::string name = c.name;
        if (name == "engine" || name == "engine load" || name == "squeal") {
            // Played looped, the last sample runs into the first: that step must
            // look like any other step of the wave.
            EXPECT_LE(seam, steepest);
        } else {
            // Clips outside the loop group start from silence and fall back to it, so a large
            // value at either end would be heard as a click.
            EXPECT_LT(std::abs(int(s.front())), 300);
            EXPECT_LT(std::abs(int(s.back())), 300);
        }
    }
}

}  // namespace
