/*
 * Holds what the activity screens have in common, from building to leaving. An activity's building
 * calls init, then addSettingsPanel, and ends with startPlay, which lets touches in. During play
 * cameraTouch is offered a touch first, and the box and disc tests judge where pictures are let
 * go. Both the back key and the popup's level button end in leaveForLevelScreen, guarded by
 * leaving_.
 */
#include "Classes/ActivityLayer.h"

#include "Classes/Globals.h"
#include "Classes/InputSwitch.h"
#include "Classes/Level_Screen.h"
#include "Classes/Setting_Playarea.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Touch.h"

using namespace eng;

namespace {
// Over the activity's pictures, under its pointers and the popup.
constexpr int settingsPanelZ = 200;
} // namespace

ActivityLayer::ActivityLayer(Setting_Playarea*& settingsPanel, const Fitting& row)
    : FittedLayer(row), settingsPanel_(settingsPanel)
{
}

bool ActivityLayer::init()
{
    if (!FittedLayer::init())
        return false;
    setKeypadEnabled(false);
    return true;
}

// ---- building -------------------------------------------------------------------------------

PictureList ActivityLayer::sharedPictures()
{
    return {"Setting_Menu.png", "Setting_Setting.png", "Setting_Sound-On.png", "Setting_MORE.png", "Setting_Share.png",
            "handPointer.png"};
}

void ActivityLayer::addSettingsPanel(FanOut::Direction fanOut, Vec2 at)
{
    setting_panel_open_mode = fanOut;
    auto panel = Setting_Playarea::create();
    // settingsPanel_ is a reference, so this writes the activity's global itself. A failed create
    // leaves null there, which pressSettingsPanel checks for.
    settingsPanel_ = panel;
    if (panel) {
        panel->setPosition(at);
        addChild(panel, settingsPanelZ);
    }
}

void ActivityLayer::startPlay()
{
    setTouchEnabled(true);
    setSwallowsTouches(false);
    finishFitting();
}

// ---- the play -------------------------------------------------------------------------------

bool ActivityLayer::cameraTouch(Vec2 p, CompletionPopup::AdRequest ad)
{
    if (!camera_button || !onDisc(camera_button, p))
        return false;
    // A virtual call: the activity's own override puts back what is carried before the popup takes
    // over. A touch that misses the camera returns earlier and changes nothing.
    letGoAway();
    CompletionPopup::cameraTouched(
        this, ad, [this](float dt) { set_touch_enable(dt); }, [this](float dt) { complete_popup(dt); });
    return true;
}

void ActivityLayer::onTouchCancelled(Touch*) { letGoAway(); }

bool ActivityLayer::onDisc(const Node* node, Vec2 p)
{
    // In a box of 100 by 100, the point (5, 5) lies about 64 from the centre, beyond the radius of
    // 50, so it misses although the box contains it. The node must not be null.
    return node->getBoundingBox().ellipseContainsPoint(p);
}

bool ActivityLayer::lands(const Node* area, Vec2 p) { return area && area->getBoundingBox().containsPoint(p); }

bool ActivityLayer::meets(const Node* a, const Node* b)
{
    return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

void ActivityLayer::carryTo(Sprite* picture, Vec2 p)
{
    // drag_probe starts as null and is used unchecked here, so the activity must have set it
    // before the first drag.
    drag_probe->setPosition(p);
    picture->setPosition(p);
}

bool ActivityLayer::probeMeets(const Node* target) const
{
    return meets(drag_probe, target);
}

void ActivityLayer::pressSettingsPanel()
{
    if (settingsPanel_)
        settingsPanel_->panel_clicked(settingsPanel_->setting_btn);
}

void ActivityLayer::onKeyReleased(int keyCode)
{
    if (keyCode != KeyCode::Back)
        return;
    eng::log("You pressed back button");
    leaveForLevelScreen(fadeTransition(1.0f));
}

void ActivityLayer::leaveForLevelScreen(Transition transition)
{
    if (leaving_)
        return;
    // Set before the scene is replaced and not reset in this class, so one layer leaves at most
    // once.
    leaving_ = true;
    Director::getInstance().replaceScene(Level_Screen::createScene(), transition);
}

void ActivityLayer::set_touch_enable(float) { setInput(true); }

void ActivityLayer::freezeInput(float seconds)
{
    setInput(false);
    // Without this, a freeze of 1.0 s renewed after 0.6 s would end at 1.0 s instead of 1.6 s.
    unschedule("set_TouchEnable");
    scheduleOnce("set_TouchEnable", [this](float dt) { set_TouchEnable(dt); }, seconds);
}

// ---- the completion popup -------------------------------------------------------------------

CompletionPopup::Handlers ActivityLayer::popupHandlers()
{
    // Designated initialisers must follow the order in which Handlers declares its members. Each
    // lambda holds this, so the handlers must not be called once the layer is gone.
    return {
        .complete_bg = [this](Ref* s) { complete_bg(s); },
        .level_btn = [this](Ref* s) { level_btn(s); },
        .facebook = [this](Ref* s) { facebook(s); },
        .VideoAd = [this](Ref* s) { VideoAd(s); },
        .Twitter = [this](Ref* s) { Twitter(s); },
        .Cancle_popup = [this](Ref* s) { Cancle_popup(s); },
    };
}

void ActivityLayer::complete_popup(float) { popup.open({this, camera_button, settingsPanel_}, popupHandlers()); }

void ActivityLayer::Cancle_popup(Ref*) { popup.close(); }
void ActivityLayer::facebook(Ref*) { CompletionPopup::facebook(); }
void ActivityLayer::Twitter(Ref*) { CompletionPopup::Twitter(); }
void ActivityLayer::VideoAd(Ref*) { CompletionPopup::VideoAd(); }
void ActivityLayer::complete_bg(Ref*) {}
void ActivityLayer::level_btn(Ref*)
{
    // Goes through the same guard as the back key, so pressing both starts one transition.
    CompletionPopup::level_btn([this] { leaveForLevelScreen(fadeTransition(1.0f)); });
}
