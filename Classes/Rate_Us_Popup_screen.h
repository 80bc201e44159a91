#pragma once
// Rate_Us_Popup_screen is the popup that asks the player to rate the game; the level selection
// screen opens it over itself. Rating stores the unlock of the drying activity for good; cancel
// only closes it. A closed popup stays a child of the level selection screen, its parts moved off
// screen.
#include "Classes/FittedLayer.h"
#include "Classes/LayerFactory.h"
#include "engine/core/Math.h"

namespace eng {
class MenuItemImage;
struct Touch;
}

class Rate_Us_Popup_screen : public MadeLayer<Rate_Us_Popup_screen, FittedLayer> {
public:
    Rate_Us_Popup_screen();
    bool init() override;

    // Claims every touch without swallowing it, so that a closed popup never deadens the
    // screen under it.
    bool onTouchBegan(eng::Touch* touch) override;

    void Button_TouchMethod(eng::Ref* sender);
    void rate_TouchMethod(eng::Ref* sender);
    void cancel_TouchMethod(eng::Ref* sender);
    // Whether the popup still shows: its buttons have not been sent away by cancel or rate.
    bool isOpen() const;

    eng::Size win_size;
    float width_scale = 0, height_scale = 0;

    eng::Node* blocker_menu = nullptr;
    eng::MenuItemImage* blocker_btn = nullptr;
    eng::Node* popup_picture = nullptr;
    eng::Node* title_picture = nullptr;
    eng::Node* rate_menu = nullptr;
    eng::MenuItemImage* rate_btn = nullptr;
    eng::Node* cancel_menu = nullptr;
    eng::MenuItemImage* cancel_btn = nullptr;

private:
    // What closing moves away: the blocker's menu, both pictures and both buttons.
    template <class Fn>
    void forEachClosingPart(Fn fn);
};
