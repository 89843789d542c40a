// The driving controls as the car code reads them, from scripted fingers and keys.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/ControlKit.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"

using namespace quendrel;

namespace {

// Feeds scripted touches and keys into a Runtime's Input, runs frames, and checks what the
// ControlKit and the controls themselves then report. Touches and keys sent between frames take
// effect when the next frame runs, so a test sends its events, calls frame() and then reads
// button() or axis(). The fixture places four pedals, a steering wheel and a drag area, and
// records the pedal centres in points as targets for the finger scripts. The routing tests build a
// Runtime of their own, to control what lies under one finger and in which order.
constexpr double kFrame = 1.0 / 60.0;

// A driving HUD on a 1280 x 720 screen.
class ControlKitTest : public ::testing::Test {
protected:
    // Input::of(rt) needs a finished Runtime, so rt must stay declared before input. The pedals
    // have to be placed before points is filled, because centre() looks each one up by name.
    ControlKitTest() : input(Input::of(rt)) {
        pedal("Gas", Anchor::BottomRight, {-0.15f, 0.2f});
        pedal("Brake", Anchor::BottomRight, {-0.45f, 0.2f});
        pedal("Left", Anchor::BottomLeft, {0.15f, 0.2f});
        pedal("Right", Anchor::BottomLeft, {0.45f, 0.2f});
        wheel = &rt.createObject("wheel").add<SteeringWheel>();
        wheel->anchor = Anchor::Left;
        wheel->offset = {0.4f, 0.1f};
        wheel->size = {0.4f, 0.4f};
        drag = &rt.createObject("camera drag").add<DragArea>();
        drag->anchor = Anchor::Center;
        drag->offset = {0.f, 0.3f};
        drag->size = {0.6f, 0.3f};
        // These are fixed positions taken once, so a test that moves a pedal must work out its
        // centre again. The "empty" point is clear of the drag area, which spans y = 468 to 684 on
        // a 720 pixel high screen (centre 360 + 0.3 * 720, half height 108).
        points = {{"gas", centre("Gas")},
                  {"brake", centre("Brake")},
                  {"left", centre("Left")},
                  {"right", centre("Right")},
                  {"empty", {640.f, 200.f}}};
    }
    // Offsets and sizes are fractions of the screen height on both axes: 0.2 by 0.3 is 144 by 216
    // pixels at a height of 720.
    TouchButton& pedal(const std::string& name, Anchor anchor, glm::vec2 offset) {
        TouchButton& b = rt.createObject(name).add<TouchButton>();
        b.name = name;
        b.anchor = anchor;
        b.offset = offset;
        b.size = {0.2f, 0.3f};
        return b;
    }
    // The name must belong to a control that is already placed, since the result of find() is
    // dereferenced directly.
    glm::vec2 centre(const std::string& name) { return kit().find(name)->rect(rt.screenSize()).center(); }
    ControlKit& kit() { return input.controlKit(); }
    // Asks the kit about all four pedals, so comparing the whole set catches a pedal held by
    // mistake as well as one that is missing.
    std::set<std::string> held() {
        std::set<std::string> out;
        for (const char* n : {"Gas", "Brake", "Left", "Right"})
            if (kit().button(n)) out.insert(n);
        return out;
    }
    void frame() { rt.runFrame(kFrame); }

    Runtime rt;
    Input& input;
    SteeringWheel* wheel = nullptr;
    DragArea* drag = nullptr;
    std::map<std::string, glm::vec2> points;
};

// One scripted touch event. The place is a key into the fixture's points, or empty for a cancel,
// which has no position.
struct Ev {
    char kind;  // 'd' down, 'm' move, 'u' up, 'c' cancel
    int finger;
    std::string at;
};
// The events are all sent before a single frame runs. An empty list lets a frame pass with the
// fingers left as they are.
struct Step {
    std::vector<Ev> events;
    std::set<std::string> held;  // after this frame
};

// Runs each case as a table of frames on the one shared fixture. In the tap case both events
// arrive before the first frame, yet the press and the lift are seen in separate frames, so the
// pedal is held in frame one and free in frame two.
TEST_F(ControlKitTest, FingerSequencesHoldTheButtonsTheyAreOn) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"a held pedal reads true every frame",
         {{{{'d', 1, "gas"}}, {"Gas"}}, {{}, {"Gas"}}, {{}, {"Gas"}}, {{{'u', 1, "gas"}}, {}}}},
        {"a tap inside one frame still holds for a frame",
         {{{{'d', 1, "brake"}, {'u', 1, "brake"}}, {"Brake"}}, {{}, {}}}},
        {"two fingers hold two controls",
         {{{{'d', 1, "gas"}, {'d', 2, "right"}}, {"Gas", "Right"}},
          {{{'u', 1, "gas"}}, {"Right"}},
          {{{'d', 3, "left"}}, {"Left", "Right"}},
          {{{'u', 2, "right"}, {'u', 3, "left"}}, {}}}},
        {"sliding off a pedal lets it go, sliding back holds it again",
         {{{{'d', 1, "gas"}}, {"Gas"}},
          {{{'m', 1, "empty"}}, {}},
          {{{'m', 1, "gas"}}, {"Gas"}},
          {{{'u', 1, "gas"}}, {}}}},
        {"a finger keeps the pedal it went down on",
         {{{{'d', 1, "gas"}}, {"Gas"}}, {{{'m', 1, "brake"}}, {}}, {{{'u', 1, "brake"}}, {}}}},
        {"a finger that lands on nothing presses nothing", {{{{'d', 1, "empty"}}, {}}, {{{'m', 1, "gas"}}, {}}}},
        {"a cancelled touch lets go", {{{{'d', 1, "left"}}, {"Left"}}, {{{'c', 1, ""}}, {}}}},
        {"two fingers on one pedal: held until both lift",
         {{{{'d', 1, "gas"}, {'d', 2, "gas"}}, {"Gas"}}, {{{'u', 1, "gas"}}, {"Gas"}}, {{{'u', 2, "gas"}}, {}}}},
    };
    int base = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Finger 1 becomes id 11 in the first case and 21 in the second, so cases cannot share a
        // finger as long as their own numbers stay below 10.
        base += 10;  // fresh finger ids per case
        int n = 0;
        for (const Step& s : c.steps) {
            for (const Ev& e : s.events) {
                // points.at throws on an unknown place, so a typing mistake in the table fails the
                // test instead of touching the corner at zero.
                const glm::vec2 p = e.at.empty() ? glm::vec2(0.f) : points.at(e.at);
                if (e.kind == 'd') input.touchDown(base + e.finger, p);
                if (e.kind == 'm') input.touchMove(base + e.finger, p);
                if (e.kind == 'u') input.touchUp(base + e.finger, p);
                if (e.kind == 'c') input.touchCancel(base + e.finger);
            }
            frame();
            EXPECT_EQ(held(), s.held) << "frame " << n++;
        }
        // Some cases end with a finger still down, such as the one that lands on nothing. An ended
        // touch stays listed for one frame, so the second frame starts the next case with an empty
        // list.
        input.releaseAll();
        frame();
        frame();
    }
}

TEST_F(ControlKitTest, AControlHiddenUnderAFingerReportsNothingUntilTheFingerLifts) {
    TouchButton& gas = *static_cast<TouchButton*>(kit().find("Gas"));
    input.touchDown(1, points["gas"]);
    frame();
    ASSERT_TRUE(kit().button("Gas"));
    gas.object().setActive(false);
    // Read before another frame runs: hiding the object has to silence the pedal at once.
    EXPECT_FALSE(kit().button("Gas"));
    frame();
    // The finger has not lifted, so showing the pedal again puts it back under a finger that is
    // still down. The old hold must not come back.
    gas.object().setActive(true);
    frame();
    EXPECT_FALSE(kit().button("Gas")) << "the finger was let go when the pedal was hidden";
    EXPECT_FALSE(gas.held());
    input.touchUp(1, points["gas"]);
    // A new press under another id is what may hold the pedal again, which shows that hiding it
    // did no lasting harm.
    input.touchDown(2, points["gas"]);
    frame();
    frame();
    EXPECT_TRUE(kit().button("Gas"));
}

TEST_F(ControlKitTest, SteeringWheelTurnsWithTheDragRoundItsCentreAndSpringsBack) {
    // The wheel's own rect gives the centre, so the circle the finger follows stays right if the
    // fixture moves the wheel.
    const glm::vec2 c = wheel->rect(rt.screenSize()).center();
    const float r = 100.f;
    input.touchDown(1, c + glm::vec2(0.f, r));  // top of the wheel
    frame();
    // Grabbing the wheel does not turn it: rotation counts from where the finger landed, not from
    // a fixed angle.
    EXPECT_FLOAT_EQ(kit().axis("SteeringWheel", "Horizontal"), 0.f);
    // A quarter turn clockwise, in small steps: top -> right.
    for (int i = 1; i <= 9; ++i) {
        // Goes from 90 degrees down to 0 in steps of 10, so i = 3 gives 60. Steps well below half
        // a turn leave no doubt about which way the finger went round.
        const float a = 3.14159265f / 2 * (1.f - i / 9.f);
        input.touchMove(1, c + r * glm::vec2(std::cos(a), std::sin(a)));
        frame();
    }
    EXPECT_NEAR(kit().axis("SteeringWheel", "Horizontal"), 0.5f, 1e-3f);  // 90 of 180 degrees
    EXPECT_FLOAT_EQ(kit().axis("SteeringWheel", "Vertical"), 0.f);
    // On round to the left, past the stop: the axis holds at -1.
    for (int i = 1; i <= 60; ++i) {
        // Steps of 9 degrees the other way, 540 in all, starting from 90 clockwise. That is far
        // beyond the 180 degree stop on the left.
        const float a = 3.14159265f / 20 * i;
        input.touchMove(1, c + r * glm::vec2(std::cos(a), std::sin(a)));
        frame();
    }
    EXPECT_FLOAT_EQ(kit().axis("SteeringWheel", "Horizontal"), -1.f);
    // The lift is reported on the opposite side from the last move, and the range checked below
    // leaves no room for that jump to turn the wheel.
    input.touchUp(1, c + glm::vec2(r, 0.f));
    frame();
    const float justReleased = kit().axis("SteeringWheel", "Horizontal");
    // One frame of spring is 400 / 60, about 6.7 degrees, which leaves -173.3 / 180 = -0.963.
    // Turning past the stop must not be stored up, or the axis would still read -1 here.
    EXPECT_GT(justReleased, -1.f);
    EXPECT_LT(justReleased, -0.9f);
    rt.runFrames(30, kFrame);  // 400 degrees a second brings 180 back within half a second
    EXPECT_FLOAT_EQ(kit().axis("SteeringWheel", "Horizontal"), 0.f);
}

TEST_F(ControlKitTest, CameraDragAreaGivesThisFramesSidewaysMovement) {
    const glm::vec2 start = drag->rect(rt.screenSize()).center();
    struct Step {
        float dx;    // pixels this frame
        // The axis follows the pixels moved in this frame: 7.2 gives 0.5 and -3.6 gives -0.25, so
        // full deflection comes at 14.4 pixels, 2% of the 720 pixel height. Larger moves are
        // clamped to 1 or -1, and a frame without sideways movement falls back to 0.
        float axis;  // expected
    } steps[] = {{0.f, 0.f}, {7.2f, 0.5f}, {-3.6f, -0.25f}, {0.f, 0.f}, {100.f, 1.f}, {-200.f, -1.f}};
    glm::vec2 p = start;
    input.touchDown(1, p);
    for (const Step& s : steps) {
        // p adds up the steps because touchMove takes a position, while the axis reports only the
        // difference since the last frame.
        p.x += s.dx;
        p.y += 5.f;  // vertical movement does not count
        input.touchMove(1, p);
        frame();
        EXPECT_NEAR(kit().axis("CameraController", "Horizontal"), s.axis, 1e-4f) << s.dx;
    }
    input.touchUp(1, p);
    frame();
    EXPECT_FLOAT_EQ(kit().axis("CameraController", "Horizontal"), 0.f);
}

TEST_F(ControlKitTest, DesktopKeysDriveTheSamePedalsAndTheTilt) {
    input.keyDown(Key::W);
    input.keyDown(Key::RightArrow);
    frame();
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(held(), (std::set<std::string>{"Gas", "Right"}));
    float previous = input.accelerationX();
    EXPECT_GT(previous, 0.f);
    for (int i = 0; i < 60; ++i) {  // eases toward full tilt
        frame();
        // The tilt may level off but must not swing back while the key stays down, so each frame
        // is compared with the one before.
        EXPECT_GE(input.accelerationX(), previous);
        previous = input.accelerationX();
    }
    EXPECT_GT(previous, 0.95f);
    EXPECT_LE(previous, 1.f);
    input.keyUp(Key::W);
    input.keyUp(Key::RightArrow);
    // The opposite keys go down in the same frame as the old ones lift, and one frame later no
    // trace of the old pedals may remain. Here A steers and DownArrow brakes, so letters and
    // arrows are mixed on purpose across the test.
    input.keyDown(Key::A);
    input.keyDown(Key::DownArrow);
    frame();
    EXPECT_EQ(held(), (std::set<std::string>{"Brake", "Left"}));
    rt.runFrames(120, kFrame);
    EXPECT_LT(input.accelerationX(), -0.99f);

    // A is still held and the tilt is near -1, so reading exactly 0.25 one frame later shows that
    // the sensor value is neither mixed with the keys nor eased in.
    input.sensorAccelerationX(0.25f);  // a phone's sensor takes over from the keys
    frame();
    EXPECT_FLOAT_EQ(input.accelerationX(), 0.25f);
}

// A second game made after this one, as a test makes its next game: each kit
// reads only its own runtime's fingers, keys and controls.
TEST_F(ControlKitTest, EachRuntimesKitReadsOnlyItsOwnFingersAndKeys) {
    Runtime other;
    ControlKit& otherKit = ControlKit::of(other);
    EXPECT_EQ(&otherKit, &Input::of(other).controlKit());
    EXPECT_NE(&otherKit, &kit());
    EXPECT_EQ(otherKit.find("Gas"), nullptr) << "no controls placed there yet";
    // An axis of a control that does not exist reads 0, so callers need not check for the control
    // first.
    EXPECT_FLOAT_EQ(otherKit.axis("SteeringWheel", "Horizontal"), 0.f);
    // Same name and same placement as the first runtime's pedal, so only the runtime can tell the
    // two apart.
    TouchButton& otherGas = other.createObject("Gas").add<TouchButton>();
    otherGas.name = "Gas";
    otherGas.anchor = Anchor::BottomRight;
    otherGas.offset = {-0.15f, 0.2f};
    otherGas.size = {0.2f, 0.3f};
    // Both runtimes advance together; otherwise a pedal could read as not held merely because its
    // runtime had not run a frame yet.
    auto both = [&] {
        frame();
        other.runFrame(kFrame);
    };

    input.touchDown(1, points["gas"]);
    both();
    EXPECT_TRUE(ControlKit::of(rt).button("Gas"));
    EXPECT_FALSE(otherKit.button("Gas")) << "a finger on this game's pedal";
    EXPECT_EQ(otherKit.find("Gas"), &otherGas);

    Input::of(other).keyDown(Key::S);
    Input::of(other).touchDown(2, otherGas.rect(other.screenSize()).center());
    both();
    // No Brake control was placed in this runtime, so the key alone is enough to make the button
    // read true.
    EXPECT_TRUE(otherKit.button("Brake"));
    EXPECT_TRUE(otherKit.button("Gas"));
    EXPECT_FALSE(kit().button("Brake")) << "a key of the other game";
    input.touchUp(1, points["gas"]);
    both();
    EXPECT_FALSE(kit().button("Gas"));
    EXPECT_TRUE(otherKit.button("Gas")) << "the other game's finger stays down";
}

// Buttons and touch controls are one stack: a finger goes to the topmost of
// either kind, whatever kind lies under it.
TEST(UiFingerRoutingTest, AFingerGoesToTheTopmostButtonOrControlUnderIt) {
    // One element of the stack. The defaults describe a visible, working element under the finger,
    // so a case spells out just what differs.
    struct Layer {
        char kind;  // 'b' button, 'p' pedal, 'i' picture (takes no fingers)
        int order;
        bool under = true;  // under the finger, or away from it
        bool enabled = true;
        bool active = true;
    };
    // The expected owner follows from two rules: the highest order wins, and among equals the one
    // created last. With orders 2, 2, 1, 2, 2, 0 the candidates are layers 0, 1, 3 and 4, so layer
    // 4 gets the finger.
    struct Case {
        const char* name;
        std::vector<Layer> layers;  // in creation order
        int owner;                  // index of the layer that gets the finger, -1 none
    } cases[] = {
        {"equal order: a pedal created after a button is on top", {{'b', 0}, {'p', 0}}, 1},
        {"equal order: a button created after a pedal is on top", {{'p', 0}, {'b', 0}}, 1},
        {"a higher button covers a later pedal", {{'b', 1}, {'p', 0}}, 0},
        {"a higher pedal covers a later button", {{'p', 1}, {'b', 0}}, 0},
        {"a disabled pedal lets the button below have it", {{'b', 0}, {'p', 0, true, false}}, 0},
        {"a hidden button lets the pedal below have it", {{'p', 0}, {'b', 0, true, true, false}}, 0},
        {"a higher element elsewhere does not cover", {{'p', 0}, {'b', 5, false}, {'p', 3, false}}, 0},
        {"a picture on top takes nothing", {{'b', 0}, {'i', 9}}, 0},
        {"the latest of equals over several of each kind",
         {{'b', 2}, {'p', 2}, {'b', 1}, {'p', 2}, {'b', 2}, {'p', 0}}, 4},
        {"the latest of equals, a pedal last", {{'p', 2}, {'b', 2}, {'p', 2}, {'b', 1}}, 2},
        {"only disabled layers: nothing", {{'b', 0, true, false}, {'p', 0, true, false}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        Input& input = Input::of(rt);
        std::vector<UiElement*> made;
        std::vector<int> clicks(c.layers.size(), 0);
        for (std::size_t i = 0; i < c.layers.size(); ++i) {
            const Layer& l = c.layers[i];
            SceneObject& o = rt.createObject("layer " + std::to_string(i));
            UiElement* e = nullptr;
            if (l.kind == 'b') {
                Button& b = o.add<Button>();
                // The index is captured by value because i changes with the loop; the counters are
                // captured by reference so the test can read them afterwards.
                b.onClick = [&clicks, i] { ++clicks[i]; };
                e = &b;
            } else if (l.kind == 'p') {
                TouchButton& p = o.add<TouchButton>();
                p.name = "pedal " + std::to_string(i);
                e = &p;
            } else {
                e = &o.add<Image>();
            }
            e->order = l.order;
            e->size = {0.2f, 0.2f};
            // Without an anchor set, an offset of zero puts the element in the middle of the
            // screen. Half the height to the right is 360 pixels at a height of 720, far more than
            // the 72 pixel half width, so the finger misses it.
            e->offset = l.under ? glm::vec2(0.f) : glm::vec2(0.5f, 0.f);
            // Disabling the component and deactivating its object are separate switches, and the
            // cases use both.
            e->setEnabled(l.enabled);
            o.setActive(l.active);
            made.push_back(e);
        }
        const glm::vec2 at = rt.screenSize() * 0.5f;
        input.touchDown(1, at);
        rt.runFrame(kFrame);
        for (std::size_t i = 0; i < made.size(); ++i) {
            // The cast to int lets the index be compared with an owner of -1, which matches no
            // layer.
            const bool owns = static_cast<int>(i) == c.owner;
            // A picture matches neither cast and is skipped, as it has no pressed or held state to
            // check.
            if (auto* b = dynamic_cast<Button*>(made[i])) {
                EXPECT_EQ(b->pressed(), owns) << "button " << i;
            } else if (auto* p = dynamic_cast<TouchButton*>(made[i])) {
                EXPECT_EQ(p->held(), owns) << "pedal " << i;
            }
        }
        input.touchUp(1, at);
        rt.runFrame(kFrame);
        for (std::size_t i = 0; i < made.size(); ++i) {
            // A pedal that owns the finger must leave every click count at zero, including that of
            // a button beneath it.
            const bool clicked = static_cast<int>(i) == c.owner && c.layers[i].kind == 'b';
            EXPECT_EQ(clicks[i], clicked ? 1 : 0) << "clicks of layer " << i;
        }
    }
}

// A finger keeps to what it went down on by kind: a button destroyed under it
// leaves the finger spent, and a pedal that shows up later under it stays up.
TEST(UiFingerRoutingTest, AClaimOutlivesNothingItWasMadeFor) {
    Runtime rt;
    Input& input = Input::of(rt);
    int clicks = 0;
    SceneObject& buttonObject = rt.createObject("button");
    Button& button = buttonObject.add<Button>();
    button.size = {0.2f, 0.2f};
    button.onClick = [&clicks] { ++clicks; };
    const glm::vec2 at = rt.screenSize() * 0.5f;
    input.touchDown(1, at);
    rt.runFrame(kFrame);
    ASSERT_TRUE(button.pressed());
    rt.destroy(buttonObject);
    TouchButton& pedal = rt.createObject("pedal").add<TouchButton>();
    pedal.name = "Gas";
    pedal.size = {0.2f, 0.2f};
    // The higher order puts the pedal on top whatever else is there, so a refusal can only come
    // from the finger's earlier claim.
    pedal.order = 1;
    rt.runFrame(kFrame);
    // Two pixels keep the finger well inside the pedal while still giving it a movement to react
    // to.
    input.touchMove(1, at + glm::vec2(2.f, 0.f));
    rt.runFrame(kFrame);
    EXPECT_FALSE(pedal.held()) << "the finger went down on the button, not the pedal";
    input.touchUp(1, at);
    rt.runFrame(kFrame);
    // The finger lifts where the button used to be, and the destroyed button must not count that
    // as a tap.
    EXPECT_EQ(clicks, 0);
    input.touchDown(2, at);
    rt.runFrame(kFrame);
    EXPECT_TRUE(pedal.held()) << "a new finger finds the pedal";
}

}  // namespace
