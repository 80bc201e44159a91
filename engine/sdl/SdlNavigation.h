#pragma once
// The navigation translator turns SDL's keys, gamepads and a mouse moving with no button held into
// what the engine hears for play without dragging: the arrows, Tab (Shift and Tab back), Space and
// Enter; a gamepad's D-pad and left stick move, A (or X, Y, Start) chooses, B is the back key; the
// right and middle mouse buttons choose too. The left button and fingers stay InputTranslator's.
#include <SDL2/SDL.h>

#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Platform.h"

namespace eng::sdl {

class NavigationTranslator {
public:
    NavigationTranslator() = default;
    ~NavigationTranslator();
    NavigationTranslator(const NavigationTranslator&) = delete;
    NavigationTranslator& operator=(const NavigationTranslator&) = delete;

    // Mouse positions arrive in window points, the view is in the renderer's output pixels.
    void setSizes(Size windowPoints, Size outputPixels);
    // Appends what `event` means to the engine (often nothing). Gamepads are opened as they
    // are plugged in and closed as they go.
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);
    // Lets go of every gamepad (before SDL's gamepad part is shut down).
    void closePads();

private:
    void key(int keyCode, std::vector<InputEvent>& out) const;
    void stick(SDL_JoystickID pad, int axis, int value, std::vector<InputEvent>& out);

    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    // Per pad and axis: -1 or 1 while the stick is held over to that side, else 0.
    std::map<std::pair<SDL_JoystickID, int>, int> held_;
    float scaleX_ = 1, scaleY_ = 1;
};

} // namespace eng::sdl
