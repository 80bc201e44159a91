/*
 * Lays out a page of pictures from one table and calls a row's host function when its picture is
 * tapped. init() and onTouchBegan() walk the same table, so the index links a sprite in
 * game_picture to its action. The button and the back key both lead to a newly made level
 * selection scene. When scale_view is not 1, the page also scales itself back to full size, in
 * init() and again in set_keypad_enable().
 */
#include "Classes/MOREGAMES.h"

#include "Classes/AdmobHelper.h"
#include "Classes/DesignGrid.h"
#include "Classes/FittingTable.h"
#include "Classes/Globals.h"
#include "Classes/Level_Screen.h"
#include "Classes/MenuKit.h"
#include "Classes/Sound.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"

namespace {

struct Game {
    const char* file;
    float x, y;
    void (*open)(); // what the host opens for it
};
// Row i belongs to game_picture[i]. The size is fixed by GameCount, so a row too few would still
// compile and leave a null file and a null open.
constexpr Game games[MOREGAMES::GameCount] = {
    {"game1.png", 200, 529, &AdmobHelper::Game_1_clicked},
    {"game2.png", 500, 529, &AdmobHelper::Game_2_clicked},
    {"game3.png", 800, 529, &AdmobHelper::Game_3_clicked},
    {"game4.png", 345, 250, &AdmobHelper::Game_4_clicked},
    {"game5.png", 670, 250, &AdmobHelper::Game_5_clicked},
};

// The page's fitting goes both ways over half a second: back to full height (here), and
// down to the host's squeeze (its row of the fitting table).
eng::ActionPtr unsqueeze() { return eng::scaleTo(0.5f, 1.0f, 1.0f); }

} // namespace

MOREGAMES::MOREGAMES() : MadeLayer(fitting::moreGames) {}

bool MOREGAMES::init()
{
    if (!FittedLayer::init()) return false;
    setKeypadEnabled(false);
    setTouchEnabled(true);

    const DesignGrid grid = DesignGrid::standard();
    auto background = eng::Sprite::create("black_bg.png");
    background->setPosition(grid.at(512, 384));
    // The extra 1.3 stretches the height only: at a grid.sy of 1 the picture is drawn at 130 per
    // cent of its own height.
    background->setScale(grid.sx, grid.sy * 1.3f);
    addChild(background, 0);
    black_bg = background.get();

    for (int i = 0; i < GameCount; ++i) {
        auto picture = eng::Sprite::create(games[i].file);
        picture->setPosition(grid.at(games[i].x, games[i].y));
        grid.scaleNode(picture);
        addChild(picture, 0);
        game_picture[i] = picture.get();
    }

    auto back = eng::MenuItemImage::create("Setting_Previous.png", "Setting_Previous.png",
                                           [this](eng::Ref* sender) { home_clicked(sender); });
    back->setScale(DesignGrid::uniform());
    back->runAction(menu::rocking());
    back_btn = back.get();
    auto backMenu = eng::Menu::create({back.get()});
    backMenu->setPosition(grid.at(80, 1000));
    addChild(backMenu, 500);
    backMenu->runAction(menu::slideIn(0.8f, grid.at(80, 680)));
    back_menu = backMenu.get();

    // Both scalings run side by side and the later one sets the final value.
    if (scale_view != 1.0f) runAction(unsqueeze());
    finishFitting();
    return true;
}

void MOREGAMES::set_keypad_enable(float)
{
    // With scale_view at 1 there is no squeeze to undo, and no action is started.
    if (scale_view != 1.0f) runAction(unsqueeze());
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
}

bool MOREGAMES::onTouchBegan(eng::Touch* touch)
{
    const eng::Vec2 at = convertToNodeSpace(touch->getLocation());
    for (int i = 0; i < GameCount; ++i) {
        if (game_picture[i]->getBoundingBox().containsPoint(at)) {
            games[i].open();
            // Stops at the first hit, so one touch opens one game even where boxes overlap.
            break;
        }
    }
    return true;
}

// The button's way out: the scene change is started first, and half a second into its 1.5 seconds
// the page is put far outside the window. Touches go off so that no game is opened meanwhile.
void MOREGAMES::home_clicked(eng::Ref*)
{
    using namespace eng;
    playTap();
    back_menu->runAction(menu::hop(back_menu));
    menu::go(Level_Screen::createScene(), crossFadeTransition(1.5f));
    // The page leaves the picture half-way through the cross-fade.
    runAction(sequence({delay(0.5f), place(Vec2(12000, 12000))}));
    setTouchEnabled(false);
}

void MOREGAMES::onKeyReleased(int keyCode)
{
    if (keyCode != eng::KeyCode::Back) return;
    eng::log("You pressed back button");
    menu::go(Level_Screen::createScene(), eng::fadeTransition(1.0f));
}
