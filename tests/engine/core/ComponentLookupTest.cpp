// Type lookups and the frame walk stay what a creation-order walk over every
// component would give, however components come, go and switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "engine/core/FrameClock.hpp"
#include "engine/core/Runtime.hpp"

using namespace quendrel;

namespace {

// A second base beside Component, so a lookup by it lands on another address
// than the component's own.
struct Marker {
    virtual ~Marker() = default;
    // Read through the pointers a lookup returns: a pointer that was not adjusted to this base
    // would not show 7.
    int mark = 7;
};

class Plain : public Cloneable<Plain> {};
// Has Plain as its base, so a lookup for Plain must return the Special ones too, in their place
// among the others.
class Special : public Cloneable<Special, Plain> {};
class Marked : public Cloneable<Marked>, public Marker {};

// What a walk over every component in creation order finds.
template <class T>
std::vector<T*> expected(const std::vector<Ref<Component>>& made) {
    // A reference reads null once its component is swept. A destroyed object that is not swept yet
    // is skipped as well, and so is one hidden by a parent. Whether the component is enabled is
    // not asked.
    std::vector<T*> out;
    for (const Ref<Component>& r : made) {
        Component* c = r.get();
        if (!c || c->object().isDestroyed() || !c->object().activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

// Random changes are made to a scene while two plain lists record what was created, in order.
// After each step the runtime's lookups must equal a walk over those lists, order included.
TEST(ComponentLookupTest, LookupsByTypeAndTagMatchAWalkOverEverythingThroughAnyChange) {
    Runtime rt;
    // The fixed seed repeats the same changes on each run with the same standard library, so a
    // reported step number can be reached again.
    std::mt19937 random(12345);
    std::vector<Ref<SceneObject>> objects;
    std::vector<Ref<Component>> made;
    // Returns null while nothing exists, or when the chosen object has already been swept. That is
    // why the cases below test o first.
    auto pick = [&]() -> SceneObject* {
        if (objects.empty()) return nullptr;
        return objects[std::uniform_int_distribution<std::size_t>(0, objects.size() - 1)(random)].get();
    };
    for (int step = 0; step < 600; ++step) {
        const int op = std::uniform_int_distribution<int>(0, 10)(random);
        SceneObject* o = pick();
        switch (op) {
            case 0:
            case 1: {  // a new object, sometimes under another
                // With op 0, or when nothing could be picked, the new object has no parent.
                SceneObject& n = rt.createObject("o", op == 1 ? o : nullptr);
                objects.emplace_back(&n);
                break;
            }
            case 2:
                if (o) made.emplace_back(&o->add<Plain>());
                break;
            case 3:
                if (o) made.emplace_back(&o->add<Special>());
                break;
            case 4:
                if (o) made.emplace_back(&o->add<Marked>());
                break;
            case 5:
            case 6:
                // Only the object's own switch flips. Its children keep theirs, but drop out of
                // lookups while a parent is off.
                if (o) o->setActive(!o->activeSelf());
                break;
            case 7:
                if (o && !o->components().empty()) {
                    Component& c = *o->components().front();
                    c.setEnabled(!c.enabled());  // enabling does not change what is found
                }
                break;
            case 8:
                // The entries stay in both lists. Lookups must leave the object out from now on,
                // although it is swept only by a later frame.
                if (o) rt.destroy(*o);
                break;
            case 10:
                if (o) o->setTag(std::uniform_int_distribution<int>(0, 1)(random) ? "Car1" : "Player");
                break;
            case 9:
                if (o && !o->isDestroyed()) {
                    // The copy goes under the original's parent and may bring a whole tree with
                    // it, so each object and component in that tree has to be recorded too.
                    SceneObject& copy = rt.instantiate(*o, o->parent());
                    // The copy's tree in the order it was made: each object, then its children's trees.
                    std::vector<SceneObject*> tree;
                    std::function<void(SceneObject&)> walk = [&](SceneObject& t) {
                        tree.push_back(&t);
                        for (SceneObject* child : t.children()) walk(*child);
                    };
                    walk(copy);
                    for (SceneObject* t : tree) {
                        objects.emplace_back(t);
                        // The position in this list stands for the creation order, so a copy's
                        // components must be appended in the order they were made.
                        for (auto& c : t->components()) made.emplace_back(c.get());
                    }
                }
                break;
        }
        // Frames run at steps 0, 37, 74 and so on. In between, destroyed objects pile up unswept,
        // and the lookups have to cope with them.
        if (step % 37 == 0) rt.runFrame(0.02);  // sweeps the destroyed
        // The first lookup of a type comes late for Marker: its list is made
        // from a scene that already exists.
        ASSERT_EQ(rt.findComponents<Plain>(), expected<Plain>(made)) << "step " << step;
        ASSERT_EQ(rt.findComponents<Special>(), expected<Special>(made)) << "step " << step;
        if (step >= 300) {
            const auto found = rt.findComponents<Marker>();
            ASSERT_EQ(found, expected<Marker>(made)) << "step " << step;
            for (Marker* m : found) ASSERT_EQ(m->mark, 7);
            // The single lookup must give the first entry of the full list, or null when there is
            // none.
            ASSERT_EQ(rt.findComponent<Marker>(), found.empty() ? nullptr : found.front());
        }
        ASSERT_EQ(rt.findComponent<Plain>(), expected<Plain>(made).empty() ? nullptr : expected<Plain>(made).front());
        for (const char* tag : {"Car1", "Player", "Untagged"}) {
            std::vector<SceneObject*> tagged;
            for (const Ref<SceneObject>& r : objects)
                if (SceneObject* t = r.get(); t && !t->isDestroyed() && t->activeInHierarchy() && t->compareTag(tag))
                    tagged.push_back(t);
            // The same rule holds for tags: active, undestroyed objects in creation order,
            // whatever tag changes came before.
            ASSERT_EQ(rt.findAllWithTag(tag), tagged) << tag << " at step " << step;
            ASSERT_EQ(rt.findWithTag(tag), tagged.empty() ? nullptr : tagged.front()) << tag << " at step " << step;
        }
    }
}

// A member that returns must take its old place between first and last. Adding it at the end would
// change which one a single lookup returns.
TEST(ComponentLookupTest, ASwitchedOffGroupIsFoundAgainInItsPlaceWhenSwitchedOn) {
    Runtime rt;
    Plain& first = rt.createObject("first").add<Plain>();
    SceneObject& group = rt.createObject("group");
    Plain& inGroup = rt.createObject("member", &group).add<Plain>();
    Plain& last = rt.createObject("last").add<Plain>();
    group.setActive(false);
    EXPECT_EQ(rt.findComponents<Plain>(), (std::vector<Plain*>{&first, &last}));
    group.setActive(true);
    EXPECT_EQ(rt.findComponents<Plain>(), (std::vector<Plain*>{&first, &inGroup, &last}));
    rt.destroy(first.object());  // gone from lookups at once, swept at the frame's end
    EXPECT_EQ(rt.findComponent<Plain>(), &inGroup);
}

// --------------------------------------------------------- the frame walk

std::vector<std::string> journal;

// Logs its frames; its action runs in its first hook of the frame.
class Actor : public Cloneable<Actor> {
public:
    std::string name;
    std::function<void()> action;
    void onFrame() override {
        journal.push_back(name);
        // The exchange empties the action before running it, so it runs once. The name is logged
        // first, so an actor that switches itself off still appears in that frame.
        if (action) std::exchange(action, nullptr)();
    }
    void onFocusChanged(bool) override { journal.push_back(name + ".focus"); }
};

// Each actor sits on an object of its own, so the order of these calls is the creation order the
// tests rely on.
Actor& actor(Runtime& rt, const std::string& name) {
    Actor& a = rt.createObject(name).add<Actor>();
    a.name = name;
    return a;
}

// The walk has to cope with changes made by the hooks it is calling. A switch affects the actors
// still ahead, while one already passed has to wait for the next frame. Destroying differs from
// switching off: the destroyed actor still gets its hook in this frame.
TEST(ComponentLookupTest, SwitchesDuringTheFrameWalkReachWhatACreationOrderWalkWould) {
    struct Case {
        const char* what;
        // Actors a, b, c, d in creation order; the action runs in a's or c's frame.
        std::function<void(std::vector<Actor*>&)> act;
        std::vector<std::string> frame;  // the names whose onFrame ran this frame
    };
    const std::vector<Case> cases = {
        {"a switches off b, still ahead",
         [](auto& x) { x[0]->action = [&x] { x[1]->setEnabled(false); }; }, {"a", "c", "d"}},
        {"a switches off itself", [](auto& x) { x[0]->action = [&x] { x[0]->setEnabled(false); }; },
         {"a", "b", "c", "d"}},
        {"c switches a back on: already passed",
         [](auto& x) {
             x[0]->setEnabled(false);
             // When c runs, a's place in the walk has gone by, so a must be missing from this
             // frame even though it is enabled again.
             x[2]->action = [&x] { x[0]->setEnabled(true); };
         },
         {"b", "c", "d"}},
        {"a switches d back on: still ahead",
         [](auto& x) {
             x[3]->setEnabled(false);
             x[0]->action = [&x] { x[3]->setEnabled(true); };
         },
         {"a", "b", "c", "d"}},
        {"b hides its own and c's objects",
         [](auto& x) {
             x[1]->action = [&x] {
                 // b has already logged its name when it hides itself, so only c is missing from
                 // the result.
                 x[1]->object().setActive(false);
                 x[2]->object().setActive(false);
             };
         },
         {"a", "b", "d"}},
        {"a destroys c: it runs until the frame's end",
         [](auto& x) { x[0]->action = [&x] { x[0]->runtime().destroy(x[2]->object()); }; }, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        Runtime rt;
        // A braced list is evaluated from left to right, so a to d are surely created in that
        // order.
        std::vector<Actor*> x{&actor(rt, "a"), &actor(rt, "b"), &actor(rt, "c"), &actor(rt, "d")};
        rt.runFrame(0.02);  // everyone has started
        // The journal is shared by the tests and collects from each frame, so it is emptied just
        // before the frame that is measured.
        journal.clear();
        // Only prepares the switches and the action. The action itself runs inside the next frame.
        c.act(x);
        rt.runFrame(0.02);
        EXPECT_EQ(journal, c.frame) << c.what;
    }
}

TEST(ComponentLookupTest, ComponentsSwitchedBackOnRejoinTheWalkInCreationOrder) {
    Runtime rt;
    std::vector<Actor*> x{&actor(rt, "a"), &actor(rt, "b"), &actor(rt, "c")};
    rt.runFrame(0.02);
    x[1]->setEnabled(false);
    x[0]->setEnabled(false);
    // A frame with a and b off comes in between, so they really have to rejoin the walk.
    rt.runFrame(0.02);
    // b comes back before a, and d is created after both. The expected order a, b, c, d therefore
    // shows that creation counts, not the time of switching.
    x[1]->setEnabled(true);
    x[0]->setEnabled(true);
    SceneObject& d = actor(rt, "d").object();
    journal.clear();
    rt.runFrame(0.02);
    // The focus hook is called directly by setFocus, without a frame, and must follow the same
    // order.
    rt.setFocus(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "d", "a.focus", "b.focus", "c.focus", "d.focus"}));
    rt.destroy(d);
    // d may still run in the frame that sweeps it, so the journal is cleared afterwards and the
    // next frame is measured.
    rt.runFrame(0.02);
    journal.clear();
    rt.runFrame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c"}));
}

// Components that use only some of the per-frame hooks: each hook reaches
// exactly its users, in creation order, however often they switch; the ones
// that leave a hook to its default are never called for it again.
class Stepper : public Cloneable<Stepper> {
public:
    std::string name;
    void onPhysicsStep() override { journal.push_back(name + ".step"); }
};
class Late : public Cloneable<Late> {
public:
    std::string name;
    void onAfterFrame() override { journal.push_back(name + ".after"); }
};
// Takes onFrame from Actor and adds the other two, so it is the one class here that uses all three
// hooks.
class Busy : public Cloneable<Busy, Actor> {
public:
    void onPhysicsStep() override { journal.push_back(name + ".step"); }
    void onAfterFrame() override { journal.push_back(name + ".after"); }
};

// One component for each mix of hooks is switched off and on again, and the whole journal of a
// frame is compared each time. An extra call shows up just as a missing one does.
TEST(ComponentLookupTest, EachHookReachesItsUsersThroughSwitchesAndNoOneElse) {
    Runtime rt;
    // The return type is a reference, because c is declared as one. The caller gets the component
    // itself, not a copy.
    auto named = [](auto& c, const std::string& name) -> decltype(c) {
        c.name = name;
        return c;
    };
    rt.createObject("p1").add<Plain>();
    Actor& a = actor(rt, "a");
    Late& l = named(rt.createObject("l").add<Late>(), "l");
    Stepper& s = named(rt.createObject("s").add<Stepper>(), "s");
    Busy& b = named(rt.createObject("b").add<Busy>(), "b");
    Plain& p2 = rt.createObject("p2").add<Plain>();
    // The hooks run one after the other for the whole scene: physics steps, then frames, then
    // after-frames. Within each hook the creation order a, l, s, b holds, so s.step comes before
    // b.step.
    const std::vector<std::string> everyone{"s.step", "b.step", "a", "b", "l.after", "b.after"};
    const double frame = FrameClock::kFixedStep;  // one physics step a frame
    struct Switch {
        const char* what;
        std::function<void()> off, on;
        std::vector<std::string> whileOff;
    };
    const std::vector<Switch> switches = {
        {"the busy one disabled", [&] { b.setEnabled(false); }, [&] { b.setEnabled(true); },
         {"s.step", "a", "l.after"}},
        {"the late one's object hidden", [&] { l.object().setActive(false); }, [&] { l.object().setActive(true); },
         {"s.step", "b.step", "a", "b", "b.after"}},
        {"the stepper and the actor off", [&] {
             s.setEnabled(false);
             a.object().setActive(false);
         },
         [&] {
             a.object().setActive(true);
             s.setEnabled(true);
         },
         {"b.step", "b", "l.after", "b.after"}},
        {"the idle ones switched", [&] {
             p2.setEnabled(false);
             p2.object().setActive(false);
         },
         [&] {
             p2.object().setActive(true);
             p2.setEnabled(true);
         },
         everyone},
    };
    for (int warm = 0; warm < 3; ++warm) rt.runFrame(frame);
    journal.clear();
    rt.runFrame(frame);
    // Later cases compare against this list, so the test stops here if the untouched scene does
    // not give it.
    ASSERT_EQ(journal, everyone);
    for (const Switch& sw : switches) {
        sw.off();
        journal.clear();
        rt.runFrame(frame);
        EXPECT_EQ(journal, sw.whileOff) << sw.what;
        // Each case undoes its own switch, so the next one starts from the full scene.
        sw.on();
        journal.clear();
        rt.runFrame(frame);
        EXPECT_EQ(journal, everyone) << sw.what << ", back on";
    }
    // A copy joins every walk it uses in its place: after the originals.
    Busy& copy = *rt.instantiate(b.object()).get<Busy>();
    // With a name of its own, the copy's entries can be told from those of b.
    copy.name = "copy";
    // The copy gets one frame before the measured one, whose journal must show it last in each of
    // the three hooks.
    rt.runFrame(frame);
    journal.clear();
    rt.runFrame(frame);
    EXPECT_EQ(journal, (std::vector<std::string>{"s.step", "b.step", "copy.step", "a", "b", "copy", "l.after",
                                                 "b.after", "copy.after"}));
}

class Loader : public Cloneable<Loader> {
public:
    void onFocusChanged(bool) override {
        journal.push_back("load");
        runtime().loadScene(1);  // outside a frame: at once, sweeping a and c
    }
};

// The focus walk is under way when a scene load removes components from it and adds a new one. a
// has been called and c is swept before its turn, so c.focus is missing. b is kept across the load
// and e is created by it, and both must still be reached.
TEST(ComponentLookupTest, ASceneLoadFromAFocusHookLeavesNoOneOutOfTheWalk) {
    Runtime rt;
    rt.scenes().add(0, "first", [](SceneBuild& b) {
        // The Loader goes on a's object after the Actor, so "a.focus" is logged before "load".
        actor(b.runtime(), "a").object().add<Loader>();
        b.runtime().keepAcrossLoads(actor(b.runtime(), "b").object());
        actor(b.runtime(), "c");
    });
    rt.scenes().add(1, "second", [](SceneBuild& b) { actor(b.runtime(), "e"); });
    rt.loadScene(0);
    rt.runFrame(0.02);
    journal.clear();
    rt.setFocus(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.focus", "load", "b.focus", "e.focus"}));
}

}  // namespace
