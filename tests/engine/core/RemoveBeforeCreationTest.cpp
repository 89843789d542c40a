// A scene builder swapping one component for another before the scene starts:
// the removed one never runs and is no longer found; once created, nothing is
// removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"

using namespace quendrel;

namespace {

// Collects the hook calls of labelled components in one shared list, which both tests clear first
// and compare at the end. Components are added inside a scene's build function, where taking one
// off is still accepted, or fetched by name after a frame has run, where it is refused.
std::vector<std::string> hooks;

struct Noisy : Cloneable<Noisy> {
    explicit Noisy(std::string label = "n") : label(std::move(label)) {}
    std::string label;
    void onCreate() override { hooks.push_back(label + ".create"); }
    void onFrame() override { hooks.push_back(label + ".frame"); }
    void onDestroy() override { hooks.push_back(label + ".destroy"); }
};
struct Other : Cloneable<Other> {};

TEST(RemoveBeforeCreationTest, ARemovedComponentNeverRunsAndIsNotFound) {
    hooks.clear();
    Runtime rt;
    Ref<Noisy> removed;
    bool removedOk = false, foreignRefused = true;
    rt.scenes().add(0, "scene", [&](SceneBuild& build) {
        SceneObject& car = build.runtime().createObject("Car");
        SceneObject& other = build.runtime().createObject("Other");
        Noisy& old = car.add<Noisy>("old");
        removed = &old;
        car.add<Noisy>("new");
        // Asked while old is still on car, so the refusal can only come from the wrong owner and
        // not from the component being gone.
        foreignRefused = !other.removeBeforeCreation(old);
        removedOk = car.removeBeforeCreation(old);
    });
    rt.loadScene(0);
    rt.runFrames(2, 0.02);
    EXPECT_TRUE(foreignRefused) << "another object's component is not taken off";
    EXPECT_TRUE(removedOk);
    EXPECT_EQ(removed.get(), nullptr) << "references to it go empty";
    EXPECT_EQ(rt.findComponents<Noisy>().size(), 1u);
    EXPECT_EQ(rt.findByName("Car")->components().size(), 1u);
    // One create, then one frame entry for each of the two frames. Any entry of old, even
    // old.destroy, would break the equality.
    EXPECT_EQ(hooks, (std::vector<std::string>{"new.create", "new.frame", "new.frame"}));
}

TEST(RemoveBeforeCreationTest, ACreatedComponentStays) {
    hooks.clear();
    Runtime rt;
    rt.scenes().add(0, "scene", [](SceneBuild& build) { build.runtime().createObject("Car").add<Noisy>("live"); });
    rt.loadScene(0);
    rt.runFrames(1, 0.02);
    SceneObject* car = rt.findByName("Car");
    ASSERT_NE(car, nullptr);
    Noisy* live = car->get<Noisy>();
    ASSERT_NE(live, nullptr);
    EXPECT_FALSE(car->removeBeforeCreation(*live));
    car->add<Other>();
    rt.runFrames(1, 0.02);
    EXPECT_EQ(car->get<Noisy>(), live);
    // Other records nothing, so the last entry is Noisy's own. A refused removal that still ran
    // onDestroy would show here as live.destroy.
    EXPECT_EQ(hooks.back(), "live.frame");
}

}  // namespace
