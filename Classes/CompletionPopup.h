#pragma once
// CompletionPopup is the completion popup of the three activities: the camera button takes a photo
// of the activity, saves it as "Image_Save.png" and shows it inside a phone frame over a dark
// backdrop, with share, video and close buttons (and a level button above the screen).
//
// Each activity holds one CompletionPopup by value, in ActivityLayer, whose handler members
// (complete_popup, Cancle_popup, facebook, Twitter, VideoAd, complete_bg, level_btn) are each a
// thin call into this class; the buttons are bound to those members.
//
//     // building:     popup.createLayer(this);                       // popup_layer, z 5000, scale 0
//     // camera touch: CompletionPopup::cameraTouched(this, CompletionPopup::AdRequest::First,
//     //                   [this](float dt) { set_touch_enable(dt); },
//     //                   [this](float dt) { complete_popup(dt); });
//     // complete_popup: popup.open({this, camera_button, settingsPanel_}, popupHandlers());
//     // Cancle_popup:   popup.close();
#include <functional>

#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {
class Layer;
}

class CompletionPopup {
public:
    using Handler = eng::MenuItemImage::Handler;

    // The popup's members, in the order the activities declare them after camera_button.
    // They point at children of popup_layer, which the activity's screen layer owns.
    eng::Sprite* popup_photo = nullptr;
    eng::Sprite* popup_frame = nullptr;
    eng::Layer* popup_layer = nullptr;
    eng::MenuItemImage* popup_bg_item = nullptr;
    eng::Menu* popup_bg_menu = nullptr;
    eng::MenuItemImage* popup_level_item = nullptr;
    eng::Menu* popup_level_menu = nullptr;
    eng::MenuItemImage* popup_facebook_item = nullptr;
    eng::Menu* popup_facebook_menu = nullptr;
    eng::MenuItemImage* popup_twitter_item = nullptr;
    eng::Menu* popup_twitter_menu = nullptr;
    eng::MenuItemImage* popup_video_item = nullptr;
    eng::Menu* popup_video_menu = nullptr;
    eng::MenuItemImage* popup_close_item = nullptr;
    eng::Menu* popup_close_menu = nullptr;

    // What the photo is taken of: the activity's screen layer, and the two nodes left out of
    // the photo (hidden while it is drawn).
    struct Subject {
        eng::Layer* screen = nullptr;
        eng::Node* camera_button = nullptr;
        eng::Node* settings_panel = nullptr;
    };

    // The activity's handlers for the six buttons.
    struct Handlers {
        Handler complete_bg, level_btn, facebook, VideoAd, Twitter, Cancle_popup;
    };

    // When the camera touch asks the host for a full-screen advertisement: the washing
    // activity asks before anything else, drying and ironing after scheduling the popup.
    enum class AdRequest { First, Last };

    // Building step: an empty screen layer added to `screen` at z-order 5000 with scale 0,
    // kept in popup_layer.
    void createLayer(eng::Layer* screen);

    // The camera touch: the advertisement request (first or last), "camera_Click.wav", input
    // frozen, `set_touch_enable` once after 1.0 s and `complete_popup` on the next frame, both
    // scheduled on `screen`.
    static void cameraTouched(eng::Node* screen, AdRequest ad, eng::Node::TimerFn set_touch_enable,
                              eng::Node::TimerFn complete_popup);

    // Takes the photo (saved as "Image_Save.png") and springs the popup open in 0.6 s with a new
    // photo, frame, backdrop and six buttons bound to `handlers`.
    void open(const Subject& subject, const Handlers& handlers);

    // Tap sound, the popup swells and vanishes in 0.6 s, the photo and frame are removed and the
    // backdrop made transparent. Closing again while it closes (or after) removes nothing twice.
    void close();

    // What the buttons do; each plays the tap sound first (the backdrop does nothing at all).
    static void facebook();
    static void Twitter();
    static void VideoAd();
    // The level button's tap, then `leave` for the level selection screen.
    static void level_btn(const std::function<void()>& leave);

    // The file the photo is saved as, in the writable folder.
    static constexpr const char* photoFile = "Image_Save.png";
};
