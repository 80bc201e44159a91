/*
 * Common ground of the activity screens, which derive from this layer and plug in through virtual
 * members such as carrying, activityUsable and letGoAway. Building runs from init through
 * addSettingsPanel to startPlay, which switches touches on and gives the highlight a callback to
 * usableNow. A camera touch first cuts short a drag in progress, then passes on the steps that
 * open the completion popup, whose buttons come back here through popupHandlers. The settings
 * panel is reached through a reference to a global pointer, and the ways out to the level screen
 * share one guarded function.
 */
#include "Classes/ActivityLayer.h"

#include "Classes/Globals.h"
#include "Classes/InputSwitch.h"
#include "Classes/Level_Screen.h"
#include "Classes/PlayAids.h"
#include "Classes/Setting_Playarea.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Touch.h"

using namespace eng;

namespace {
// Over the activity's pictures, under its pointers and the popup.
constexpr int settingsPanelZ = 200;
} // namespace

// The reference is bound, not copied: settingsPanel_ is the caller's own global, so a panel stored
// by addSettingsPanel is seen at once by whatever reads that global.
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
    // Stored even when create() gave null, so the global cannot keep pointing at the panel of an
    // earlier screen; usableNow and pressSettingsPanel test for null for the same reason.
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
    highlight.create(this, play_aids.scan, play_aids.scanSeconds);
    highlight.follow(this, [this] { return usableNow(); });
}

void ActivityLayer::onEnter()
{
    FittedLayer::onEnter();
    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    events.setTapToCarry(play_aids.easyHands);
    events.setTouchSwitchKey(play_aids.scan ? KeyCode::Choose : 0);
}

void ActivityLayer::onExit()
{
    // The dispatcher belongs to the Director and outlives this layer, so what onEnter set is
    // undone here; otherwise the next screen would take touches by this activity's play aids.
    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    events.setTapToCarry(false);
    events.setTouchSwitchKey(0);
    FittedLayer::onExit();
}

Usable ActivityLayer::spotOf(Node* node, Usable::Kind kind, bool pointed) const
{
    return spotOn(this, node, kind, pointed);
}

// Tries the centres of a 9 by 9 grid of cells: in a box 90 wide they lie at 5, 15, ... 85, and the
// fifth, 45, is the centre itself. A free strip narrower than a cell can fall between samples and
// be missed. When the result is false, `at` is left untouched.
bool ActivityLayer::uncoveredSpot(const Node* node, const std::vector<const Node*>& above, Vec2& at)
{
    const Rect box = node->getBoundingBox();
    const Vec2 centre{box.midX(), box.midY()};
    constexpr int samples = 9;
    bool found = false;
    float nearest = 0;
    for (int i = 0; i < samples; ++i) {
        for (int j = 0; j < samples; ++j) {
            const Vec2 p{box.origin.x + box.size.width * (i + 0.5f) / samples,
                         box.origin.y + box.size.height * (j + 0.5f) / samples};
            bool covered = false;
            for (const Node* other : above)
                covered = covered || other->getBoundingBox().containsPoint(p);
            // The squared distance is enough for comparing, and saves the root.
            const float d = (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y);
            if (!covered && (!found || d < nearest)) {
                found = true;
                nearest = d;
                at = p;
            }
        }
    }
    return found;
}

std::vector<Usable> ActivityLayer::usableNow() const
{
    std::vector<Usable> out;
    // While the photo popup is open its backdrop covers everything else.
    const CompletionPopup& p = popup;
    // The popup counts as open only when its layer has some width and its backdrop some opacity.
    // The popup's buttons are then the whole answer, and the activity is not asked.
    if (p.popup_layer && p.popup_layer->getScaleX() > 0 && p.popup_bg_item && p.popup_bg_item->getOpacity() > 0) {
        for (Node* button : {static_cast<Node*>(p.popup_close_item), static_cast<Node*>(p.popup_facebook_item),
                             static_cast<Node*>(p.popup_video_item), static_cast<Node*>(p.popup_twitter_item)})
            if (button)
                out.push_back(spotOf(button, Usable::Press));
        return out;
    }
    activityUsable(out);
    // activityUsable has listed the drop places by now; the camera and the panel's buttons cannot
    // take a carried thing, so they stay out.
    if (carrying())
        return out;
    if (camera_button && camera_button->isVisible())
        out.push_back(spotOf(camera_button, Usable::Press));
    if (settingsPanel_)
        for (Node* button : settingsPanel_->buttonsShown())
            out.push_back(spotOf(button, Usable::Press));
    return out;
}

// ---- the play -------------------------------------------------------------------------------

bool ActivityLayer::cameraTouch(Vec2 p, CompletionPopup::AdRequest ad)
{
    if (!camera_button || !onDisc(camera_button, p))
        return false;
    // Done before the popup is started, so that nothing is left hanging in mid-drag when the photo
    // is taken.
    letGoAway();
    CompletionPopup::cameraTouched(
        this, ad, [this](float dt) { set_touch_enable(dt); }, [this](float dt) { complete_popup(dt); });
    return true;
}

void ActivityLayer::onTouchCancelled(Touch*) { letGoAway(); }

bool ActivityLayer::onDisc(const Node* node, Vec2 p)
{
    // In a box of 100 by 100, a point 5 in from both sides of a corner is about 64 from the
    // centre, beyond the radius of 50, and so misses.
    return node->getBoundingBox().ellipseContainsPoint(p);
}

bool ActivityLayer::lands(const Node* area, Vec2 p) { return area && area->getBoundingBox().containsPoint(p); }

bool ActivityLayer::meets(const Node* a, const Node* b)
{
    return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

void ActivityLayer::carryTo(Sprite* picture, Vec2 p)
{
    // The probe moves with the picture so that a later probeMeets tests the finger's place.
    // Neither pointer is tested here, so drag_probe has to be built before the first carry.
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
    if (keyCode != KeyCode::Back) {
        highlight.key(this, keyCode);
        return;
    }
    eng::log("You pressed back button");
    leaveForLevelScreen(fadeTransition(1.0f));
}

void ActivityLayer::leaveForLevelScreen(Transition transition)
{
    if (leaving_)
        return;
    // Set before the new scene is created and not cleared again, so a second call returns without
    // building another scene.
    leaving_ = true;
    Director::getInstance().replaceScene(Level_Screen::createScene(), transition);
}

void ActivityLayer::set_touch_enable(float) { setInput(true); }

void ActivityLayer::freezeInput(float seconds)
{
    setInput(false);
    // Without this an earlier timer would end the new freeze too soon: after freezes of 1.2 s at 0
    // s and at 1 s, input would return at 1.2 s instead of 2.2 s.
    unschedule("set_TouchEnable");
    scheduleOnce("set_TouchEnable", [this](float dt) { set_TouchEnable(dt); }, seconds);
}

// ---- the completion popup -------------------------------------------------------------------

CompletionPopup::Handlers ActivityLayer::popupHandlers()
{
    // The handlers hold a bare `this`, so they are valid only as long as the layer lives.
    return {
        .complete_bg = [this](Ref* s) { complete_bg(s); },
        .level_btn = [this](Ref* s) { level_btn(s); },
        .facebook = [this](Ref* s) { facebook(s); },
        .VideoAd = [this](Ref* s) { VideoAd(s); },
        .Twitter = [this](Ref* s) { Twitter(s); },
        .Cancle_popup = [this](Ref* s) { Cancle_popup(s); },
    };
}

void ActivityLayer::complete_popup(float)
{
    // The highlight is the keys' and is left out of the photo.
    highlight.hideForPhoto();
    popup.open({this, camera_button, settingsPanel_}, popupHandlers());
    highlight.showAfterPhoto();
}

void ActivityLayer::Cancle_popup(Ref*) { popup.close(); }
void ActivityLayer::facebook(Ref*) { CompletionPopup::facebook(); }
void ActivityLayer::Twitter(Ref*) { CompletionPopup::Twitter(); }
void ActivityLayer::VideoAd(Ref*) { CompletionPopup::VideoAd(); }
void ActivityLayer::complete_bg(Ref*) {}
void ActivityLayer::level_btn(Ref*)
{
    CompletionPopup::level_btn([this] { leaveForLevelScreen(fadeTransition(1.0f)); });
}
