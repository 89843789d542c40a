// The game heard through OpenAL Soft's loopback device: every frame's sound is
// rendered into memory, so the test listens to the real mix. The engine's note
// rises with the car's speed, and each event (squeal, a soft and a hard hit, a
// button's click, the park chime, the level's jingle) can be heard; the mute
// setting silences them and the pause panel holds the car's loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "content/CarBuilder.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/GameAudio.hpp"
#include "game/hud/ParkFanfare.hpp"
#include "game/vehicle/CarSounds.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

constexpr int kRate = content::kLoopbackRate;
constexpr std::size_t kPerFrame = kRate / 60;  // the program's frame: 1/60 s
// Louder than this is heard; a silent mix renders exact zeros.
constexpr double kAudible = 0.01;
constexpr double kSilent = 1e-5;

SceneObject* under(SceneObject* o, const std::string& name) {
    if (!o || o->name() == name) return o;
    for (SceneObject* c : o->children())
        if (SceneObject* found = under(c, name)) return found;
    return nullptr;
}

class SoundLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(AudioSystem::of(*world.runtime).output(), AudioSystem::Output::Loopback);
        CarController::reverse(*world.runtime) = false;
    }
    // Level 1 with no obstacles but those given, on a wide ground.
    void load(std::vector<content::ObstacleLayout> obstacles = {}) {
        world.loadLevel(1, [obstacles](content::LevelLayout& l) {
            l.obstacles = obstacles;
            l.groundHalfSize = 120.f;
        });
        frames(1);
    }
    void hold(const std::set<Key>& keys) {
        for (Key k : {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow})
            keys.count(k) ? world.input().keyDown(k) : world.input().keyUp(k);
    }
    // Runs frames and renders each one's sound (left channel) onto the mix.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.frames(1);
            const std::vector<float> stereo = AudioSystem::of(*world.runtime).renderStereo(kPerFrame);
            for (std::size_t f = 0; f < kPerFrame; ++f) mix.push_back(stereo[2 * f]);
        }
    }
    void play(double seconds) { frames(GameWorld::framesFor(seconds)); }
    std::size_t now() const { return mix.size(); }
    double rms(std::size_t from, std::size_t to) const {
        to = std::min(to, mix.size());
        if (to <= from) return 0.0;
        double sum = 0.0;
        for (std::size_t i = from; i < to; ++i) sum += double(mix[i]) * mix[i];
        return std::sqrt(sum / double(to - from));
    }
    // The loudest 50 ms of the mix from a mark on.
    double loudest(std::size_t from) const {
        double most = 0.0;
        for (std::size_t i = from; i + kRate / 20 <= mix.size(); i += kRate / 100)
            most = std::max(most, rms(i, i + kRate / 20));
        return most;
    }
    // The fundamental (40 Hz to 1 kHz) of the mix's end, by autocorrelation: the shortest
    // lag that matches the signal nearly as well as the best lag does.
    double fundamental() const {
        const std::size_t window = kRate / 20, shortest = kRate / 1000, longest = kRate / 40;
        const std::size_t start = mix.size() - window - longest;
        std::vector<double> match(longest + 1, 0.0);
        double best = 0.0;
        for (std::size_t lag = shortest; lag <= longest; ++lag) {
            double xy = 0, xx = 0, yy = 0;
            for (std::size_t i = start; i < start + window; ++i) {
                xy += double(mix[i]) * mix[i + lag];
                xx += double(mix[i]) * mix[i];
                yy += double(mix[i + lag]) * mix[i + lag];
            }
            match[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
            best = std::max(best, match[lag]);
        }
        for (std::size_t lag = shortest + 1; lag < longest; ++lag)
            if (match[lag] >= 0.9 * best && match[lag] >= match[lag - 1] && match[lag] >= match[lag + 1])
                return double(kRate) / double(lag);
        return 0.0;
    }
    CarSounds& sounds() { return *world.car(0)->get<CarSounds>(); }

    GameWorld world{GameWorld::quickServices(), content::SoundOutput::Loopback};
    std::vector<float> mix;
};

TEST_F(SoundLoopbackTest, TheEngineNoteRisesWithTheCarsSpeed) {
    load();
    hold({Key::UpArrow});
    double last = 0.0;
    for (double seconds : {0.3, 1.2, 2.5}) {
        play(seconds);
        const float pitch = sounds().engineSound->pitch();
        const double heard = fundamental();
        SCOPED_TRACE(testing::Message() << "speed " << world.controller(0).currentSpeed << ", pitch " << pitch);
        EXPECT_NEAR(heard, ClipLibrary::kEngineFiringHz * pitch, ClipLibrary::kEngineFiringHz * pitch * 0.06);
        EXPECT_GT(heard, last * 1.2);
        last = heard;
    }
    EXPECT_FALSE(sounds().tyreSqueal->isPlaying()) << "straight ahead";
}

TEST_F(SoundLoopbackTest, AHardTurnSquealsOverASilencedEngine) {
    load();
    sounds().engineSound->setVolume(0.f);  // the load layer follows it
    hold({Key::UpArrow});
    play(3.5);
    const std::size_t straight = now();
    play(0.5);
    EXPECT_LT(loudest(straight), kSilent) << "nothing but the silenced engine";
    hold({Key::UpArrow, Key::RightArrow});
    const std::size_t turn = now();
    play(1.0);
    EXPECT_GT(loudest(turn), 5 * kAudible);
}

TEST_F(SoundLoopbackTest, AHitSoundsAsHardAsItWas) {
    struct Case {
        const char* name;
        float gap;  // of the wall ahead of car 0's nose
        bool soft;
    } cases[] = {{"a nudge", 0.15f, true}, {"a hit at speed", 14.f, false}};
    double level[2] = {0.0, 0.0};
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        mix.clear();
        content::ObstacleLayout wall;
        wall.pose = {-4.f, -12.f + content::kCarLength * 0.5f + c.gap + 0.2f, 0.f};
        wall.size = {3.f, 1.2f, 0.4f};
        load({wall});
        sounds().engineSound->setVolume(0.f);
        sounds().setEnabled(false);  // no squeal in the hit
        hold({Key::UpArrow});
        const float health = CarController::healthValue(*world.runtime);
        std::size_t hit = 0;
        for (int f = 0; f < 60 * 6 && !hit; ++f) {
            frames(1);
            if (CarController::healthValue(*world.runtime) < health) hit = now() - kPerFrame;
        }
        ASSERT_GT(hit, 0u) << "the car reaches the wall";
        hold({});
        play(0.6);
        level[i] = loudest(hit);
        EXPECT_GT(level[i], kAudible);
    }
    EXPECT_GT(level[1], 2.5 * level[0]) << "the hit at speed is much the louder";
}

TEST_F(SoundLoopbackTest, AButtonClicksAndThePausePanelHoldsTheCarsLoops) {
    load();
    hold({Key::UpArrow});
    play(1.0);
    const std::size_t driving = now();
    play(0.2);
    EXPECT_GT(rms(driving, now()), kAudible) << "the engine";
    Button* pause = under(world.runtime->findByName("Canvas"), "PauseButton")->get<Button>();
    ASSERT_NE(pause, nullptr);
    const std::size_t pressed = now();
    world.duringFrame([&] { pause->click(); });
    const std::vector<float> stereo = AudioSystem::of(*world.runtime).renderStereo(kPerFrame * 3);
    for (std::size_t f = 0; f < kPerFrame * 3; ++f) mix.push_back(stereo[2 * f]);
    EXPECT_GT(loudest(pressed), kAudible) << "the click";
    const std::size_t paused = now();
    play(0.5);
    EXPECT_LT(rms(paused, now()), kSilent) << "paused, the engine holds";

    // Muted, a press makes no sound, and none when the sound comes back.
    setGlobalAudioPause(*world.runtime, true);
    const std::size_t mutedPress = now();
    world.duringFrame([&] { pause->click(); });
    play(0.1);
    setGlobalAudioPause(*world.runtime, false);
    play(0.2);
    EXPECT_LT(rms(mutedPress, now()), kSilent);
}

TEST_F(SoundLoopbackTest, TheChimeMarksAParkAndTheJingleTheLastAndMuteSilencesThem) {
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "sound on");
        mix.clear();
        world.loadLevel(1, GameWorld::carsInTheirBays);
        frames(1);
        for (int k = 0; k < 3; ++k) world.car(k)->get<CarController>()->engineSound->setVolume(0.f);
        setGlobalAudioPause(*world.runtime, muted);
        ParkFanfare* fanfare = world.runtime->findComponents<ParkFanfare>().front();
        std::size_t chime = 0, jingle = 0;
        for (int f = 0; f < 60 * 20 && !jingle; ++f) {
            frames(1);
            if (!chime && fanfare->parkSound->isPlaying()) chime = now() - kPerFrame;
            if (!jingle && fanfare->levelSound->isPlaying()) jingle = now() - kPerFrame;
        }
        ASSERT_GT(chime, 0u) << "car 0 parks";
        ASSERT_GT(jingle, 0u) << "the last car parks";
        frames(30);
        const double chimeLevel = rms(chime, chime + kRate / 4), jingleLevel = rms(jingle, jingle + kRate / 2);
        if (muted) {
            EXPECT_LT(chimeLevel, kSilent);
            EXPECT_LT(jingleLevel, kSilent);
        } else {
            EXPECT_GT(chimeLevel, kAudible);
            EXPECT_GT(jingleLevel, kAudible);
            EXPECT_LT(rms(chime - kRate / 4, chime), kSilent) << "quiet before the chime";
        }
    }
}

}  // namespace
