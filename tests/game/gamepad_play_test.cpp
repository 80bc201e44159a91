// A gamepad plugged in through SDL's virtual joystick plays the washing screen: the D-pad and
// the stick move the highlight, A chooses, B is the back key.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "Classes/ClothWash_view.h"
#include "Classes/Level_Screen.h"
#include "GameTestSupport.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Director.h"
#include "engine/sdl/SdlNavigation.h"

namespace {

// A virtual gamepad and the translator that hears it, feeding the engine.
class Pad {
public:
    // A failed start leaves joystick_ null, so ready() turns false and the test stops at its first
    // assertion instead of pressing buttons on nothing.
    Pad()
    {
        SDL_SetHint(SDL_HINT_JOYSTICK_THREAD, "0");
        started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!started_)
            return;
        // The device gets as many axes and buttons as a game controller has, so press() and tilt()
        // can pass controller enum values directly as joystick indices.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        joystick_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        // Delivers the device-added event now, which sets opened_ and lets the translator see the
        // pad before the first press.
        pump();
    }
    ~Pad()
    {
        translator_.closePads();
        if (joystick_) {
            // The id must be read while the handle is still open. Detaching takes a device index,
            // which can differ from the instance id, hence the search.
            const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
            SDL_JoystickClose(joystick_);
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_JoystickGetDeviceInstanceID(i) == id)
                    SDL_JoystickDetachVirtual(i);
        }
        if (started_)
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    bool ready() const { return joystick_ && opened_; }

    void press(SDL_GameControllerButton button)
    {
        // Pumping between down and up matters: the virtual device holds only its current state, so
        // two changes in a row would cancel out unseen.
        SDL_JoystickSetVirtualButton(joystick_, button, 1);
        pump();
        SDL_JoystickSetVirtualButton(joystick_, button, 0);
        pump();
    }
    void tilt(SDL_GameControllerAxis axis, Sint16 value)
    {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
        pump();
        // Back to the centre, so that the next tilt counts as a new one.
        SDL_JoystickSetVirtualAxis(joystick_, axis, 0);
        pump();
    }

private:
    void pump()
    {
        // Turns the virtual state into SDL events, which the loop below then drains.
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        SDL_Event e;
        std::vector<eng::InputEvent> out;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_CONTROLLERDEVICEADDED)
                opened_ = true;
            translator_.translate(e, out);
        }
        // Events are only queued here; the test steps the engine after each press for them to act.
        for (const eng::InputEvent& event : out)
            eng::Director::getInstance().queueEvent(event);
    }

    bool started_ = false, opened_ = false;
    SDL_Joystick* joystick_ = nullptr;
    eng::sdl::NavigationTranslator translator_;
};

bool blue(int k) { return k == 1 || k == 4 || k == 6 || k == 7 || k == 9; }

} // namespace

class GamepadPlay : public gametest::GameTest {};

TEST_F(GamepadPlay, SortsTheWashingAndLeavesWithB)
{
    // Built before the pad, whose constructor already feeds the engine, and so destroyed after it.
    gametest::ActivityRun<ClothWash_view> run;
    Pad pad;
    ASSERT_TRUE(pad.ready()) << SDL_GetError();
    auto& h = run.h;
    ClothWash_view* v = run.view;

    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE("cloth " + std::to_string(k));
        // The ring starts where the hand pointer shows; the D-pad and the stick go away from
        // it and back.
        pad.press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        h.step();
        // Cloth 1 gets no LEFT: its first RIGHT only brings up the ring, which is still expected
        // on cloth 1 after the stick goes right and back.
        if (k > 1) {
            pad.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
            h.step();
        }
        pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 30000);
        h.step();
        pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, -30000);
        h.step();
        ASSERT_EQ(v->highlight.current(), v->image_cloths_pile[k]);
        pad.press(SDL_CONTROLLER_BUTTON_A);
        h.step(2);
        ASSERT_TRUE(v->carrying());
        // While carrying, the ring goes over the two baskets only; it starts on the right one.
        EXPECT_EQ(v->highlight.current(), blue(k) ? v->blue_basket_area : v->red_basket_area);
        pad.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        h.step();
        EXPECT_EQ(v->highlight.current(), blue(k) ? v->red_basket_area : v->blue_basket_area);
        pad.press(SDL_CONTROLLER_BUTTON_DPAD_UP);
        h.step();
        pad.press(SDL_CONTROLLER_BUTTON_A);
        h.step(7);
        EXPECT_FALSE(v->carrying());
        EXPECT_EQ(v->sorted_count, k);
    }
    // Two A presses per cloth make twenty, yet one sound per cloth is expected.
    EXPECT_EQ(h.audio().countEffect("Button_press.m4a"), 10);
    pad.press(SDL_CONTROLLER_BUTTON_B);
    h.step();
    EXPECT_TRUE(h.logged("You pressed back button"));
    h.stepSeconds(1.1f);
    EXPECT_NE(gametest::runningScreen<Level_Screen>(), nullptr);
}
