/*
 * Squeezes a screen vertically by the global scale_view, which all screens share. finishFitting,
 * called after init, applies the screen's row and may start getscale_method, which polls the host
 * each frame while scale_view is 1.0. Once the value differs, polling hands over to view_scale,
 * which starts the squeeze and unschedules itself. Touch ends take a separate path, through
 * touchPoint into the log line and its counter.
 */
#include "Classes/FittedLayer.h"

#include "Classes/AdmobHelper.h"
#include "Classes/Globals.h"
#include "Classes/InputSwitch.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Touch.h"

namespace {
// The squeezed shape of a screen: full width, the host's share of the height. Positions and
// pictures already carry the grid's (sx, sy), so the layer adds only the squeeze.
eng::ActionPtr squeezeOver(float duration) { return eng::scaleTo(duration, 1.0f, scale_view); }
} // namespace

bool FittedLayer::init()
{
    if (!Layer::init())
        return false;
    if (fitting_.hungFromTop)
        setAnchorPoint({0.5f, 1.0f});
    return true;
}

void FittedLayer::getscale_method(float)
{
    if (scale_view == 1.0f) {
        AdmobHelper::getScale_View();
        eng::log("continues call= %f", scale_view);
        return;
    }
    // The name must match the one used in askHostEveryFrame, or the polling would go on beside
    // view_scale.
    unschedule("getscale_method");
    eng::log("not zero call= %f", scale_view);
    schedule("view_scale", [this](float dt) { view_scale(dt); });
}

void FittedLayer::view_scale(float)
{
    if (getScaleY() != 1.0f) return; // already squeezed: keep watching
    runAction(squeezeOver(fitting_.squeezeDuration));
    // Stopped in the same call that starts the squeeze, so a following frame can't start a second
    // one while the y-scale may still be 1.0.
    unschedule("view_scale");
    eng::log("zarvel_VIEW_SCALE= %f", scale_view);
}

void FittedLayer::delay_5_second(float) { askHostEveryFrame(); }

void FittedLayer::set_keypad_enable(float)
{
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
}

void FittedLayer::set_TouchEnable(float) { setInput(true); }

void FittedLayer::squeezeNow()
{
    runAction(squeezeOver(0.0f));
}

void FittedLayer::finishFitting()
{
    // Zero still schedules the step; a negative value alone leaves it out.
    if (fitting_.keysAfter >= 0)
        scheduleOnce("set_keypad_enable", [this](float dt) { set_keypad_enable(dt); }, fitting_.keysAfter);
    switch (fitting_.squeezeAtBuild) {
    case Fitting::Build::None: break;
    // With scale_view at 0.9 from an earlier screen this brings the y-scale to 0.9, and view_scale
    // then finds nothing to do.
    case Fitting::Build::AtOnce: squeezeNow(); break;
    case Fitting::Build::OverSqueezeDuration: runAction(squeezeOver(fitting_.squeezeDuration)); break;
    }
    if (fitting_.listensToKeys) {
        setKeypadEnabled(true);
        setKeyboardEnabled(true);
        setInput(true);
    }
    if (fitting_.askHostNow)
        askHostEveryFrame();
    // The delay is 0, not the five seconds the name suggests.
    if (fitting_.askHostFromNextFrame)
        scheduleOnce("delay_5_second", [this](float dt) { delay_5_second(dt); }, 0.0f);
}

void FittedLayer::onTouchEnded(eng::Touch* touch) { logTouchEnd(touchPoint(touch)); }

void FittedLayer::logTouchEnd(eng::Vec2 at)
{
    switch (fitting_.touchLog) {
    // Returns before the counter, so screens without a log line leave touch_log_count unchanged.
    case TouchLog::None: return;
    case TouchLog::ThumbCloth:
        eng::log("image_thumb_cloth[%d]->setPosition(Vec2(POSX*%2.0f,POSY*%2.0f));", touch_log_count, at.x, at.y);
        break;
    case TouchLog::ClothInMachine:
        eng::log("image_cloths_inmachine[%d]->setPosition(Vec2(%2.0f,%2.0f));", touch_log_count, at.x, at.y);
        break;
    }
    ++touch_log_count;
}

eng::Vec2 FittedLayer::touchPoint(eng::Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

void FittedLayer::askHostEveryFrame()
{
    schedule("getscale_method", [this](float dt) { getscale_method(dt); });
}
