// The frame loop's order and the life of objects and components.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Singletons.hpp"
#include "engine/platform/Log.hpp"

using namespace quendrel;

namespace {

// Drives a live Runtime frame by frame and compares what the components and systems did with an
// expected order or count. Components built for a test write their hooks into the journal, a
// global list that the fixture empties before each test, so entries read back in the order they
// happened. Scenes are registered as build functions, loaded by index and then advanced with
// runFrame. The singleton classes keep their caches in static references that outlive a single
// Runtime. The system tests use no journal: a system reports from its destructor into a list that
// must outlive the Runtime.
std::vector<std::string> journal;

// Writes every hook it gets into the journal, prefixed with its label.
class Recorder : public Cloneable<Recorder> {
public:
    // A copy made from a template carries the same label, so entries of original and copy count
    // together.
    explicit Recorder(std::string label = "r") : label(std::move(label)) {}
    std::string label;
    void onCreate() override { journal.push_back(label + ".create"); }
    void onFirstFrame() override { journal.push_back(label + ".first"); }
    void onFrame() override { journal.push_back(label + ".frame"); }
    void onAfterFrame() override { journal.push_back(label + ".after"); }
    void onPhysicsStep() override { journal.push_back(label + ".physics"); }
    void onDestroy() override { journal.push_back(label + ".destroy"); }
};

// Switches another object on when it is created, as a level set-up does.
class Activator : public Cloneable<Activator> {
public:
    Ref<SceneObject> group;
    void onCreate() override {
        journal.push_back("activator.create");
        // Switching the group on creates its components inside this call, before the scene's later
        // objects get their turn. An unset or gone reference reads false and is skipped.
        if (group) group->setActive(true);
    }
    void onFirstFrame() override { journal.push_back("activator.first"); }
};

// Matches whole entries, so "a.first" does not count "aa.first".
int count(const std::string& entry) { return static_cast<int>(std::count(journal.begin(), journal.end(), entry)); }
// An absent entry gives the journal's size, which is past every real index.
std::size_t indexOf(const std::string& entry) {
    return static_cast<std::size_t>(std::find(journal.begin(), journal.end(), entry) - journal.begin());
}

class RuntimeTest : public ::testing::Test {
protected:
    // The journal is global and outlasts each test's Runtime, so entries left by an earlier test
    // must go first.
    void SetUp() override { journal.clear(); }
    Runtime rt;
};

TEST_F(RuntimeTest, OneFrameRunsPhysicsThenFrameThenAfterFrame) {
    rt.scenes().add(0, "test", [](SceneBuild& b) { b.runtime().createObject("a").add<Recorder>("a"); });
    rt.loadScene(0);
    rt.runFrame(0.02);
    // A frame of 0.02 s holds exactly one physics step, so each hook appears once. The first-frame
    // hook comes even before that step.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.first", "a.physics", "a.frame", "a.after"}));
}

TEST_F(RuntimeTest, EveryComponentIsCreatedBeforeAnyFirstFrameAndInactiveGroupsWaitForActivation) {
    rt.scenes().add(0, "test", [](SceneBuild& b) {
        Runtime& r = b.runtime();
        SceneObject& group = r.createObject("L3");
        // Off before the car is added, so the car gets no create hook until the group is switched
        // on.
        group.setActive(false);
        r.createObject("car", &group).add<Recorder>("car");
        r.createObject("setup").add<Activator>().group = &group;
        r.createObject("late").add<Recorder>("late");
        SceneObject& unused = r.createObject("unused");
        unused.setActive(false);
        r.createObject("ghost", &unused).add<Recorder>("ghost");
    });
    rt.loadScene(0);
    // Outside a frame, loadScene builds the scene at once, so the create hooks are here before any
    // runFrame. Components are created in build order, except that the car slips in between, when
    // the activator's own create hook switches its group on.
    EXPECT_EQ(journal, (std::vector<std::string>{"activator.create", "car.create", "late.create"}));
    // A frame of no length still gives the first-frame hooks.
    rt.runFrame(0.0);
    EXPECT_LT(indexOf("late.create"), indexOf("activator.first"));
    EXPECT_EQ(count("car.first"), 1);
    EXPECT_EQ(count("ghost.create"), 0);
}

// Steps are 0.02 s of game time and the remainder carries over. Four frames of 0.05 s make 0.2 s,
// hence 10 steps. At half scale ten frames of 0.02 s make 0.1 s, hence 5.
TEST_F(RuntimeTest, PhysicsStepsFollowGameTimeWithCatchUpCapAndScale) {
    struct Case {
        double frame;
        float scale;
        int frames;
        int steps;
    } cases[] = {
        {0.02, 1.f, 10, 10},  // one step a frame
        {0.01, 1.f, 10, 5},   // every other frame
        {0.05, 1.f, 4, 10},   // catch-up: 2.5 steps a frame
        {1.00, 1.f, 2, 10},   // a long frame is capped at 0.1 s: 5 steps
        {0.02, 0.f, 10, 0},   // paused: no physics
        {0.02, 0.5f, 10, 5},
    };
    for (const Case& c : cases) {
        // A fresh Runtime for each case, so no leftover step time or time scale reaches the next
        // one.
        Runtime local;
        journal.clear();
        local.createObject("a").add<Recorder>("a");
        local.clock().setTimeScale(c.scale);
        local.runFrames(c.frames, c.frame);
        EXPECT_EQ(count("a.physics"), c.steps) << "frame " << c.frame << " scale " << c.scale;
        // Real time ignores both the cap and the scale: two frames of 1 s read 2 s here, though
        // physics saw only 0.2 s.
        EXPECT_NEAR(local.clock().realTime(), c.frame * c.frames, 1e-9);
    }
}

TEST_F(RuntimeTest, DisabledComponentsGetNoFrameHooksAndStartWhenEnabled) {
    SceneObject& o = rt.createObject("o");
    Recorder& r = o.add<Recorder>("a");
    r.setEnabled(false);
    rt.runFrames(2, 0.02);
    // The create hook came with add, before the component was disabled. The first-frame hook is
    // held back, not lost: it comes in the first frame after enabling.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create"}));
    r.setEnabled(true);
    rt.runFrame(0.02);
    EXPECT_EQ(count("a.first"), 1);
    EXPECT_EQ(count("a.frame"), 1);
}

TEST_F(RuntimeTest, FindByTagAndTypeSeeActiveObjectsOnly) {
    SceneObject& hidden = rt.createObject("hidden");
    hidden.setTag("Car1");
    hidden.add<Recorder>("hidden");
    hidden.setActive(false);
    SceneObject& shown = rt.createObject("shown");
    shown.setTag("Car1");
    Recorder& visible = shown.add<Recorder>("shown");
    EXPECT_EQ(rt.findWithTag("Car1"), &shown);
    // Tags are compared with case.
    EXPECT_EQ(rt.findWithTag("car1"), nullptr);
    EXPECT_EQ(rt.findComponent<Recorder>(), &visible);
    shown.setActive(false);
    EXPECT_EQ(rt.findWithTag("Car1"), nullptr);
    EXPECT_EQ(rt.findComponent<Recorder>(), nullptr);
}

TEST_F(RuntimeTest, DestroyTakesEffectAtTheEndOfTheFrameAndReferencesReadMissing) {
    class Destroyer : public Cloneable<Destroyer> {
    public:
        Ref<SceneObject> victim;
        void onFrame() override {
            // Destroying only marks the object during the frame. The reference reads false once
            // the object is gone, so later frames skip the call.
            if (victim) runtime().destroy(*victim);
        }
    };
    SceneObject& victim = rt.createObject("victim");
    rt.createObject("child", &victim).add<Recorder>("child");
    Ref<SceneObject> ref = &victim;
    rt.createObject("killer").add<Destroyer>().victim = ref;
    rt.runFrame(0.02);
    // The plain reference `victim` must not be used from here on, as its object is gone; only
    // `ref` can still be asked.
    EXPECT_FALSE(ref);
    EXPECT_EQ(count("child.after"), 1) << "still there until the frame ends";
    // Only the parent was destroyed; the child goes with it and gets its own destroy hook.
    EXPECT_EQ(count("child.destroy"), 1);
    EXPECT_EQ(rt.findByName("child"), nullptr);
}

TEST_F(RuntimeTest, SceneLoadAtFrameEndKeepsOnlyObjectsMarkedToSurvive) {
    class Loader : public Cloneable<Loader> {
    public:
        // Called inside a frame, so the load waits for the frame's end, unlike a call between
        // frames, which loads at once.
        void onFrame() override { runtime().loadScene(1); }
    };
    rt.scenes().add(0, "menu", [](SceneBuild& b) {
        Runtime& r = b.runtime();
        r.createObject("loader").add<Loader>();
        r.keepAcrossLoads(r.createObject("service"));
        r.createObject("menuThing").add<Recorder>("menu");
    });
    rt.scenes().add(1, "gameplay", [](SceneBuild& b) { b.runtime().createObject("level").add<Recorder>("level"); });
    rt.loadScene(0);
    rt.runFrame(0.02);
    EXPECT_EQ(rt.loadedSceneIndex(), 1);
    EXPECT_EQ(count("menu.after"), 1) << "the old scene finishes its frame";
    EXPECT_NE(rt.findByName("service"), nullptr);
    EXPECT_EQ(rt.findByName("menuThing"), nullptr);
    EXPECT_NE(rt.findByName("level"), nullptr);
    // The new scene exists by now, but its first frame hook belongs to the next runFrame.
    EXPECT_EQ(count("level.frame"), 0);
}

TEST_F(RuntimeTest, UnknownSceneAndMissingFieldsAreLoggedNotFatal) {
    rt.scenes().add(0, "test", [](SceneBuild& b) {
        Ref<SceneObject> nothing;
        b.require("General", "starsFG", nothing);
    });
    // An index without a scene is logged and does not stop the valid load that follows.
    rt.loadScene(7);
    rt.loadScene(0);
    rt.runFrame(0.02);
    EXPECT_TRUE(Log::contains("Cannot load scene 7: no scene has that build index."));
    EXPECT_TRUE(Log::contains("Scene 'test' is misconfigured: object 'General' has no 'starsFG' set."));
}

TEST_F(RuntimeTest, InstantiateCopiesATemplateWithItsChildren) {
    SceneObject& prefab = rt.createObject("cone");
    prefab.setActive(false);
    prefab.setTag("Obstacle");
    prefab.setLocalPosition({1, 2, 3});
    rt.createObject("tip", &prefab).add<Recorder>("tip");
    SceneObject& copy = rt.instantiate(prefab);
    // The template is never switched on, so its own tip adds no entry and the counts here and
    // below belong to the copy alone.
    EXPECT_EQ(count("tip.create"), 0) << "the copy is inactive like its template";
    copy.setActive(true);
    EXPECT_EQ(count("tip.create"), 1);
    EXPECT_EQ(copy.tag(), "Obstacle");
    EXPECT_EQ(copy.localPosition(), Vec3(1, 2, 3));
    ASSERT_NE(copy.findChild("tip"), nullptr);
    // The children are copied too, not shared with the template.
    EXPECT_NE(copy.findChild("tip"), prefab.findChild("tip"));
}

TEST_F(RuntimeTest, WorldPoseFollowsParents) {
    SceneObject& car = rt.createObject("car");
    SceneObject& pivot = rt.createObject("pivot", &car);
    pivot.setLocalPosition({1, 0, 2});
    car.setPosition({10, 0, 0});
    car.setLocalEulerDegrees({0, 90, 0});
    // Turned right by 90 degrees: forward now points to +X, the pivot's +Z offset lands on +X.
    EXPECT_NEAR(glm::distance(car.forward(), kRight), 0.f, 1e-5f);
    // The pivot's local (1, 0, 2) turns into (2, 0, -1), since +X lands on -Z; adding the car's
    // (10, 0, 0) gives (12, 0, -1).
    EXPECT_NEAR(glm::distance(pivot.position(), Vec3(12, 0, -1)), 0.f, 1e-5f);
    // Sets the world position: the local one is worked out against the moved and turned parent,
    // here about (0, 0, -10).
    pivot.setPosition({0, 0, 0});
    EXPECT_NEAR(glm::distance(pivot.position(), Vec3(0, 0, 0)), 0.f, 1e-5f);
    const Vec3 angles{10, -35, 5};
    pivot.setLocalEulerDegrees(angles);
    EXPECT_NEAR(glm::distance(pivot.localEulerDegrees(), angles), 0.f, 1e-3f);
}

// --- the three singleton forms ---

class Hub : public Cloneable<Hub> {
public:
    static inline Ref<Hub> instance;
    // Only looks: null when the runtime has no Hub, and a miss is not remembered, so one added
    // later is found.
    static Hub* Instance(Runtime& rt) { return findOnly(instance, rt); }
};
class Registry : public Cloneable<Registry> {
public:
    static inline Ref<Registry> instance;
    // Makes an object of the given name with the component on it when none is found; later calls
    // return that same one.
    static Registry* Instance(Runtime& rt) { return findOrCreate(instance, "Registry", rt); }
};
class Service : public Cloneable<Service> {
public:
    static inline Ref<Service> instance;
    bool kept = false;
    // The first instance survives scene loads and fills the static reference; a later one is
    // removed and leaves that reference alone.
    void onCreate() override { kept = keepFirstInstance(*this, instance); }
};

TEST_F(RuntimeTest, SingletonFormsFindCreateAndKeepTheFirstService) {
    EXPECT_EQ(Hub::Instance(rt), nullptr);
    Hub& hub = rt.createObject("hub").add<Hub>();
    EXPECT_EQ(Hub::Instance(rt), &hub);

    Registry* made = Registry::Instance(rt);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->object().name(), "Registry");
    EXPECT_EQ(Registry::Instance(rt), made);

    rt.scenes().add(0, "menu", [](SceneBuild& b) { b.runtime().createObject("ads").add<Service>(); });
    rt.loadScene(0);
    Service* first = Service::instance.get();
    ASSERT_NE(first, nullptr);
    rt.loadScene(0);  // the scene again: its own copy must go
    // Gives the second copy's removal a frame's end to take effect before the services are
    // counted.
    rt.runFrame(0.02);
    EXPECT_EQ(Service::instance.get(), first);
    EXPECT_EQ(rt.findComponents<Service>().size(), 1u);
    EXPECT_EQ(Hub::Instance(rt), nullptr) << "the hub went with the first load";
}

TEST_F(RuntimeTest, FocusChangesReachComponents) {
    class Watcher : public Cloneable<Watcher> {
    public:
        std::vector<bool> seen;
        void onFocusChanged(bool f) override { seen.push_back(f); }
    };
    Watcher& w = rt.createObject("w").add<Watcher>();
    rt.setFocus(false);
    rt.setFocus(false);
    rt.setFocus(true);
    // The repeated false is not passed on, and the first false is, so a Runtime starts out
    // focused.
    EXPECT_EQ(w.seen, (std::vector<bool>{false, true}));
}

// A cache filled in one runtime is not that of another runtime alive at the
// same time (two games at once): each looks in its own scene.
TEST(SingletonCacheTest, FindOnlyLooksInTheRuntimeItIsGiven) {
    Ref<Hub> cache;
    auto old = std::make_unique<Runtime>();
    Hub& oldHub = old->createObject("old hub").add<Hub>();
    // Fills the cache while both games will be alive, so the next lookup meets a valid reference
    // that belongs to the wrong runtime.
    ASSERT_EQ(findOnly(cache, *old), &oldHub);
    auto fresh = std::make_unique<Runtime>();
    EXPECT_EQ(findOnly(cache, *fresh), nullptr) << "the new game has no hub yet; the old game's does not count";
    Hub& hub = fresh->createObject("new hub").add<Hub>();
    EXPECT_EQ(findOnly(cache, *fresh), &hub);
    // The cache already points at the new game's hub, so the end of the old game does not empty
    // it.
    old.reset();
    EXPECT_EQ(findOnly(cache, *fresh), &hub);
}

}  // namespace

// Systems are found by type, through any base, and a lookup is not stuck with
// what it found before a system of that type was added.
class Ticker : public EngineSystem {
public:
    int ticks = 0;
};
class Extra {
public:
    // Listed first among the bases of TickerWithExtra and holding data, so the Ticker part sits at
    // another address than the whole object.
    virtual ~Extra() = default;
    int mark = 7;
};
// Under two bases: the pointer handed back must be the one of the asked-for type.
class TickerWithExtra : public Extra, public Ticker {};
class Other : public EngineSystem {
public:
    // Keeps references only, so both the runtime and the list must outlive this system.
    explicit Other(Runtime& rt, std::vector<std::string>& seen) : rt(rt), seen(seen) {}
    // A system going may still ask for another; it gets one that is still there, or none.
    ~Other() override { seen.push_back(rt.system<Ticker>() ? "ticker" : "none"); }
    Runtime& rt;
    std::vector<std::string>& seen;
};

TEST(RuntimeSystemsTest, FoundByTypeThroughBasesAndAfterLateAdds) {
    std::vector<std::string> seen;
    {
        Runtime rt;
        EXPECT_EQ(rt.system<Ticker>(), nullptr);
        EXPECT_EQ(rt.system<Other>(), nullptr);
        Other& other = rt.addSystem(std::make_unique<Other>(rt, seen));
        EXPECT_EQ(rt.system<Ticker>(), nullptr) << "still none after an unrelated add";
        EXPECT_EQ(rt.system<Other>(), &other) << "found once added, though looked for before";
        TickerWithExtra& ticker = rt.addSystem(std::make_unique<TickerWithExtra>());
        Ticker* asTicker = rt.system<Ticker>();
        ASSERT_EQ(asTicker, static_cast<Ticker*>(&ticker));
        // Written through the base pointer and read through the full type: both must reach the
        // same object, which a wrongly shifted pointer would not.
        asTicker->ticks = 3;
        EXPECT_EQ(rt.system<TickerWithExtra>()->ticks, 3);
        // Every system matches this base, so the answer is the one added first.
        EXPECT_EQ(rt.system<EngineSystem>(), &other) << "the first that is one";
        // A second of the same type does not replace the first.
        rt.addSystem(std::make_unique<TickerWithExtra>());
        EXPECT_EQ(rt.system<Ticker>(), asTicker);
        // Still empty, because entries are written only when an Other is destroyed.
        EXPECT_EQ(rt.system<Other>()->seen.size(), 0u);
    }
    // Systems go in the order they came: the tickers were still there when Other went.
    EXPECT_EQ(seen, std::vector<std::string>{"ticker"});
}

class LastOther : public Other {
public:
    using Other::Other;
};

TEST(RuntimeSystemsTest, ASystemGoingLastFindsTheOnesAlreadyGoneMissing) {
    std::vector<std::string> seen;
    {
        Runtime rt;
        rt.addSystem(std::make_unique<Ticker>());
        rt.addSystem(std::make_unique<LastOther>(rt, seen));
        ASSERT_NE(rt.system<Ticker>(), nullptr);  // looked up while everything is there
    }
    // Ticker was added first and so goes first. The destructor must then get null, not the pointer
    // found by the lookup above.
    EXPECT_EQ(seen, std::vector<std::string>{"none"});
}
