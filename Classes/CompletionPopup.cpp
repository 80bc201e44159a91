#include "Classes/CompletionPopup.h"

#include "Classes/AdmobHelper.h"
#include "Classes/DesignGrid.h"
#include "Classes/InputSwitch.h"
#include "Classes/Level_Screen.h"
#include "Classes/Sound.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"

namespace {

using Popup = CompletionPopup;

constexpr int popupZ = 5000;
constexpr float cameraFreeze = 1.0f;

// The popup's spring: a little past full size, a little short, then `last`, 0.2 s each.
eng::ActionPtr springTo(float last)
{
    using namespace eng;
    return sequence({delay(0), scaleTo(0.2f, 1.1f), scaleTo(0.2f, 0.9f), scaleTo(0.2f, last)});
}

// The buttons of the popup, in the order they are created (and drawn at equal z-order).
struct PopupButton {
    const char* image;
    Popup::Handler Popup::Handlers::*handler;
    float scale; // times f
    float x, y;
    int z;
    eng::MenuItemImage* Popup::*item;
    eng::Menu* Popup::*menu;
};

constexpr PopupButton popupButtons[] = {
    {"black_bg.png", &Popup::Handlers::complete_bg, 10.0f, 512, 384, 0, &Popup::popup_bg_item, &Popup::popup_bg_menu},
    {"level.png", &Popup::Handlers::level_btn, 0.8f, 100, 900, 0, &Popup::popup_level_item, &Popup::popup_level_menu},
    {"Setting_Facebook.png", &Popup::Handlers::facebook, 0.8f, 360, 280, 500, &Popup::popup_facebook_item,
     &Popup::popup_facebook_menu},
    {"Video_Ad.png", &Popup::Handlers::VideoAd, 0.8f, 510, 280, 500, &Popup::popup_video_item, &Popup::popup_video_menu},
    {"Twitter_sharing.png", &Popup::Handlers::Twitter, 0.8f, 650, 280, 500, &Popup::popup_twitter_item,
     &Popup::popup_twitter_menu},
    {"Setting_close.png", &Popup::Handlers::Cancle_popup, 0.5f, 949, 630, 0, &Popup::popup_close_item,
     &Popup::popup_close_menu},
};

constexpr uint8_t backdropOpacity = 200;

// Shows or hides the nodes the photo leaves out.
void setShown(const Popup::Subject& subject, bool shown)
{
    if (subject.camera_button)
        subject.camera_button->setVisible(shown);
    if (subject.settings_panel)
        subject.settings_panel->setVisible(shown);
}

} // namespace

void CompletionPopup::createLayer(eng::Layer* screen)
{
    auto layer = eng::Layer::create();
    screen->addChild(layer, popupZ);
    layer->setScale(0);
    popup_layer = layer;
}

void CompletionPopup::cameraTouched(eng::Node* screen, AdRequest ad, eng::Node::TimerFn set_touch_enable,
                                    eng::Node::TimerFn complete_popup)
{
    if (ad == AdRequest::First)
        AdmobHelper::AppLovin_FullAd();
    playSound("camera_Click.wav");
    setInput(false);
    screen->scheduleOnce("set_touch_enable", std::move(set_touch_enable), cameraFreeze);
    screen->scheduleOnce("complete_popup", std::move(complete_popup), 0.0f);
    if (ad == AdRequest::Last)
        AdmobHelper::AppLovin_FullAd();
}

void CompletionPopup::open(const Subject& subject, const Handlers& handlers)
{
    const DesignGrid grid = DesignGrid::standard();

    // The photo: the activity as it is, without the camera button and the settings panel. The
    // whole window fills the 1024 x 768 picture on every grid (on 1024 x 768 one point a pixel).
    auto photo = eng::RenderTexture::create(1024, 768);
    photo->setPosition(512, 384);
    setShown(subject, false);
    photo->begin(eng::Director::getInstance().getWinSize());
    subject.screen->visit();
    photo->end();
    setShown(subject, true);
    photo->saveToFile(photoFile);

    // The render texture's picture is stored upside down; the flip shows it upright.
    auto shot = eng::Sprite::createWithTexture(photo->getTexture());
    // The photo and its frame stand in the middle of the window on every grid, at (512, 430) on
    // 1024 x 768, like the popup's buttons around them.
    shot->setScale(0.7f * grid.sx, 0.5f * grid.sy);
    shot->setPosition(grid.at(512, 430));
    shot->setFlippedY(true);
    popup_layer->addChild(shot, 500);
    popup_photo = shot;

    // The phone lies in landscape around the photo. Turned a quarter, the picture's own width
    // lies along the window's height and takes the height's factor, and its height the width's
    // (the same on 1024 x 768; on 568 x 320 the factors differ and the phone would stand up).
    auto frame = eng::Sprite::create("IPhone_6S_Rose_Gold.png");
    frame->setScale(0.55f * grid.sy, 0.55f * grid.sx);
    frame->setPosition(grid.at(512, 430));
    frame->setRotation(90);
    popup_layer->addChild(frame, 500);
    popup_frame = frame;

    popup_layer->runAction(springTo(1.0f));

    for (const PopupButton& b : popupButtons) {
        auto item = eng::MenuItemImage::create(b.image, b.image, handlers.*b.handler);
        grid.scaleNode(item, b.scale);
        auto menu = eng::Menu::create({item.get()});
        menu->setPosition(grid.at(b.x, b.y));
        popup_layer->addChild(menu, b.z);
        this->*b.item = item;
        this->*b.menu = menu;
    }
    popup_bg_item->setOpacity(backdropOpacity);
}

void CompletionPopup::close()
{
    playTap();
    if (!popup_layer)
        return;
    popup_layer->runAction(springTo(0.0f));
    // A second close while the first one's spring runs finds nothing left to remove.
    if (popup_frame) {
        popup_frame->removeFromParent();
        popup_frame = nullptr;
    }
    if (popup_photo) {
        popup_photo->removeFromParent();
        popup_photo = nullptr;
    }
    if (popup_bg_item)
        popup_bg_item->setOpacity(0);
}

void CompletionPopup::facebook()
{
    playTap();
    AdmobHelper::ShareFb();
}

void CompletionPopup::Twitter()
{
    playTap();
    AdmobHelper::shareTwitter();
}

void CompletionPopup::VideoAd()
{
    playTap();
    AdmobHelper::showVideo();
}

void CompletionPopup::level_btn(const std::function<void()>& leave)
{
    playTap();
    leave();
}
