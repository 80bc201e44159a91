#pragma once
// ActivityLayer holds what the three activities (washing, drying, ironing) share on top of the
// screen fitting: the settings panel in play, the camera and its completion popup with the
// popup's handler members, the back key to the level selection screen, the input switches and
// the end of building.
//
// The members the activities' descriptions name for these (camera_button, complete_popup,
// Cancle_popup, facebook, Twitter, VideoAd, complete_bg, level_btn, set_touch_enable,
// drag_probe) are inherited from here. Each activity derives from ActivityLayer and names the
// global that holds its settings panel:
//
//     ClothWash_view::ClothWash_view() : ActivityLayer(setting_clothwash, fitting::washing) {}
//     // building:  addSettingsPanel(FanOut::Right, grid.at(-30, 600)); ... startPlay();
//     // a touch:   cameraTouch(p, CompletionPopup::AdRequest::First);
#include "Classes/CompletionPopup.h"
#include "Classes/FanOut.h"
#include "Classes/FittedLayer.h"
#include "Classes/Highlight.h"
#include "Classes/PictureList.h"
#include "engine/core/Math.h"
#include "engine/runtime/Transition.h"
#include "engine/scene/Sprite.h"

class Setting_Playarea;

namespace eng {
struct Touch;
}

class ActivityLayer : public FittedLayer {
public:
    // `settingsPanel`: the game global that holds this activity's settings panel; `row`: the
    // activity's row of the fitting table (Classes/FittingTable.h).
    ActivityLayer(Setting_Playarea*& settingsPanel, const Fitting& row);

    // The pictures every activity shows from its first frame on: the settings panel's and the
    // hand pointer's (the start of each activity's list of pictures).
    static PictureList sharedPictures();

    // Builds the layer, hung from the middle of its top edge so that the squeeze keeps the top
    // where it is; the back key stays off until the building is done.
    bool init() override;

    // The back key leads to the level selection screen (a fade of 1.0 s); the arrows, Tab and
    // choosing move and use the highlight (Classes/Highlight.h).
    void onKeyReleased(int keyCode) override;
    // Tap-to-carry and one-switch play (Classes/PlayAids.h) hold while the activity runs.
    void onEnter() override;
    void onExit() override;
    // With tap-to-carry, a tap that took something up leaves it carried.
    bool keepsTouchOnTap() const override { return carrying(); }
    // Whether the child carries something now (a cloth, the box, the bottle).
    virtual bool carrying() const { return false; }
    // A touch taken away before its release (the app went to the background): what it carried
    // goes back where it came from.
    void onTouchCancelled(eng::Touch* touch) override;
    // Back to the level selection screen, once: of a back key and a home button pressed close
    // together, the first leaves and the other finds the screen already on its way out.
    void leaveForLevelScreen(eng::Transition transition);
    // Input on again after the camera.
    void set_touch_enable(float dt);

    // ---- the completion popup -------------------------------------------------------------
    // Takes the photo and springs the popup open, its buttons bound to the members below.
    void complete_popup(float dt);
    void Cancle_popup(eng::Ref* sender);
    void facebook(eng::Ref* sender);
    void Twitter(eng::Ref* sender);
    void VideoAd(eng::Ref* sender);
    void complete_bg(eng::Ref* sender);
    void level_btn(eng::Ref* sender);

    eng::Sprite* camera_button = nullptr;
    // popup_photo, popup_frame, popup_layer and the six buttons with their menus.
    CompletionPopup popup;
    // An invisible picture carried with the finger; where its rectangle meets decides a drop.
    eng::Sprite* drag_probe = nullptr;
    // The ring that keys, a gamepad and a switch play with.
    Highlight highlight;
    // Everything the highlight may show now, the activity's own things, the camera, the
    // settings panel's buttons and the photo popup's, or where a carried thing may be let go.
    std::vector<Usable> usableNow() const;

protected:
    // ---- building -------------------------------------------------------------------------
    // The in-play settings panel at `at` (window units), z 200, fanning out towards `fanOut`
    // (setting_panel_open_mode); kept in the activity's global.
    void addSettingsPanel(FanOut::Direction fanOut, eng::Vec2 at);
    // The end of building: touches (not swallowed) on, then the fitting row (the back key
    // after a second, the squeeze at once, keys and all input on, the host asked every frame
    // until it answers).
    void startPlay();

    // ---- the play -------------------------------------------------------------------------
    // A touch at `p` (layer coordinates) on the camera button opens the photo popup; `ad` says
    // when the host is asked for a full-screen advertisement. The camera is drawn over the
    // activity, so a touch on its disc is the camera's only (true) and a drag in progress is
    // cut short; a touch on a corner of its box goes to what lies under it.
    bool cameraTouch(eng::Vec2 p, CompletionPopup::AdRequest ad);
    // A drag cut short (the app going to the background, the photo opened by another finger)
    // ends as a drop away from every target: the carried thing goes back where it came from.
    virtual void letGoAway() {}
    // Whether `p` lies on the round picture of `node`: the disc inside its box.
    static bool onDisc(const eng::Node* node, eng::Vec2 p);
    // Whether a drop at `p` lands in a drop area (Classes/DropArea.h).
    static bool lands(const eng::Node* area, eng::Vec2 p);
    // Whether the boxes of two nodes meet.
    static bool meets(const eng::Node* a, const eng::Node* b);
    // The carried picture and the probe follow the finger to `p`.
    void carryTo(eng::Sprite* picture, eng::Vec2 p);
    // Whether the probe's rectangle meets `target`'s.
    bool probeMeets(const eng::Node* target) const;
    // The settings panel's toggle pressed from code, as at the end of an activity.
    void pressSettingsPanel();
    // Input off for `seconds`, replacing a pending set_TouchEnable.
    void freezeInput(float seconds);
    // The activity's own things the child can use now, the one the hand pointer shows marked;
    // while carrying, the places the carried thing may be let go on.
    virtual void activityUsable(std::vector<Usable>& out) const { (void)out; }
    // The usable spot of `node`: its centre, in the layer's coordinates.
    Usable spotOf(eng::Node* node, Usable::Kind kind, bool pointed = false) const;
    // A point of `node`'s box (a child of the layer) that none of the boxes of `above` covers,
    // the nearest such to its centre; false when they cover it all.
    static bool uncoveredSpot(const eng::Node* node, const std::vector<const eng::Node*>& above, eng::Vec2& at);

private:
    CompletionPopup::Handlers popupHandlers();

    Setting_Playarea*& settingsPanel_;
    bool leaving_ = false;
};
