#pragma once
// The screen fitting every screen shares: asking the host for the squeeze factor each frame,
// squeezing the screen once it is known, and the key and input switches. Screens derive from
// FittedLayer and state their own row of the fitting table through the constructor.
//
// On the 480 x 320 and 568 x 320 resolutions every position and picture already carries
// (sx, sy), so the layer itself is scaled by (1, scale_view) only, never by (sx, sy) again.
#include "engine/scene/Layer.h"

class FittedLayer : public eng::Layer {
public:
    // `squeezeDuration`: how long view_scale takes to squeeze the screen (0: at once).
    explicit FittedLayer(float squeezeDuration = 1.0f) : squeezeDuration_(squeezeDuration) {}

    // Polling step: while scale_view is 1.0 asks the host and logs "continues call= %f";
    // then stops, logs "not zero call= %f" and starts view_scale every frame.
    void getscale_method(float dt);
    // Squeeze step: when the layer's y-scale is exactly 1.0, scales it to (1, scale_view) over
    // the squeeze duration, stops, logs "zarvel_VIEW_SCALE= %f"; otherwise stays scheduled.
    void view_scale(float dt);
    // Starts getscale_method every frame.
    void delay_5_second(float dt);
    // Back key and keyboard on.
    virtual void set_keypad_enable(float dt);
    // The engine's whole event dispatch back on.
    void set_TouchEnable(float dt);

    // Immediate squeeze at build time: scale to (1, scale_view).
    void squeezeNow();
    float squeezeDuration() const { return squeezeDuration_; }

protected:
    // The start of a screen's init(): the layer built and hung from the middle of its top edge,
    // so that the squeeze keeps the top edge where it is.
    bool initHungFromTop();
    // set_keypad_enable once, `seconds` from now.
    void keysOnAfter(float seconds);
    // delay_5_second once, on the next frame: the host is asked from then on.
    void askHostFromNextFrame();
    // getscale_method every frame, from now on.
    void askHostEveryFrame();

private:
    float squeezeDuration_;
};
