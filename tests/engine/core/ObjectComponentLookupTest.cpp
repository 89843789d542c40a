// An object's own component lookup (get<T>, getInParents<T>) answers from what
// its runtime learnt about each concrete type. Whatever was learnt before, the
// answer must be what a dynamic_cast over the object's components gives now.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"

using namespace quendrel;

namespace {

// A second base beside Component, so the view as it sits at another address.
struct Marker {
    virtual ~Marker() = default;
    int mark = 7;
};
// Before Component in the layout: its view lies below the component's address.
struct Leading {
    virtual ~Leading() = default;
    int lead = 3;
};

class Plain : public Cloneable<Plain> {};
class Special : public Cloneable<Special, Plain> {};
class Marked : public Cloneable<Marked>, public Marker {};
class LeadingMarked : public Leading, public Cloneable<LeadingMarked>, public Marker {
public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<LeadingMarked>(*this); }
};
class Other : public Cloneable<Other> {};

// What the object holds now, by a plain cast over its components.
template <class T>
T* castWalk(const SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

// Every type, looked up the fast way and by the walk.
void expectAgrees(const SceneObject& o, const std::string& when) {
    EXPECT_EQ(o.get<Plain>(), castWalk<Plain>(o)) << when;
    EXPECT_EQ(o.get<Special>(), castWalk<Special>(o)) << when;
    EXPECT_EQ(o.get<Marked>(), castWalk<Marked>(o)) << when;
    EXPECT_EQ(o.get<Marker>(), castWalk<Marker>(o)) << when;
    EXPECT_EQ(o.get<Leading>(), castWalk<Leading>(o)) << when;
    EXPECT_EQ(o.get<Other>(), castWalk<Other>(o)) << when;
    if (Marker* m = o.get<Marker>()) {
        EXPECT_EQ(m->mark, 7) << when;
    }
    if (Leading* l = o.get<Leading>()) {
        EXPECT_EQ(l->lead, 3) << when;
    }
}

struct Game {
    Runtime rt;
    SceneObject& parent = rt.createObject("parent");
    SceneObject& o = rt.createObject("o", &parent);
};

struct LookupCase {
    const char* name;
    // Changes the object after every type was looked up once; returns what
    // get<Plain>() must answer then (checked besides the walk).
    std::function<Plain*(Game&)> change;
};

const std::vector<LookupCase> kCases = {
    {"a component added after the first lookup",
     [](Game& g) -> Plain* { return &g.o.add<Special>(); }},
    {"a type first seen as not-a-Plain, then a Plain beside it",
     [](Game& g) -> Plain* {
         g.o.add<Marked>();
         EXPECT_EQ(g.o.get<Plain>(), nullptr);
         return &g.o.add<Plain>();
     }},
    {"a disabled component is still the object's",
     [](Game& g) -> Plain* {
         Plain& p = g.o.add<Plain>();
         p.setEnabled(false);
         return &p;
     }},
    {"a switched-off object still holds its components",
     [](Game& g) -> Plain* {
         Plain& p = g.o.add<Plain>();
         g.parent.setActive(false);
         g.rt.runFrame(0.02);
         return &p;
     }},
    {"the object's type row, learnt on another object, fits this one",
     [](Game& g) -> Plain* {
         SceneObject& first = g.rt.createObject("first");
         first.add<Other>();
         first.add<LeadingMarked>();
         Special& s = first.add<Special>();
         EXPECT_EQ(first.get<Plain>(), &s);
         EXPECT_NE(first.get<Leading>(), nullptr);
         g.o.add<LeadingMarked>();
         return &g.o.add<Special>();
     }},
};

class ObjectComponentLookupTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ObjectComponentLookupTest, AnswersWhatACastOverItsComponentsGives) {
    const LookupCase& c = kCases[GetParam()];
    Game g;
    g.o.add<Other>();
    g.o.add<LeadingMarked>();
    expectAgrees(g.o, std::string(c.name) + ", before");
    Plain* want = c.change(g);
    expectAgrees(g.o, std::string(c.name) + ", after");
    EXPECT_EQ(g.o.get<Plain>(), want) << c.name;
    EXPECT_EQ(g.o.getInParents<Plain>(), want ? want : g.parent.get<Plain>()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Changes, ObjectComponentLookupTest, ::testing::Range<std::size_t>(0, kCases.size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name;
                             for (const char* p = kCases[info.param].name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// Taken off while its scene is built: the next one of the type is found.
TEST(ObjectComponentLookupAcrossLifeTest, AComponentTakenOffBeforeCreationIsNoLongerFound) {
    Runtime rt;
    Plain* kept = nullptr;
    Plain* foundBefore = nullptr;
    Plain* foundAfter = nullptr;
    rt.scenes().add(0, "scene", [&](SceneBuild& build) {
        SceneObject& o = build.runtime().createObject("o");
        Plain& removed = o.add<Plain>();
        kept = &o.add<Special>();
        foundBefore = o.get<Plain>();
        ASSERT_TRUE(o.removeBeforeCreation(removed));
        foundAfter = o.get<Plain>();
    });
    rt.loadScene(0);
    EXPECT_NE(foundBefore, kept);
    EXPECT_EQ(foundAfter, kept);
}

// While an object is swept, a component's onDestroy sees the ones already
// gone as gone, even for a type its row answers as a Plain.
struct AsksOnDestroy : Cloneable<AsksOnDestroy> {
    std::function<void(AsksOnDestroy&)> ask;
    void onDestroy() override { ask(*this); }
};

TEST(ObjectComponentLookupAcrossLifeTest, ADestroyedOwnersComponentsAreGoneToTheirSiblings) {
    Runtime rt;
    SceneObject& o = rt.createObject("o");
    Plain& plain = o.add<Plain>();
    EXPECT_EQ(o.get<Plain>(), &plain);
    Plain* seen = &plain;
    o.add<AsksOnDestroy>().ask = [&](AsksOnDestroy& self) { seen = self.object().get<Plain>(); };
    Ref<SceneObject> gone(o);
    rt.destroy(o);
    EXPECT_EQ(o.get<Plain>(), &plain);  // still there until the frame's end
    rt.runFrame(0.02);
    EXPECT_EQ(seen, nullptr);
    EXPECT_FALSE(gone);
    // Another object of the same types, made after, is answered from the same rows.
    SceneObject& next = rt.createObject("next");
    Special& s = next.add<Special>();
    next.add<AsksOnDestroy>().ask = [](AsksOnDestroy&) {};
    EXPECT_EQ(next.get<Plain>(), &s);
    EXPECT_EQ(next.get<Marker>(), nullptr);
}

// What one runtime learnt is its own: another game's objects of the same types
// are answered by their own rows, and outlive the first game.
TEST(ObjectComponentLookupAcrossLifeTest, TwoGamesLearnTheirTypesApart) {
    auto first = std::make_unique<Runtime>();
    SceneObject& a = first->createObject("a");
    a.add<Marked>();
    EXPECT_NE(a.get<Marker>(), nullptr);
    EXPECT_EQ(a.get<Plain>(), nullptr);
    Runtime second;
    SceneObject& b = second.createObject("b");
    LeadingMarked& lm = b.add<LeadingMarked>();
    Marked& m = b.add<Marked>();
    first.reset();
    EXPECT_EQ(b.get<Marker>(), static_cast<Marker*>(&lm));
    EXPECT_EQ(b.get<Marked>(), &m);
    EXPECT_EQ(b.get<Leading>(), static_cast<Leading*>(&lm));
    expectAgrees(b, "in the second game");
}

}  // namespace
