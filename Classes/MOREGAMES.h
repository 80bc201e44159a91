#pragma once
// MOREGAMES is the page of five other games: a tap on a picture asks the host to open that game.
// The back button and the back key return to the level selection screen.
#include "Classes/FittedLayer.h"
#include "Classes/LayerFactory.h"

namespace eng {
class Menu;
class MenuItemImage;
class Sprite;
struct Touch;
}

class MOREGAMES : public MadeLayer<MOREGAMES, FittedLayer> {
public:
    MOREGAMES();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch) override;
    void onKeyReleased(int keyCode) override;

    // The page's own variant: takes a squeeze away again, then the back key and keyboard on.
    void set_keypad_enable(float dt) override;
    void home_clicked(eng::Ref* sender);

    static constexpr int GameCount = 5;
    eng::Sprite* black_bg = nullptr;
    eng::Sprite* game_picture[GameCount] = {};
    eng::MenuItemImage* back_btn = nullptr;
    eng::Menu* back_menu = nullptr;
};
