#pragma once
// FittedLayer does the screen fitting every screen shares: it asks the host for the squeeze factor
// each frame, squeezes the screen once it is known, and holds the key and input switches. Screens
// derive from FittedLayer, hand their row of the fitting table (Classes/FittingTable.h) to its
// constructor and end their init() with finishFitting(), which does what the row says.
//
// On the 480 x 320 and 568 x 320 resolutions every position and picture already carries
// (sx, sy), so the layer itself is scaled by (1, scale_view) only, never by (sx, sy) again.
#include "engine/core/Math.h"
#include "engine/scene/Layer.h"

namespace eng {
struct Touch;
}

// The line logged at every touch end, with the count of touch ends so far.
enum class TouchLog {
    None,
    ThumbCloth,     // "image_thumb_cloth[n]->setPosition(Vec2(POSX*x,POSY*y));"
    ClothInMachine, // "image_cloths_inmachine[n]->setPosition(Vec2(x,y));"
};

// A screen's row of the fitting table.
struct Fitting {
    // How long view_scale takes to squeeze the screen once the host answers (0: at once).
    float squeezeDuration = 1.0f;
    // Built hung from the middle of its top edge, so that the squeeze keeps the top edge where
    // it is; otherwise the squeeze goes towards the middle.
    bool hungFromTop = true;
    // set_keypad_enable once, this long after building (negative: never).
    float keysAfter = -1.0f;
    // How the screen squeezes while it is built, by what an earlier screen learnt.
    enum class Build { None, AtOnce, OverSqueezeDuration } squeezeAtBuild = Build::None;
    // The back key, the keyboard and all input on at the end of building.
    bool listensToKeys = false;
    // getscale_method every frame from the end of building; and (or) delay_5_second on the
    // next frame, which starts it (again) from then on.
    bool askHostNow = false;
    bool askHostFromNextFrame = false;
    // The screen's touch-end log line (FittedLayer::onTouchEnded).
    TouchLog touchLog = TouchLog::None;
};

class FittedLayer : public eng::Layer {
public:
    explicit FittedLayer(const Fitting& fitting) : fitting_(fitting) {}

    // Builds the layer, hung from its top edge when the row says so.
    bool init() override;
    // A touch end: the screen's touch-end log line, if it has one.
    void onTouchEnded(eng::Touch* touch) override;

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
    // The engine's whole input back on.
    void set_TouchEnable(float dt);

    // Immediate squeeze at build time: scale to (1, scale_view).
    void squeezeNow();
    float squeezeDuration() const { return fitting_.squeezeDuration; }

    // The touch ends so far, counted from 1 (the drying screen counts from 0).
    int touch_log_count = 1;

protected:
    // The end of a screen's init(): the keys, the squeeze and the asking of the host as the
    // screen's row says, in that order.
    void finishFitting();
    // A touch end at `at` (layer coordinates): logged in the screen's form, then counted.
    void logTouchEnd(eng::Vec2 at);
    // The touch point in the layer's own coordinates (the layer is squeezed by the fitting).
    eng::Vec2 touchPoint(eng::Touch* touch) const;

private:
    // getscale_method every frame, from now on.
    void askHostEveryFrame();

    Fitting fitting_;
};
