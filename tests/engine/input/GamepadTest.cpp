// A gamepad through SDL's game-controller events: its buttons as the game's
// keys, its triggers as the pedals, its stick as the steering wheel, the
// unplugging of a pad, and walking a screen's buttons with the D-pad.
#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/ControlKit.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/SdlInputAdapter.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/ui/Button.hpp"

using namespace quendrel;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kPad = 3;  // the device index, and then the instance id, of the test's pad

// Events go in through the real adapter: each helper fills one SDL_Event and hands it to sdl,
// which passes it on to input. The tests then run frame() before they read anything, since keys,
// pedals and focus are looked at as of a frame. No SDL subsystem or physical pad is opened.
class GamepadTest : public ::testing::Test {
public:  // the case tables' steps call the helpers
    GamepadTest() : input(Input::of(rt)), sdl(input) {}
    void frame() { rt.runFrame(kFrame); }

    // SDL puts a device index in cdevice.which for ADDED and an instance id for REMOVED. The
    // parameter lets a test unplug a pad other than kPad.
    void device(Uint32 type, int which = kPad) {
        SDL_Event e{};
        e.type = type;
        e.cdevice.which = which;
        sdl.handle(e);
    }
    // The event's type alone tells a press from a release; the state field is not set here.
    void button(SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = kPad;
        e.cbutton.button = static_cast<Uint8>(b);
        sdl.handle(e);
    }
    // Raw SDL units: a stick runs from -32768 to 32767, a trigger from 0 to 32767. SDL reports an
    // axis when it changes, so a value holds until the next event for that axis.
    void axis(SDL_GameControllerAxis a, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = kPad;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = value;
        sdl.handle(e);
    }
    // Asks the control kit and not the keys, so a pedal reads the same whatever worked it: a
    // trigger, or the up arrow in AKeyboardHeldArrowOutlivesThePad.
    bool held(const char* name) { return input.controlKit().button(name); }
    // From -1 at full left to 1 at full right, with 0 as straight ahead.
    float wheel() { return input.controlKit().axis("SteeringWheel", "Horizontal"); }

    // The order of these three matters: members are built as declared, input refers to what
    // Input::of(rt) returns, and sdl is built on input. Moving rt down would hand the other two an
    // unbuilt runtime.
    Runtime rt;
    Input& input;
    SdlInputAdapter sdl;
};

struct ButtonCase {
    SDL_GameControllerButton button;
    Key key;
};

TEST_F(GamepadTest, EachButtonIsItsKeyForTheFrameItGoesDownAndUntilItIsLetGo) {
    const ButtonCase cases[] = {
        {SDL_CONTROLLER_BUTTON_A, Key::Confirm},          {SDL_CONTROLLER_BUTTON_B, Key::Back},
        {SDL_CONTROLLER_BUTTON_X, Key::LookBack},         {SDL_CONTROLLER_BUTTON_Y, Key::Camera},
        {SDL_CONTROLLER_BUTTON_START, Key::Pause},        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::UpArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::DownArrow}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::LeftArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::RightArrow},
    };
    device(SDL_CONTROLLERDEVICEADDED);
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        button(c.button, true);
        frame();
        EXPECT_TRUE(input.keyWentDown(c.key));
        EXPECT_TRUE(input.keyHeld(c.key));
        // A second frame without a new event: the went-down edge must be over while the key stays
        // held.
        frame();
        EXPECT_FALSE(input.keyWentDown(c.key));
        EXPECT_TRUE(input.keyHeld(c.key));
        button(c.button, false);
        frame();
        EXPECT_TRUE(input.keyWentUp(c.key));
        EXPECT_FALSE(input.keyHeld(c.key));
    }
    // The shoulder buttons mean nothing in this game.
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    frame();
    // Goes through the whole Key range, so a shoulder button mapped to any key would show, and so
    // would a key left down by the table above.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) EXPECT_FALSE(input.keyHeld(static_cast<Key>(k)));
}

// One row: move sends the pad's events from rest, and the other fields are what the control kit
// must read one frame later.
struct AnalogueCase {
    const char* name;
    std::function<void(GamepadTest&)> move;
    bool gas, brake;
    float steering;
};

// No ADDED event is sent in this test, so the adapter has to take axis and button events from a
// pad as they come.
TEST_F(GamepadTest, TriggersAreThePedalsAndTheStickOrDpadIsTheWheel) {
    using T = GamepadTest;
    // The stick's dead zone is 0.15 of its travel, and the rest is stretched to a full turn. "Part
    // right" sends 32767 * 0.575 = 18841, and (0.575 - 0.15) / 0.85 gives 0.5; a raw 3000 is about
    // 0.09 and steers nothing. For the triggers 20000 (0.61) is a press and 3000 (0.09) is not, so
    // the table leaves the exact threshold open between them.
    const AnalogueCase cases[] = {
        {"at rest", [](T&) {}, false, false, 0.f},
        {"right trigger down", [](T& t) { t.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000); }, true, false, 0.f},
        {"right trigger brushed", [](T& t) { t.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 3000); }, false, false, 0.f},
        {"left trigger down", [](T& t) { t.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767); }, false, true, 0.f},
        {"both triggers",
         [](T& t) {
             // The pedals are independent: neither trigger cancels the other.
             t.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
             t.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
         },
         true, true, 0.f},
        {"stick full left", [](T& t) { t.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768); }, false, false, -1.f},
        {"stick full right", [](T& t) { t.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767); }, false, false, 1.f},
        // Half way past the dead zone is half a turn: the stick steers by degrees.
        {"stick part right",
         [](T& t) { t.axis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(32767 * (0.15f + 0.85f * 0.5f))); },
         false, false, 0.5f},
        {"stick in its dead zone", [](T& t) { t.axis(SDL_CONTROLLER_AXIS_LEFTX, 3000); }, false, false, 0.f},
        {"stick up only", [](T& t) { t.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768); }, false, false, 0.f},
        {"d-pad left", [](T& t) { t.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); }, false, false, -1.f},
        {"d-pad right, stick wins",
         [](T& t) {
             // The two disagree on purpose. The stick's 16000 / 32767 is 0.488, less 0.15 is
             // 0.338, over 0.85 is 0.398, so the wheel must read -0.398 with nothing added from
             // the D-pad.
             t.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
             t.axis(SDL_CONTROLLER_AXIS_LEFTX, -16000);
         },
         false, false, -(16000.f / 32767.f - 0.15f) / 0.85f},
    };
    for (const AnalogueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a pad at rest.
        input.releaseAll();
        // releaseAll is followed by explicit zeros because an axis stands where its last event put
        // it. LEFTY is not reset; its own row expects it to move neither pedals nor wheel.
        for (auto a : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
            axis(a, 0);
        // Gives the release a frame of its own, so that what is read after the move comes from the
        // move.
        frame();
        c.move(*this);
        frame();
        EXPECT_EQ(held("Gas"), c.gas);
        EXPECT_EQ(held("Brake"), c.brake);
        // One raw stick step is worth about 0.00004 of steering, so the tolerance covers both the
        // cast to Sint16 and -32768 lying one step beyond -32767.
        EXPECT_NEAR(wheel(), c.steering, 1e-3f);
    }
}

TEST_F(GamepadTest, UnpluggingLetsGoOfEverythingAndIsSeenForOneFrame) {
    device(SDL_CONTROLLERDEVICEADDED);
    frame();
    EXPECT_EQ(input.padCount(), 1);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // The pad now holds a trigger, a stick and a key at once, so the unplugging has all three
    // kinds of state to clear.
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    frame();
    // Without these two checks the ones after the unplugging would also pass for a pad that had
    // never worked.
    ASSERT_TRUE(held("Gas"));
    ASSERT_TRUE(input.keyHeld(Key::LeftArrow));
    EXPECT_FALSE(input.padLost());

    // A pad SDL never announced leaves nothing behind.
    device(SDL_CONTROLLERDEVICEREMOVED, kPad + 1);
    frame();
    EXPECT_FALSE(input.padLost());
    EXPECT_TRUE(held("Gas"));

    device(SDL_CONTROLLERDEVICEREMOVED);
    frame();
    EXPECT_TRUE(input.padLost());
    EXPECT_FALSE(held("Gas"));
    EXPECT_FALSE(input.keyHeld(Key::LeftArrow));
    // Compared exactly: the stick's last value is dropped, not eased back toward the centre.
    EXPECT_EQ(wheel(), 0.f);
    EXPECT_EQ(input.padCount(), 0);
    frame();
    EXPECT_FALSE(input.padLost());

    // Plugged in again, it drives at once.
    device(SDL_CONTROLLERDEVICEADDED);
    // Sent before any frame has run since the pad came back; the pedal must still be down in that
    // first frame.
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    frame();
    EXPECT_TRUE(held("Brake"));
    EXPECT_EQ(input.padCount(), 1);
}

TEST_F(GamepadTest, AKeyboardHeldArrowOutlivesThePad) {
    device(SDL_CONTROLLERDEVICEADDED);
    // The up arrow comes from the keyboard and the left arrow from the pad. Unplugging may let go
    // of the pad's own keys and no others, so the gas stays on.
    input.keyDown(Key::UpArrow);
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    frame();
    device(SDL_CONTROLLERDEVICEREMOVED);
    frame();
    EXPECT_TRUE(held("Gas"));
    EXPECT_FALSE(input.keyHeld(Key::LeftArrow));
}

// ------------------------------------------------------------ the focus

class ButtonFocusTest : public GamepadTest {
protected:
    // Offsets are fractions of the screen's height from its centre, with y upward. On 900 pixels
    // an x of 0.4 lies 360 right of the middle, at 1160.
    ButtonFocusTest() { rt.setScreenSize({1600.f, 900.f}); }
    Button& add(const std::string& name, glm::vec2 offset) {
        Button& b = rt.createObject(name).add<Button>();
        b.offset = offset;
        b.size = {0.3f, 0.1f};
        // name is captured by value because callers pass temporaries, which are long gone when the
        // click comes.
        b.onClick = [this, name] { clicked.push_back(name); };
        return b;
    }
    // Press and release each get a frame, so the button is up again at the end and the next press
    // is a fresh edge.
    void press(SDL_GameControllerButton b) {
        button(b, true);
        frame();
        button(b, false);
        frame();
    }
    // Gives the first focused button from a fixed list, or an empty string if none is. A button
    // with a new name must be added to the list, or its focus goes unseen; each object with a
    // listed name must carry a Button.
    std::string focusedName() {
        for (const char* name : {"Play", "Settings", "Quit", "Left", "Right"})
            if (SceneObject* o = rt.findByName(name); o && o->get<Button>()->focused()) return name;
        return "";
    }
    std::vector<std::string> clicked;
};

TEST_F(ButtonFocusTest, TheDpadWalksTheButtonsInReadingOrderAndAPressesTheFocusedOne) {
    // Built out of order: the walk follows the screen, not the scene.
    add("Quit", {0.f, -0.3f});
    add("Play", {0.f, 0.3f});
    add("Right", {0.4f, 0.f});
    add("Left", {-0.4f, 0.f});
    Button& hidden = add("Settings", {0.f, 0.15f});
    // It lies between Play and the middle row, so a walk that did not skip hidden buttons would
    // stop here on the first step down.
    hidden.object().setActive(false);
    device(SDL_CONTROLLERDEVICEADDED);
    frame();
    EXPECT_EQ(focusedName(), "");  // nothing shows until the pad is used

    // The first press only shows the focus.
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(focusedName(), "Play");
    EXPECT_TRUE(clicked.empty());

    // The reading order is Play, then Left and Right on one row, then Quit. Down and Right both
    // step forward, so Down from Left goes to its neighbour Right and not to Quit below. Up and
    // Left step back, and both ends wrap: Quit to Play, Play to Quit.
    const std::pair<SDL_GameControllerButton, const char*> walk[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Left"},  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Quit"},  {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Play"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "Quit"},    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Right"},
    };
    for (const auto& [b, expected] : walk) {
        press(b);
        EXPECT_EQ(focusedName(), expected) << SDL_GameControllerGetStringForButton(b);
    }
    press(SDL_CONTROLLER_BUTTON_A);
    // A single entry also shows that the first A, which brought up the focus, was not clicked
    // afterwards.
    EXPECT_EQ(clicked, std::vector<std::string>{"Right"});

    // Enter on a keyboard presses too.
    input.keyDown(Key::Confirm);
    frame();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Right", "Right"}));
    input.keyUp(Key::Confirm);
    frame();

    // A touch takes the focus away; the next press brings it back on the first button.
    input.touchDown(1, {5.f, 5.f});
    frame();
    input.touchUp(1, {5.f, 5.f});
    frame();
    EXPECT_EQ(focusedName(), "");
    // The focus was on Right before the touch. Landing on Play shows that the walk starts over and
    // does not go on from Right to Quit.
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focusedName(), "Play");

    // A focused button that goes away takes the focus with it, and the walk skips
    // greyed-out buttons.
    rt.findByName("Play")->setActive(false);
    rt.findByName("Left")->get<Button>()->interactable = false;
    frame();
    EXPECT_EQ(focusedName(), "");
    // With Play hidden and Left greyed out, Right is the first button that can take the focus.
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focusedName(), "Right");
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focusedName(), "Quit");
}

TEST_F(ButtonFocusTest, NothingIsFocusedWhileDrivingControlsShow) {
    add("Play", {0.f, 0.3f});
    TouchButton& gas = rt.createObject("Gas").add<TouchButton>();
    gas.name = "Gas";
    device(SDL_CONTROLLERDEVICEADDED);
    // While the pedal shows, neither press may bring up the focus or click Play.
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(focusedName(), "");
    EXPECT_TRUE(clicked.empty());

    gas.object().setActive(false);  // the pause menu hides the pedals
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_A);
    // Down shows the focus on Play and A clicks it. One click, not two: the A pressed while the
    // pedal showed was not kept for later.
    EXPECT_EQ(clicked, std::vector<std::string>{"Play"});
}

}  // namespace
