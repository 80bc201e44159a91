#include "Classes/FittedLayer.h"

#include "Classes/AdmobHelper.h"
#include "Classes/Globals.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/services/Log.h"

namespace {
// The squeezed shape of a screen: full width, the host's share of the height. Positions and
// pictures already carry the grid's (sx, sy), so the layer adds only the squeeze.
eng::ActionPtr squeezeOver(float duration) { return eng::scaleTo(duration, 1.0f, scale_view); }
} // namespace

void FittedLayer::getscale_method(float)
{
    if (scale_view == 1.0f) {
        AdmobHelper::getScale_View();
        eng::log("continues call= %f", scale_view);
        return;
    }
    unschedule("getscale_method");
    eng::log("not zero call= %f", scale_view);
    schedule("view_scale", [this](float dt) { view_scale(dt); });
}

void FittedLayer::view_scale(float)
{
    if (getScaleY() != 1.0f) return; // already squeezed: keep watching
    runAction(squeezeOver(squeezeDuration_));
    unschedule("view_scale");
    eng::log("zarvel_VIEW_SCALE= %f", scale_view);
}

void FittedLayer::delay_5_second(float) { askHostEveryFrame(); }

void FittedLayer::set_keypad_enable(float)
{
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
}

void FittedLayer::set_TouchEnable(float)
{
    eng::Director::getInstance().getEventDispatcher().setEnabled(true);
}

void FittedLayer::squeezeNow()
{
    runAction(squeezeOver(0.0f));
}

bool FittedLayer::initHungFromTop()
{
    if (!Layer::init())
        return false;
    setAnchorPoint({0.5f, 1.0f});
    return true;
}

void FittedLayer::keysOnAfter(float seconds)
{
    scheduleOnce("set_keypad_enable", [this](float dt) { set_keypad_enable(dt); }, seconds);
}

void FittedLayer::askHostFromNextFrame()
{
    scheduleOnce("delay_5_second", [this](float dt) { delay_5_second(dt); }, 0.0f);
}

void FittedLayer::askHostEveryFrame()
{
    schedule("getscale_method", [this](float dt) { getscale_method(dt); });
}
