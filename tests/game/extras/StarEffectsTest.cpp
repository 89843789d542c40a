// The star-rating effects: the stored star count and its digit keys, the
// effect start that clears the old effects, the star-by-star reveal and the
// effect chooser driven by UI controls.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/extras/ExtrasWorld.hpp"
#include "game/hud/StarEffectTemplates.hpp"
#include "game/hud/StarFxController.hpp"
#include "game/hud/StarsController.hpp"
#include "game/hud/VfxController.hpp"

using namespace quendrel;

namespace {

constexpr float kDelay = 0.1f;  // between reveals

// A test first calls startStars or startChooser, which build the templates inside world().load and
// hand the component its lists. stars and vfx stay null until their own start function has run,
// and the played effects are read back through the tag search.
class StarEffectsTest : public ::testing::Test {
protected:
    // Templates under an inactive holder: entry 0 and 1 of each array, named by family.
    void build(Runtime& rt) {
        // The lists belong to the fixture and not to the world, so they outlive a freshWorld().
        // Without the clear a second build would append behind the entries of the earlier world,
        // and entries 0 and 1 would still refer to its objects.
        for (auto& family : starFx) family.clear();
        SceneObject& holder = rt.createObject("FxTemplates");
        holder.setActive(false);
        StarRowLook look;
        look.delay = kDelay;
        bgFx = {&buildBurstTemplate(rt, holder, "Burst0", {0.f, 2.f, 5.f}),
                &buildBurstTemplate(rt, holder, "Burst1", {0.f, 2.f, 5.f})};
        for (int family = 1; family <= 5; ++family)
            for (int k = 0; k < 2; ++k)
                starFx[family - 1].emplace_back(&buildStarRowTemplate(
                    rt, holder, "Stars" + std::to_string(family) + "_" + std::to_string(k), {0.f, 2.f, 5.f}, look));
    }
    void startStars(int stored) {
        world().store().setInt("Stars", stored);
        world().load([&](Runtime& rt) {
            build(rt);
            stars = &rt.createObject("StarsPlayer").add<starsController>();
            stars->starFx05Templates = starFx[4];
            stars->bgFxTemplates = bgFx;
        });
    }
    void startChooser() {
        world().load([&](Runtime& rt) {
            build(rt);
            vfx = &rt.createObject("EffectChooser").add<vfxController>();
            vfx->starFx01Templates = starFx[0];
            vfx->starFx02Templates = starFx[1];
            vfx->starFx03Templates = starFx[2];
            vfx->starFx04Templates = starFx[3];
            vfx->starFx05Templates = starFx[4];
            vfx->bgFxTemplates = bgFx;
        });
        world().frames(1);
    }
    std::vector<std::string> effectNames() {
        std::vector<std::string> names;
        for (SceneObject* o : world().runtime->findAllWithTag("Effects")) names.push_back(o->name());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Background bursts carry the same tag but no starFxController, so get returns null for them
    // and the search goes on. The first reveal found is returned, or null if there is none.
    starFxController* shownReveal() {
        for (SceneObject* o : world().runtime->findAllWithTag("Effects"))
            if (auto* fx = o->get<starFxController>()) return fx;
        return nullptr;
    }
    void press(Key key) {
        world().input().keyDown(key);
        world().frames(1);
        world().input().keyUp(key);
    }
    static int starsOn(const starFxController& fx) {
        int on = 0;
        for (const Ref<SceneObject>& s : fx.starFX) on += s && s->activeSelf();
        return on;
    }

    ExtrasWorld& world() { return *world_; }
    // Call a start function after this: stars and vfx still point into the world that was just
    // replaced.
    void freshWorld() { world_ = std::make_unique<ExtrasWorld>(); }

    std::unique_ptr<ExtrasWorld> world_ = std::make_unique<ExtrasWorld>();
    std::vector<Ref<SceneObject>> starFx[5], bgFx;
    starsController* stars = nullptr;
    vfxController* vfx = nullptr;
};

TEST_F(StarEffectsTest, AStoredCountFromOneToThreePlaysOnceAndEveryValueIsLogged) {
    struct Case {
        int stored;
        bool plays;
    } cases[] = {{0, false}, {4, false}, {-2, false}, {1, true}, {2, true}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        freshWorld();
        // The log history is static and outlives a world, so without this the exact count below
        // could include lines of earlier cases or tests.
        Log::clearHistory();
        startStars(c.stored);
        world().frames(1);
        EXPECT_TRUE(Log::contains("Stars: " + std::to_string(c.stored)));
        if (!c.plays) {
            EXPECT_TRUE(effectNames().empty());
            continue;
        }
        EXPECT_EQ(effectNames(), (std::vector<std::string>{"Burst1", "Stars5_1"}));
        starFxController* shown = shownReveal();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->ea, c.stored);
        world().frames(10);
        EXPECT_EQ(shownReveal(), shown) << "played once, not again every frame";
        // One frame before the checks and ten after them: 1 + 10 = 11 log lines, one a frame,
        // while the effect itself started once.
        EXPECT_EQ(Log::count("Stars: " + std::to_string(c.stored)), 11u);
    }
}

TEST_F(StarEffectsTest, DigitKeysStoreTheCountAndPlayItAgainAfterClearingTheOldEffect) {
    startStars(0);
    world().frames(1);
    press(Key::Digit2);
    EXPECT_EQ(world().store().getInt("Stars"), 2);
    // A Ref and not a plain pointer: it turns false once its object is destroyed, which is what
    // the check after the second press reads.
    Ref<starFxController> first = shownReveal();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ea, 2);
    world().frames(5);

    press(Key::Digit2);  // the two-star effect has played: the key re-arms it
    starFxController* second = shownReveal();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    world().frames(1);
    EXPECT_FALSE(first) << "the old effect is destroyed";
    EXPECT_EQ(effectNames().size(), 2u);

    // One key a frame, the highest first.
    world().input().keyDown(Key::Digit1);
    // press runs the frame in which both keys are down. Digit1 is released before another frame
    // runs, so it gets no frame of its own in which to store a 1.
    press(Key::Digit3);
    world().input().keyUp(Key::Digit1);
    EXPECT_EQ(world().store().getInt("Stars"), 3);
    EXPECT_EQ(shownReveal()->ea, 3);
    EXPECT_TRUE(stars->thirdFX);
}

// The end comes at max(ea, 0) + 1 delays, counted by ea and not by the stars there are: ea = 5
// shows three stars yet ends after 6 delays, while 0 or -1 shows none and ends after 1.
TEST_F(StarEffectsTest, StarsComeOnOneByOneAndTheRevealEndsOneDelayAfterTheLast) {
    struct Case {
        int ea;
        int starsShown;
        int endDelays;  // delays until the reveal ends
    } cases[] = {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {5, 3, 6}, {-1, 0, 1}};
    startChooser();
    // The frames one delay lasts: its float countdown by the frame time reaches 0
    // a frame late at 1/60 s, as the rounding of a sixtieth falls.
    int perDelay = 0;
    // Repeats the countdown in the same float steps. 0.1f less six sixtieths leaves a tiny
    // positive rest, so the loop counts 7 and not 6; the frames expected below are multiples of
    // this.
    for (float left = kDelay; left > 0.f; left -= static_cast<float>(GameWorld::kFrame)) ++perDelay;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ea);
        world().duringFrame([&] { vfx->ChangedLevel(c.ea); });
        starFxController* fx = shownReveal();
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->ea, c.ea);
        std::vector<int> comesOn;
        int endedAt = -1;
        // The limit is 8 * 7 = 56 frames, above the longest case of 6 * 7 = 42. A reveal that does
        // not end leaves endedAt at -1, which the check after the loop rejects.
        for (int frame = 1; frame <= 8 * perDelay && endedAt < 0; ++frame) {
            const int before = starsOn(*fx);
            world().frames(1);
            if (starsOn(*fx) > before) comesOn.push_back(frame);
            if (fx->isEnd) endedAt = frame;
        }
        EXPECT_EQ(starsOn(*fx), c.starsShown);
        ASSERT_EQ(comesOn.size(), static_cast<std::size_t>(c.starsShown));
        for (std::size_t k = 0; k < comesOn.size(); ++k)
            EXPECT_NEAR(comesOn[k], static_cast<int>(k + 1) * perDelay, 1) << "star " << k;
        EXPECT_NEAR(endedAt, c.endDelays * perDelay, 1);
        EXPECT_EQ(fx->currentEa, 0);
    }
}

TEST_F(StarEffectsTest, TheRevealCountsGameTimeAndDownArrowStartsItOver) {
    startChooser();
    world().duringFrame([&] { vfx->ChangedLevel(3); });
    starFxController* fx = shownReveal();
    // With 7 frames to a delay the first star is due at frame 7 and the second at 14, so frame 8
    // lies between them.
    world().frames(8);  // one star on
    ASSERT_EQ(starsOn(*fx), 1);

    world().runtime->clock().setTimeScale(0.f);
    const float waiting = fx->currentDelay;
    world().frames(50);
    EXPECT_EQ(starsOn(*fx), 1) << "stands still with the game time";
    EXPECT_FLOAT_EQ(fx->currentDelay, waiting);
    world().runtime->clock().setTimeScale(1.f);

    // 8 frames were counted before the pause, so these bring the reveal to 38, past its end at
    // about 28.
    world().frames(30);
    ASSERT_TRUE(fx->isEnd);
    ASSERT_EQ(starsOn(*fx), 3);
    press(Key::DownArrow);
    EXPECT_EQ(starsOn(*fx), 0);
    EXPECT_FALSE(fx->isEnd);
    world().frames(30);
    EXPECT_EQ(starsOn(*fx), 3) << "and reveals again";
}

TEST_F(StarEffectsTest, ACopyRevealsItsOwnStarsAndLeavesTheTemplateAlone) {
    startChooser();
    world().duringFrame([&] { vfx->ChangedStarImage(4); });  // family 5, effect 0
    starFxController* fx = shownReveal();
    ASSERT_NE(fx, nullptr);
    world().frames(25);
    ASSERT_EQ(starsOn(*fx), 3);
    // Each star the copy switches must hang under the copy itself. If cloning kept the references
    // to the template's stars, the copy would light those, and the check on the source below would
    // find them active.
    for (const Ref<SceneObject>& s : fx->starFX) EXPECT_EQ(s->parent(), &fx->object());
    const SceneObject& source = *starFx[4][0];
    for (const Ref<SceneObject>& s : source.get<starFxController>()->starFX) EXPECT_FALSE(s->activeSelf());
}

TEST_F(StarEffectsTest, TheChooserStartsQuietAndPlaysWhatItsControlsPick) {
    startChooser();
    EXPECT_EQ(vfx->currentStarImage, 0);
    EXPECT_EQ(vfx->currentStarFx, 0);
    EXPECT_EQ(vfx->currentLevel, 3);
    EXPECT_EQ(vfx->currentBgFx, 1);
    EXPECT_TRUE(effectNames().empty()) << "nothing plays before a control is used";

    // The cases build on one another, since family, effect and background stay as picked: the
    // second effect chosen under family 4 still holds at the end and gives "Stars5_1". Background
    // 0 means none and 1 plays entry 1. Family index 5 is one past the last, so no stars appear,
    // and with the background still at 0 nothing is shown.
    struct Case {
        const char* name;
        std::function<void()> control;
        std::vector<std::string> shown;
    } cases[] = {
        {"family 1", [&] { vfx->ChangedStarImage(0); }, {"Burst1", "Stars1_0"}},
        {"family 4", [&] { vfx->ChangedStarImage(3); }, {"Burst1", "Stars4_0"}},
        {"second effect", [&] { vfx->ChangedStarFX(1); }, {"Burst1", "Stars4_1"}},
        {"no background", [&] { vfx->ChangedBgFx(0); }, {"Stars4_1"}},
        {"no such family", [&] { vfx->ChangedStarImage(5); }, {}},
        {"background again", [&] { vfx->ChangedBgFx(1); }, {"Burst1"}},
        {"family 5", [&] { vfx->ChangedStarImage(4); }, {"Burst1", "Stars5_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world().duringFrame(c.control);
        EXPECT_EQ(effectNames(), c.shown);
    }
}

TEST_F(StarEffectsTest, ABadIndexOrATemplateWithoutARevealIsLoggedAndSkipped) {
    startChooser();
    world().duringFrame([&] { vfx->ChangedLevel(2); });
    Ref<starFxController> shown = shownReveal();
    ASSERT_TRUE(shown);

    Log::clearHistory();
    world().duringFrame([&] { vfx->ChangedStarFX(9); });
    EXPECT_TRUE(Log::anyContaining("vfxController on 'EffectChooser': starFx01Templates has no entry 9"));
    EXPECT_EQ(effectNames(), (std::vector<std::string>{"Burst1"}));

    world().duringFrame([&] { vfx->ChangedBgFx(-3); });
    EXPECT_TRUE(Log::anyContaining("bgFxTemplates has no entry -3"));

    // A star template without its reveal: the count must not land on an older effect.
    world().duringFrame([&] {
        vfx->currentBgFx = 0;
        vfx->ChangedStarFX(1);
    });
    Ref<starFxController> older = shownReveal();
    ASSERT_TRUE(older);
    // A burst template now stands in the star list. With the background still at 0, the "Burst1"
    // found at the end comes from the star pick and not from the background.
    vfx->starFx01Templates[0] = vfx->bgFxTemplates[1];
    world().duringFrame([&] {
        vfx->currentLevel = 1;
        vfx->ChangedStarFX(0);
    });
    EXPECT_TRUE(Log::anyContaining("the star effect 'Burst1' has no starFxController"));
    EXPECT_EQ(effectNames(), (std::vector<std::string>{"Burst1"}));
}

}  // namespace
