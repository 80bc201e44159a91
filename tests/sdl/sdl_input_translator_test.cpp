// SDL's events as the engine hears them: one touch, the back key, background and quit.
#include <gtest/gtest.h>

#include "engine/sdl/SdlInput.h"

using namespace eng;
using Type = InputEvent::Type;

namespace {

// Builds a press or release in window points, the unit SDL reports the mouse in. A `which` of
// SDL_TOUCH_MOUSEID marks an event SDL makes up from a finger; the default 0 stands for an
// ordinary mouse.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseDown(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    return mouseButton(SDL_MOUSEBUTTONDOWN, x, y, button, which);
}
SDL_Event mouseUp(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    return mouseButton(SDL_MOUSEBUTTONUP, x, y, button, which);
}
// No button state is set on the motion, so within these events only an earlier press tells a drag
// from a hover.
SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// SDL gives finger positions as fractions of the window, unlike the mouse's points. The cases
// therefore expect a product with the pixel size: 0.5 of 1024 is 512, and 0.25 of 768 is 192.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// Only the scancode is filled in, not the keycode, so a translator that matched on `keysym.sym`
// would fail the back key case.
SDL_Event key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}
// SDL sends every window change under one event type and puts the kind in `window.event`, which is
// why these need a helper apart from `plain`.
SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// The zero defaults are compared like written values: a TouchCancel or Background listed by its
// type alone must arrive at location (0, 0), and in `InputTranslatorTest` with key code 0 as well.
struct Expected {
    Type type;
    float x = 0, y = 0;
    int keyCode = 0;
};

// One run of a fresh translator: `events` go in by order, and `expected` is the whole output, so
// an empty list asserts that nothing at all comes out.
struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Expected> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `Case`. Without it a failure would show the parameter as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The window is 512 x 384 points shown in 1024 x 768 pixels (a high-DPI screen).
class InputTranslatorTest : public ::testing::TestWithParam<Case> {};

TEST_P(InputTranslatorTest, Translates) {
    sdl::InputTranslator input;
    // The two sizes differ by a factor of two so that a missed conversion shows: a mouse at (10,
    // 20) must come out at (20, 40).
    input.setSizes(Size(512, 384), Size(1024, 768));
    std::vector<InputEvent> out;
    // One vector gathers the output of all the events, because an event may add nothing, one entry
    // or several: minimising during a press adds a TouchCancel and then a Background.
    for (const SDL_Event& e : GetParam().events) input.translate(e, out);
    const auto& expected = GetParam().expected;
    // Fatal on purpose: the loop below indexes `expected` by the size of `out`.
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].type, expected[i].type);
        // The finger cases use SDL ids 11 and 22, so this also checks that SDL's own id is not
        // passed on.
        EXPECT_EQ(out[i].id, 0);
        EXPECT_FLOAT_EQ(out[i].location.x, expected[i].x);
        EXPECT_FLOAT_EQ(out[i].location.y, expected[i].y);
        EXPECT_EQ(out[i].keyCode, expected[i].keyCode);
    }
}

const SDL_FingerID kFirst = 11, kSecond = 22;

// Beyond scaling, the cases pin down state kept between events. A second finger neither moves nor
// ends the first one's touch. Repeated minimise or restore events count once, and a restore with
// no background before it is silent; the app events share that state with the window ones. A held
// touch is cancelled before Background is reported, and its late release is then dropped. Hiding
// the window cancels a touch but reports no Background. The names become test name suffixes, so
// they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Events, InputTranslatorTest,
    ::testing::Values(
        Case{"MouseDragInViewPixels",
             {mouseDown(10, 20), mouseMove(30, 40), mouseUp(50, 60)},
             {{Type::TouchDown, 20, 40}, {Type::TouchMove, 60, 80}, {Type::TouchUp, 100, 120}}},
        Case{"MotionWithoutButtonIsNoTouch", {mouseMove(5, 5), mouseUp(5, 5)}, {}},
        Case{"OtherButtonsAreIgnored",
             {mouseDown(1, 1, SDL_BUTTON_RIGHT), mouseMove(2, 2), mouseUp(1, 1, SDL_BUTTON_RIGHT)},
             {}},
        Case{"MouseEventsMadeFromTouchAreIgnored",
             {mouseDown(1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), mouseMove(2, 2, SDL_TOUCH_MOUSEID),
              mouseUp(2, 2, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
             {}},
        Case{"FirstFingerIsTheTouch",
             {finger(SDL_FINGERDOWN, kFirst, 0.5f, 0.25f), finger(SDL_FINGERDOWN, kSecond, 0.1f, 0.1f),
              finger(SDL_FINGERMOTION, kSecond, 0.2f, 0.2f), finger(SDL_FINGERMOTION, kFirst, 0.75f, 0.5f),
              finger(SDL_FINGERUP, kSecond, 0.2f, 0.2f), finger(SDL_FINGERUP, kFirst, 1.0f, 1.0f)},
             {{Type::TouchDown, 512, 192}, {Type::TouchMove, 768, 384}, {Type::TouchUp, 1024, 768}}},
        Case{"MouseWaitsWhileAFingerIsDown",
             {finger(SDL_FINGERDOWN, kFirst, 0.5f, 0.5f), mouseDown(1, 1), mouseUp(1, 1),
              finger(SDL_FINGERUP, kFirst, 0.5f, 0.5f), mouseDown(1, 1)},
             {{Type::TouchDown, 512, 384}, {Type::TouchUp, 512, 384}, {Type::TouchDown, 2, 2}}},
        Case{"BackKeysAreCodeSixOnRelease",
             {key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), key(SDL_KEYUP, SDL_SCANCODE_ESCAPE),
              key(SDL_KEYUP, SDL_SCANCODE_BACKSPACE), key(SDL_KEYUP, SDL_SCANCODE_AC_BACK),
              key(SDL_KEYUP, SDL_SCANCODE_A)},
             {{Type::KeyRelease, 0, 0, 6}, {Type::KeyRelease, 0, 0, 6}, {Type::KeyRelease, 0, 0, 6}}},
        Case{"MinimisedAndRestoredOnce",
             {window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_MINIMIZED),
              window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED),
              window(SDL_WINDOWEVENT_RESTORED)},
             {{Type::Background}, {Type::Foreground}}},
        Case{"AppBackgroundAndForeground",
             {plain(SDL_APP_WILLENTERBACKGROUND), window(SDL_WINDOWEVENT_MINIMIZED),
              plain(SDL_APP_DIDENTERFOREGROUND), plain(SDL_APP_DIDENTERFOREGROUND)},
             {{Type::Background}, {Type::Foreground}}},
        Case{"Quit", {plain(SDL_QUIT)}, {{Type::Quit}}},
        // A release that never comes: the touch ends as a cancel, and the next press is a press.
        Case{"FocusLostEndsTheTouch",
             {mouseDown(10, 20), window(SDL_WINDOWEVENT_FOCUS_LOST), mouseUp(10, 20), mouseDown(5, 5)},
             {{Type::TouchDown, 20, 40}, {Type::TouchCancel}, {Type::TouchDown, 10, 10}}},
        Case{"MinimisedWhileHeldThenRestored",
             {mouseDown(10, 20), window(SDL_WINDOWEVENT_MINIMIZED), mouseUp(10, 20),
              window(SDL_WINDOWEVENT_RESTORED), mouseDown(5, 5), mouseUp(5, 5)},
             {{Type::TouchDown, 20, 40}, {Type::TouchCancel}, {Type::Background}, {Type::Foreground},
              {Type::TouchDown, 10, 10}, {Type::TouchUp, 10, 10}}},
        Case{"HiddenWhileAFingerIsDown",
             {finger(SDL_FINGERDOWN, kFirst, 0.5f, 0.5f), window(SDL_WINDOWEVENT_HIDDEN),
              finger(SDL_FINGERUP, kFirst, 0.5f, 0.5f), finger(SDL_FINGERDOWN, kSecond, 0.25f, 0.25f)},
             {{Type::TouchDown, 512, 384}, {Type::TouchCancel}, {Type::TouchDown, 256, 192}}},
        Case{"GoingToTheBackgroundWhileHeld",
             {mouseDown(10, 20), plain(SDL_APP_WILLENTERBACKGROUND), mouseDown(5, 5)},
             {{Type::TouchDown, 20, 40}, {Type::TouchCancel}, {Type::Background}, {Type::TouchDown, 10, 10}}},
        Case{"APressWithoutItsReleaseIsANewPress",
             {mouseDown(10, 20), mouseMove(30, 40), mouseDown(5, 5), mouseUp(5, 5)},
             {{Type::TouchDown, 20, 40}, {Type::TouchMove, 60, 80}, {Type::TouchCancel}, {Type::TouchDown, 10, 10},
              {Type::TouchUp, 10, 10}}},
        Case{"FocusLostWithoutATouchSaysNothing",
             {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_HIDDEN)}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Back in the window after a release SDL never heard, SDL holds the button down and passes the
// next press over: that press still becomes a touch, by its release (a click) or by its motion
// with the button really down (a drag).
struct SwallowedPress {
    const char* name;
    // Fed in after the press, minimise and restore that each run of the test begins with.
    std::vector<SDL_Event> afterRestore;
    // Only what `afterRestore` produces; the test puts the four events of the common beginning in
    // front.
    std::vector<Expected> expected;
};
void PrintTo(const SwallowedPress& c, std::ostream* os) { *os << c.name; }

class SwallowedPressTest : public ::testing::TestWithParam<SwallowedPress> {};

TEST_P(SwallowedPressTest, TheNextPressIsAPress) {
    sdl::InputTranslator input;
    input.setSizes(Size(512, 384), Size(1024, 768));
    bool sdlHolds = false, held = false;
    // The first callback stands for SDL's idea of the left button, the second for the real one.
    // Both capture by reference, so later changes to the flags are seen whenever the translator
    // asks.
    input.setLeftButton({[&] { return sdlHolds; }, [&] { return held; }});
    std::vector<InputEvent> out;
    // `sdlHolds` stays true from here to the end, since SDL never hears the release; only `held`
    // changes.
    sdlHolds = held = true;
    input.translate(mouseDown(10, 20), out);
    input.translate(window(SDL_WINDOWEVENT_MINIMIZED), out);
    held = false; // let go while the window is away: SDL never hears it
    input.translate(window(SDL_WINDOWEVENT_RESTORED), out);
    input.translate(window(SDL_WINDOWEVENT_FOCUS_GAINED), out);
    for (const SDL_Event& e : GetParam().afterRestore) {
        // Set before `translate`, so that the translator already finds the button up while it
        // handles the release.
        if (e.type == SDL_MOUSEBUTTONUP) held = false;
        // An x of 6 is a marker that only the drag case uses. The move to 5 before it comes with
        // the button up and must give no touch.
        if (e.type == SDL_MOUSEMOTION && e.motion.x == 6) held = true; // pressed again, SDL passing it over
        input.translate(e, out);
    }
    // Focus gained adds no entry of its own: press, minimise, restore and focus give exactly these
    // four.
    std::vector<Expected> expected = {{Type::TouchDown, 20, 40}, {Type::TouchCancel}, {Type::Background},
                                      {Type::Foreground}};
    expected.insert(expected.end(), GetParam().expected.begin(), GetParam().expected.end());
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].type, expected[i].type);
        EXPECT_FLOAT_EQ(out[i].location.x, expected[i].x);
        EXPECT_FLOAT_EQ(out[i].location.y, expected[i].y);
    }
}

// In the click case the release at (5, 5) alone yields both TouchDown and TouchUp at (10, 10), and
// the next press works as usual. In the drag, the move to 6 starts the touch at (12, 12) and the
// move to 8 continues it at (16, 16). In the last, SDL reports the press itself, so the second
// release, at (9, 9), must not turn into another tap.
INSTANTIATE_TEST_SUITE_P(
    AfterALostRelease, SwallowedPressTest,
    ::testing::Values(
        SwallowedPress{"AClickIsATap",
                       {mouseMove(5, 5), mouseUp(5, 5), mouseDown(7, 7), mouseUp(7, 7)},
                       {{Type::TouchDown, 10, 10}, {Type::TouchUp, 10, 10}, {Type::TouchDown, 14, 14},
                        {Type::TouchUp, 14, 14}}},
        SwallowedPress{"ADragIsADrag",
                       {mouseMove(5, 5), mouseMove(6, 6), mouseMove(8, 8), mouseUp(8, 8)},
                       {{Type::TouchDown, 12, 12}, {Type::TouchMove, 16, 16}, {Type::TouchUp, 16, 16}}},
        SwallowedPress{"APressSdlHearsIsAPress",
                       {mouseDown(7, 7), mouseUp(7, 7), mouseUp(9, 9)},
                       {{Type::TouchDown, 14, 14}, {Type::TouchUp, 14, 14}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
