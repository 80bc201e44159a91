#include "Classes/Rate_Us_Popup_screen.h"

#include "Classes/AdmobHelper.h"
#include "Classes/DesignGrid.h"
#include "Classes/FittingTable.h"
#include "Classes/Globals.h"
#include "Classes/MenuKit.h"
#include "Classes/Sound.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Settings.h"

namespace {

using Popup = Rate_Us_Popup_screen;

// The popup's parts, in drawing order. Positions are authored on the popup's own grid;
// scales are times (W/1024, H/768). A part with a handler is a button alone in its menu, and
// the menus keep scale 1: a window-sized menu scaled by (W/1024, H/768) would shrink its
// button a second time and pull it towards the middle of the window, out of the popup.
struct Part {
    eng::Node* Popup::*node;            // the picture, or the button's menu
    eng::MenuItemImage* Popup::*button; // null for a plain picture
    void (Popup::*touched)(eng::Ref*);
    const char* file;
    float x, y;
    float scale; // of the picture or the button
    int tag;
};
constexpr Part parts[] = {
    // Covers the window so that taps do not reach the level selection screen under it.
    {&Popup::blocker_menu, &Popup::blocker_btn, &Popup::Button_TouchMethod, "black_bg.png", 384, 512, 1.0f, 1000},
    {&Popup::popup_picture, nullptr, nullptr, "rate_popup.png", 384, 512, 1.0f, -1},
    {&Popup::title_picture, nullptr, nullptr, "rate_title.png", 384.997955f, 598.857361f, 1.0f, -1},
    {&Popup::rate_menu, &Popup::rate_btn, &Popup::rate_TouchMethod, "rateus_button.png", 293.14389f, 391.198425f,
     0.9f, 2000},
    {&Popup::cancel_menu, &Popup::cancel_btn, &Popup::cancel_TouchMethod, "cancel.png", 481.835602f, 391.198425f,
     0.7f, 3000},
};

// Where the parts go when the popup closes (not scaled).
constexpr eng::Vec2 awayAfterRating{3000, 3000};
constexpr eng::Vec2 awayAfterCancel{2000, 2000};

} // namespace

Rate_Us_Popup_screen::Rate_Us_Popup_screen() : MadeLayer(fitting::rateUsPopup) {}

bool Rate_Us_Popup_screen::init()
{
    if (!FittedLayer::init()) return false;
    setKeypadEnabled(true);

    const DesignGrid scale = DesignGrid::standard();
    const DesignGrid place = DesignGrid::portrait();
    win_size = eng::Director::getInstance().getWinSize();
    width_scale = scale.sx;
    height_scale = scale.sy;

    for (const auto& p : parts) {
        eng::RefPtr<eng::Node> node;
        if (p.button) {
            auto touched = p.touched;
            auto button = eng::MenuItemImage::create(p.file, p.file,
                                                     [this, touched](eng::Ref* sender) { (this->*touched)(sender); });
            scale.scaleNode(button, p.scale);
            button->setTag(p.tag);
            this->*p.button = button.get();
            node = eng::Menu::create({button.get()});
        } else {
            auto picture = eng::Sprite::create(p.file);
            scale.scaleNode(picture, p.scale);
            node = picture;
        }
        node->setPosition(place.at(p.x, p.y));
        addChild(node, 0);
        this->*p.node = node.get();
    }

    using namespace eng;
    rate_btn->runAction(repeatForever(sequence({scaleTo(0.8f, width_scale * 0.7f, height_scale * 0.7f),
                                                scaleTo(0.8f, width_scale * 0.75f, height_scale * 0.75f)})));

    setTouchEnabled(true);
    setSwallowsTouches(false);
    finishFitting();
    return true;
}

bool Rate_Us_Popup_screen::onTouchBegan(eng::Touch*) { return true; }

template <class Fn>
void Rate_Us_Popup_screen::forEachClosingPart(Fn fn)
{
    for (eng::Node* part : {blocker_menu, popup_picture, title_picture,
                            static_cast<eng::Node*>(rate_btn), static_cast<eng::Node*>(cancel_btn)})
        fn(part);
}

bool Rate_Us_Popup_screen::isOpen() const
{
    if (!cancel_btn) return false;
    const eng::Vec2 at = cancel_btn->getPosition();
    return at != awayAfterCancel && at != awayAfterRating;
}

void Rate_Us_Popup_screen::Button_TouchMethod(eng::Ref*) {}

void Rate_Us_Popup_screen::rate_TouchMethod(eng::Ref*)
{
    playTap();
    AdmobHelper::rateUs();
    chack_lock = &eng::Director::getInstance().getSettings();
    chack_lock->setIntegerForKey(SettingsKey::ChackLockLevel, 2);
    chack_lock->flush();
    get_rateus_item = 2;
    // The popup still covers the screen for a second; a second press repeats all of this.
    forEachClosingPart([](eng::Node* part) {
        using namespace eng;
        part->runAction(sequence({delay(1.0f), place(awayAfterRating)}));
    });
}

void Rate_Us_Popup_screen::cancel_TouchMethod(eng::Ref*)
{
    playTap();
    forEachClosingPart([](eng::Node* part) { part->setPosition(awayAfterCancel); });
}
