// The effect field's rings and the tyre track that lays marks into it.
#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/view/EffectField.hpp"
#include "engine/view/GraphicsQuality.hpp"
#include "engine/view/SkidTrack.hpp"

namespace quendrel {
namespace {

struct Field {
    Runtime rt;
    EffectField* field = nullptr;
    Field() {
        field = &rt.createObject("Effects").add<EffectField>();
        rt.runFrame(1.0 / 60.0);
    }
};

SkidSegment piece(float x) {
    SkidSegment s;
    s.from = {x, 0.f, 0.f};
    s.to = {x, 0.f, 0.2f};
    return s;
}

// A full ring takes the newest in place of the oldest; its size never changes.
TEST(EffectFieldTest, TheSkidRingWrapsOverItsOldestPieces) {
    Field f;
    const std::size_t size = EffectField::kMaxSkidSegments;
    const std::size_t more = 10;
    for (std::size_t i = 0; i < size + more; ++i) f.field->addSkid(piece(static_cast<float>(i)));
    EXPECT_EQ(f.field->skidsLaid(), size + more);
    ASSERT_EQ(f.field->skidSlots().size(), size);
    for (std::size_t i = 0; i < more; ++i)
        EXPECT_FLOAT_EQ(f.field->skidSlots()[i].from.x, static_cast<float>(size + i)) << "slot " << i << " is the newest";
    EXPECT_FLOAT_EQ(f.field->skidSlots()[more].from.x, static_cast<float>(more)) << "the oldest that is left";
    EXPECT_EQ(f.field->skidSlots().data(), &f.field->skidSlots()[0]);
}

TEST(EffectFieldTest, TheParticleRingWrapsAndSpentParticlesLeaveTheCount) {
    Field f;
    ParticleSpawn spawn;
    spawn.life = 0.5f;
    const std::size_t size = EffectField::kMaxParticles;
    const Particle* slots = f.field->particleSlots().data();
    for (std::size_t i = 0; i < size + 3; ++i) {
        spawn.position.x = static_cast<float>(i);
        f.field->emit(spawn);
    }
    EXPECT_EQ(f.field->particleSlots().data(), slots) << "no new storage";
    EXPECT_FLOAT_EQ(f.field->particleSlots()[2].spawn.position.x, static_cast<float>(size + 2));
    EXPECT_EQ(f.field->liveParticles(), size);
    f.rt.runFrames(40, 1.0 / 60.0);  // two thirds of a second
    EXPECT_EQ(f.field->liveParticles(), 0u);
}

// A real-time particle ages on while game time stands still; a game-time one waits.
TEST(EffectFieldTest, CelebrationsAgeInRealTimeAndSmokeInGameTime) {
    Field f;
    ParticleSpawn smoke, paper;
    smoke.life = paper.life = 0.5f;
    paper.realTime = true;
    f.field->emit(smoke);
    f.field->emit(paper);
    f.rt.clock().setTimeScale(0.f);
    f.rt.runFrames(60, 1.0 / 60.0);
    EXPECT_EQ(f.field->liveParticles(), 1u) << "the smoke waits for the game";
    EXPECT_GT(f.field->realNow(), f.field->lastParticleRealEnd());
    EXPECT_LT(f.field->gameNow(), f.field->lastParticleGameEnd());
}

TEST(EffectFieldTest, OnLowGraphicsNothingIsMade) {
    Field f;
    GraphicsQuality::of(f.rt).setHigh(false);
    EXPECT_FALSE(f.field->enabled());
    f.field->emit(ParticleSpawn{});
    f.field->addSkid(piece(0.f));
    SkidTrack track;
    for (int i = 0; i < 10; ++i) track.skid(*f.field, {0.f, 0.f, 0.3f * static_cast<float>(i)}, 0.3f, 1.f);
    EXPECT_EQ(f.field->particlesEmitted(), 0u);
    EXPECT_EQ(f.field->skidsLaid(), 0u);
    GraphicsQuality::of(f.rt).setHigh(true);
    f.field->emit(ParticleSpawn{});
    EXPECT_EQ(f.field->particlesEmitted(), 1u) << "High makes them again";
}

// A mark bends without gaps: each piece starts on the edge the one before
// ended on; pieces are at least kPiece long; a jump starts a new mark.
TEST(EffectFieldTest, ATyreTrackJoinsItsPiecesAndStartsAfreshAfterALiftOrAJump) {
    Field f;
    SkidTrack track;
    const float width = 0.3f;
    // A quarter circle of radius 3, in steps shorter than a piece.
    for (int i = 0; i <= 60; ++i) {
        const float a = 1.5707963f * static_cast<float>(i) / 60.f;
        track.skid(*f.field, {3.f * std::cos(a), 0.f, 3.f * std::sin(a)}, width, 1.f);
    }
    const std::size_t laid = static_cast<std::size_t>(f.field->skidsLaid());
    ASSERT_GT(laid, 10u);
    for (std::size_t i = 0; i < laid; ++i) {
        const SkidSegment& s = f.field->skidSlots()[i];
        EXPECT_GE(glm::length(s.to - s.from), SkidTrack::kPiece - 1e-4f);
        EXPECT_NEAR(glm::length(s.sideTo), width * 0.5f, 1e-4f);
        EXPECT_NEAR(glm::dot(s.sideTo, s.to - s.from), 0.f, 1e-4f) << "square across its own piece";
        if (i > 0) {
            const SkidSegment& before = f.field->skidSlots()[i - 1];
            EXPECT_EQ(s.from, before.to);
            EXPECT_EQ(s.sideFrom, before.sideTo);
        }
    }
    track.lift();
    track.skid(*f.field, {0.f, 0.f, 3.f}, width, 1.f);
    track.skid(*f.field, {0.f, 0.f, 3.5f}, width, 1.f);
    EXPECT_EQ(f.field->skidSlots()[laid].from, (Vec3{0.f, 0.f, 3.f})) << "after a lift the mark starts where the tyre is";
    track.skid(*f.field, {10.f, 0.f, 3.5f}, width, 1.f);
    EXPECT_EQ(f.field->skidsLaid(), laid + 1) << "a jump lays nothing across the gap";
}

}  // namespace
}  // namespace quendrel
