// The frame's touches and keys, UI button taps, and the SDL events behind them.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/BrowserMotion.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/SdlInputAdapter.hpp"
#include "engine/platform/services/Haptics.hpp"
#include "engine/ui/Button.hpp"

using namespace quendrel;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// There are two ways in: tests of touches and keys call input directly, while tests of SDL's side
// build an event and pass it to sdl. Unlike the gamepad fixture's helpers, the ones here return
// the event, and the test decides when to send it.
class InputTest : public ::testing::Test {
protected:
    InputTest() : input(Input::of(rt)), sdl(input) {}
    void frame() { rt.runFrame(kFrame); }

    // SDL gives a finger's place as fractions of the window from the top left. A finger is told
    // apart by its device and its id together.
    SDL_Event finger(Uint32 type, SDL_TouchID device, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Mouse places are window pixels from the top left. which is the mouse's id, or
    // SDL_TOUCH_MOUSEID when SDL made the event from a finger.
    SDL_Event mouseButton(Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        return e;
    }

    // Keep this order: input is taken from rt and sdl is built on input, and members are built as
    // declared.
    Runtime rt;
    Input& input;
    SdlInputAdapter sdl;
};

TEST_F(InputTest, TouchesCarryPhaseMovementSinceLastFrameAndStayListedTheFrameTheyEnd) {
    input.touchDown(7, {100.f, 50.f});
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    // The caller's id 7 is not what readers see: touches are numbered from 0 as they come, so the
    // later 9 becomes 1.
    EXPECT_EQ(input.touch(0).fingerId, 0);
    input.touchMove(7, {110.f, 55.f});
    input.touchMove(7, {130.f, 60.f});  // two moves in a frame add up
    input.touchDown(9, {500.f, 500.f});
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(0).position, glm::vec2(130.f, 60.f));
    // Measured from the place at the last frame, (100, 50), and not from the last move, which
    // alone would give (20, 5).
    EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(30.f, 10.f));
    EXPECT_EQ(input.touch(1).fingerId, 1);
    frame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(0.f));
    input.touchUp(7, {130.f, 60.f});
    frame();
    // The lifted touch is still listed for this one frame, so its Ended phase can be read; the
    // next frame drops it.
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    input.touchDown(11, {1.f, 1.f});  // the lowest free finger id is reused
    frame();
    // Index and finger id part ways here: the remaining touch moved up to index 0 but keeps id 1,
    // while the new one is at index 1 with id 0.
    EXPECT_EQ(input.touch(1).fingerId, 0);
}

// All six calls arrive before the first frame. They are neither merged nor lost: each frame takes
// one change for the touch and one for the key, so down, up, down spreads over three frames. A tap
// shorter than a frame is therefore still seen going down and coming up.
TEST_F(InputTest, EachTouchAndKeyChangesAtMostOncePerFrame) {
    input.touchDown(1, {10.f, 10.f});
    input.touchUp(1, {10.f, 10.f});
    input.touchDown(1, {20.f, 20.f});
    input.keyDown(Key::Digit2);
    input.keyUp(Key::Digit2);
    input.keyDown(Key::Digit2);
    const std::vector<TouchPhase> phases = {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began};
    const std::vector<bool> keyDown = {true, false, true}, keyHeld = {true, false, true};
    for (std::size_t f = 0; f < phases.size(); ++f) {
        SCOPED_TRACE(f);
        frame();
        // The count stays at one throughout: the second touch with id 1 waits until the first has
        // had its Ended frame.
        ASSERT_EQ(input.touchCount(), 1);
        EXPECT_EQ(input.touch(0).phase, phases[f]);
        EXPECT_EQ(input.keyWentDown(Key::Digit2), keyDown[f]);
        EXPECT_EQ(input.keyHeld(Key::Digit2), keyHeld[f]);
    }
    // The queued touch starts at its own place, not at the first one's.
    EXPECT_EQ(input.touch(0).position, glm::vec2(20.f, 20.f));
}

TEST_F(InputTest, SdlFingersBecomeBottomLeftPixelsAndTheMouseIsOneTouchNeverTwo) {
    rt.setScreenSize({1000.f, 500.f});
    // A real finger, and the mouse event SDL makes from it.
    sdl.handle(finger(SDL_FINGERDOWN, 3, 0, 0.25f, 0.1f));
    // The same press as the finger above, 0.1 * 500 = 50 from the top. SDL_TOUCH_MOUSEID marks it
    // as made from a touch, and counting it would list the finger twice.
    sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 250, 50));
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    // x is 0.25 * 1000 = 250. y is turned to run upward: (1 - 0.1) * 500 = 450.
    EXPECT_EQ(input.touch(0).position, glm::vec2(250.f, 450.f));
    sdl.handle(finger(SDL_FINGERUP, 3, 0, 0.25f, 0.1f));
    frame();
    // Two frames are needed: the first still lists the touch as Ended, the second has dropped it.
    frame();
    EXPECT_EQ(input.touchCount(), 0);

    // A mouse click: its own event and the finger SDL makes from it.
    sdl.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 500, 250));
    sdl.handle(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
    frame();
    EXPECT_EQ(input.touchCount(), 1);
    // Two fingers with the same id on different devices are two touches.
    sdl.handle(finger(SDL_FINGERDOWN, 3, 0, 0.9f, 0.9f));
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_NEAR(input.touch(1).position.x, 900.f, 1e-3f);
    EXPECT_NEAR(input.touch(1).position.y, 50.f, 1e-3f);
    // The mouse's touch follows the finger events SDL makes from it: 0.1 of a 1000 pixel width is
    // the 100 expected below. The other finger also has id 0, so the device has to pick the right
    // touch.
    sdl.handle(finger(SDL_FINGERMOTION, SDL_MOUSE_TOUCHID, 0, 0.6f, 0.5f));
    frame();
    EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(100.f, 0.f));
}

TEST_F(InputTest, SdlKeysMapToTheGamesKeysWithEscapeAndAndroidBackAsOne) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode code;
        Key key;
    } cases[] = {
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, Key::Back},  {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, Key::Back},
        {SDLK_1, SDL_SCANCODE_1, Key::Digit1},          {SDLK_3, SDL_SCANCODE_3, Key::Digit3},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, Key::DownArrow}, {SDLK_w, SDL_SCANCODE_W, Key::W},
    };
    // Each row goes through press, auto-repeat and release, and ends with the key up. The two Back
    // rows depend on that: Back still held from the first would give the second no went-down edge.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sym);
        sdl.handle(key(SDL_KEYDOWN, c.sym, c.code));
        frame();
        EXPECT_TRUE(input.keyWentDown(c.key));
        sdl.handle(key(SDL_KEYDOWN, c.sym, c.code, 1));  // auto-repeat is not a new press
        frame();
        EXPECT_FALSE(input.keyWentDown(c.key));
        EXPECT_TRUE(input.keyHeld(c.key));
        sdl.handle(key(SDL_KEYUP, c.sym, c.code));
        frame();
        EXPECT_TRUE(input.keyWentUp(c.key));
        EXPECT_FALSE(input.keyHeld(c.key));
    }
    // Losing focus lets go of everything held.
    sdl.handle(key(SDL_KEYDOWN, SDLK_UP, SDL_SCANCODE_UP));
    sdl.handle(finger(SDL_FINGERDOWN, 3, 0, 0.5f, 0.5f));
    frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl.handle(focus);
    frame();
    EXPECT_FALSE(input.keyHeld(Key::UpArrow));
    // Canceled and not Ended, so that a reader can tell a lost window from a lifted finger.
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, ASensorReadingInLandscapeGivesTheSidewaysTiltInG) {
    SDL_Event e{};
    e.type = SDL_SENSORUPDATE;
    e.sensor.data[0] = 0.f;
    e.sensor.data[1] = 4.903325f;  // right edge tipped 30 degrees down
    e.sensor.data[2] = 8.49f;
    sdl.handle(e);
    frame();
    EXPECT_TRUE(input.hasTiltSensor());
    // 4.903325 is half of 9.80665 m/s², the sine of 30 degrees in g. The sideways pull is taken
    // from the second axis, which runs along the phone's long side and lies level in landscape.
    EXPECT_NEAR(input.accelerationX(), 0.5f, 1e-4f);
    const float axes[3] = {0.f, 4.903325f, 8.49f};
    // The same reading with true as the second argument must come out with its sign turned.
    EXPECT_NEAR(landscapeTiltX(axes, true), -0.5f, 1e-4f);
}

// UI buttons: a tap is down and up inside the same, topmost button.
class ButtonTapTest : public InputTest {
protected:
    // The counter is captured by reference, so it has to live as long as frames that may click the
    // button are run.
    Button& button(const std::string& name, glm::vec2 offset, int order, int& clicks) {
        Button& b = rt.createObject(name).add<Button>();
        b.offset = offset;
        b.size = {0.2f, 0.2f};
        b.order = order;
        b.onClick = [&clicks] { ++clicks; };
        return b;
    }
    // Visits each point of the path in a frame of its own and lifts at the last one. The path must
    // hold at least one point, as front() and back() are read; with a single point the finger goes
    // down and up in place.
    void tap(std::vector<glm::vec2> path) {
        input.touchDown(1, path.front());
        frame();
        for (std::size_t i = 1; i < path.size(); ++i) {
            input.touchMove(1, path[i]);
            frame();
        }
        input.touchUp(1, path.back());
        frame();
    }
};

TEST_F(ButtonTapTest, TapsFireTheTopmostButtonOnlyWhenTheFingerLiftsInsideIt) {
    int low = 0, high = 0, later = 0;
    // Sizes and offsets are in screen heights, here 720, so each button is 144 pixels wide.
    // "under" spans x 568 to 712 and "over", centred at 676, spans 604 to 748. Both 640 and 680
    // are thus in the two of them, and 580 is in "under" alone.
    Button& under = button("under", {0.f, 0.f}, 0, low);
    Button& over = button("over", {0.05f, 0.f}, 1, high);  // overlaps the right half of "under"
    button("later", {-0.35f, 0.f}, 0, later);
    int earlier = 0;
    Button& first = button("first", {-0.35f, 0.f}, 0, earlier);  // same place and order, created last
    const glm::vec2 centre{640.f, 360.f}, overlap{680.f, 360.f}, outside{640.f, 600.f};
    // The offset -0.35 in pixels, x = 388, well clear of "under" and "over".
    const glm::vec2 left{640.f - 0.35f * 720.f, 360.f};

    tap({centre});
    EXPECT_EQ(low, 0) << "the centre is under the higher button";
    EXPECT_EQ(high, 1);
    tap({centre - glm::vec2(60.f, 0.f)});
    EXPECT_EQ(low, 1);
    input.touchDown(1, overlap);
    frame();
    EXPECT_TRUE(over.pressed());
    EXPECT_FALSE(under.pressed());
    input.touchMove(1, outside);  // sliding out cancels, and coming back does not re-arm
    frame();
    EXPECT_FALSE(over.pressed());
    input.touchMove(1, overlap);
    frame();
    input.touchUp(1, overlap);
    frame();
    EXPECT_EQ(high, 1);
    tap({left});
    EXPECT_EQ(earlier, 1) << "equal order: the later created is on top";
    EXPECT_EQ(later, 0);

    over.object().setActive(false);  // hidden buttons take no taps
    tap({overlap});
    EXPECT_EQ(high, 1);
    // With the higher button hidden, the same spot now reaches the one below.
    EXPECT_EQ(low, 2);
    input.touchDown(1, overlap);
    frame();
    // "under" had taken the press in the frame before. Hiding it must drop that press, or the lift
    // would still count as a tap.
    under.object().setActive(false);  // hidden under the finger: no tap
    input.touchUp(1, overlap);
    frame();
    EXPECT_EQ(low, 2);
    first.interactable = false;
    tap({left});
    EXPECT_EQ(earlier, 1);
    EXPECT_EQ(later, 0) << "a button that takes no taps still covers the one below";
}

TEST(HapticsTest, WithoutADevicePulsesAreOnlyCounted) {
    Runtime rt;
    Haptics& haptics = Haptics::of(rt);
    EXPECT_FALSE(haptics.openDevice());  // SDL's haptic subsystem is not even started here
    haptics.lightImpact();
    Haptics::of(rt).lightImpact();  // the same haptics again
    // Both calls count although openDevice failed, and the total is shared because Haptics::of
    // gives the same object for the same runtime.
    EXPECT_EQ(haptics.pulseCount(), 2);
    EXPECT_FALSE(haptics.hasDevice());
}

}  // namespace

// Safari on iPhones and iPads reports the phone's acceleration with the opposite
// sign to Chrome and Firefox: the same tilt must steer the same way in both.
TEST(BrowserMotionTest, TheSameTiltSteersTheSameWayInSafariAndInOtherBrowsers) {
    const std::string iphone = "Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148";
    const std::string ipadAsMac = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 Version/17.4 Safari/605.1.15";
    // This agent also says AppleWebKit and Safari, so neither word can decide the sign on its own.
    const std::string android = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/124.0 Mobile Safari/537.36";
    // sign is the factor that brings a browser's reading to one common direction. The two rows
    // with the same Mac agent and platform differ in touchPoints alone, so that number must tell
    // the iPad (-1) from the Mac (1).
    struct Browser {
        std::string agent, platform;
        int touchPoints;
        float sign;
    } browsers[] = {
        {iphone, "iPhone", 5, -1.f},
        {ipadAsMac, "MacIntel", 5, -1.f},  // an iPad says it is a Mac, with touch
        {ipadAsMac, "MacIntel", 0, 1.f},   // a Mac is a Mac
        {android, "Linux armv8l", 5, 1.f},
        {"", "", 0, 1.f},
    };
    for (const Browser& b : browsers)
        EXPECT_EQ(browserMotionSign(b.agent, b.platform, b.touchPoints), b.sign) << b.agent << " on " << b.platform;

    // The right edge tipped 30 degrees down, as each browser reports it.
    const float chromeReading[3] = {0.f, 4.903325f, 8.49f};
    // The same tilt with each sign turned; the factor -1 for the iPhone has to undo that.
    const float safariReading[3] = {0.f, -4.903325f, -8.49f};
    for (const bool flipped : {false, true}) {
        const auto chrome = browserTiltX(chromeReading, browserMotionSign(android, "Linux armv8l", 5), flipped);
        const auto safari = browserTiltX(safariReading, browserMotionSign(iphone, "iPhone", 5), flipped);
        // Both results are optional, and the lines below dereference them, so the test has to stop
        // here if either is empty.
        ASSERT_TRUE(chrome && safari);
        EXPECT_NEAR(*chrome, flipped ? -0.5f : 0.5f, 1e-4f);
        EXPECT_NEAR(*safari, *chrome, 1e-6f) << "Safari steers as Chrome does (flipped " << flipped << ")";
    }
    // A real phone at rest still reads gravity on some axis, so three zeros mean no sensor and not
    // a level phone.
    const float empty[3] = {0.f, 0.f, 0.f};
    // Without an empty result here the NaN would carry on into the steering.
    const float missing[3] = {NAN, NAN, NAN};
    EXPECT_FALSE(browserTiltX(empty, 1.f, false)) << "a desktop browser's empty event is no tilt";
    EXPECT_FALSE(browserTiltX(missing, -1.f, false));
}
