#include "Classes/Level_Screen.h"

#include "Classes/AdmobHelper.h"
#include "Classes/ClothWash_view.h"
#include "Classes/Cloth_dry.h"
#include "Classes/DesignGrid.h"
#include "Classes/Globals.h"
#include "Classes/Ironing_view.h"
#include "Classes/LayerFactory.h"
#include "Classes/MOREGAMES.h"
#include "Classes/Main_screen.h"
#include "Classes/MenuKit.h"
#include "Classes/Rate_Us_Popup_screen.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Log.h"
#include "engine/services/Settings.h"

namespace {

constexpr uint8_t Dimmed = 150;
constexpr uint8_t Open = 255;

// The pictures slide in from outside the screen, each after its own pause; the lock starts
// where the drying picture starts and travels with it.
struct Picture {
    eng::Sprite* Level_Screen::*node;
    const char* file;
    float x, y; // where it starts
    int z;
    uint8_t opacity;
    bool slides;
    float wait, toX, toY;
};
constexpr Picture pictures[] = {
    {&Level_Screen::level_bg, "Level_bg.png", 1024 / 2, 768 / 2, 0, Open, false, 0, 0, 0},
    {&Level_Screen::wash_view, "Wash_view.png", -261, 566, 0, Open, true, 0.3f, 281, 566},
    {&Level_Screen::dry_view, "Dry_view.png", 1284, 565, 0, Dimmed, true, 0.8f, 739, 566},
    {&Level_Screen::ironing_view, "Ironing_view.png", 519, -260, 0, Dimmed, true, 1.2f, 519, 247},
    {&Level_Screen::lock, "Level_lock.png", 1284, 565, 10000, Open, true, 0.8f, 739, 566},
};

// Unlocked: the lock is put away outside the screen (not scaled).
constexpr eng::Vec2 lockAway{2000, 2000};

} // namespace

Level_Screen::Level_Screen() : FittedLayer(0.0f) {}

eng::RefPtr<Level_Screen> Level_Screen::create() { return createLayer<Level_Screen>(); }

eng::RefPtr<eng::Scene> Level_Screen::createScene() { return createSceneWith<Level_Screen>(); }

bool Level_Screen::init()
{
    if (!initHungFromTop()) return false;
    AdmobHelper::AppLovin_FullAd();

    setKeypadEnabled(false);
    setTouchEnabled(true);
    touch_log_count = 1;

    const DesignGrid grid = DesignGrid::standard();
    for (const auto& p : pictures) {
        auto sprite = eng::Sprite::create(p.file);
        sprite->setPosition(grid.at(p.x, p.y));
        grid.scaleNode(sprite);
        sprite->setOpacity(p.opacity);
        if (p.slides) sprite->runAction(menu::slideIn(p.wait, grid.at(p.toX, p.toY)));
        addChild(sprite, p.z);
        this->*p.node = sprite.get();
    }
    schedule("lockopen", [this](float dt) { lockopen(dt); });

    auto home = eng::MenuItemImage::create("Setting_Home.png", "Setting_Home.png",
                                           [this](eng::Ref* sender) { home_clicked(sender); });
    home->setScale(DesignGrid::uniform());
    home->runAction(menu::rocking());
    home_btn = home.get();
    auto homeMenu = eng::Menu::create({home.get()});
    homeMenu->setPosition(grid.at(70, 1010));
    addChild(homeMenu, 500);
    homeMenu->runAction(menu::slideIn(0.8f, grid.at(70, 695)));
    home_menu = homeMenu.get();

    auto arrow = eng::Sprite::create("Setting_Next.png");
    arrow->setPosition(grid.at(950, 375));
    grid.scaleNode(arrow);
    arrow->setOpacity(Open);
    addChild(arrow, 0);
    next_arrow = arrow.get();

    if (Level_no > 1) dry_view->setOpacity(Open);
    if (Level_no == 3) {
        ironing_view->setOpacity(Open);
        eng::log("LEVEL_NO:-%d", Level_no);
    }

    keysOnAfter(1.0f);
    squeezeNow();
    menu::listenToKeys(this);
    askHostFromNextFrame();
    return true;
}

void Level_Screen::lockopen(float)
{
    eng::log("4.1");
    if (eng::Director::getInstance().getSettings().getIntegerForKey(SettingsKey::ChackLockLevel) == 2) {
        eng::log("5");
        get_rateus_item = 2;
        lock->setPosition(lockAway);
    }
}

bool Level_Screen::onTouchBegan(eng::Touch* touch)
{
    const eng::Vec2 at = convertToNodeSpace(touch->getLocation());
    if (next_arrow->getBoundingBox().containsPoint(at) && next_arrow->getOpacity() == Open)
        menu::go(MOREGAMES::createScene(), eng::crossFadeTransition(1.0f));

    auto hit = [&](const eng::Sprite* picture) { return picture->getBoundingBox().containsPoint(at); };
    if (hit(wash_view)) {
        startActivity(wash_view, ClothWash_view::createScene());
    } else if (hit(dry_view) && dry_view->getOpacity() == Open) {
        if (get_rateus_item == 2) {
            startActivity(dry_view, Cloth_dry::createScene());
        } else {
            menu::playTap();
            addChild(Rate_Us_Popup_screen::create(), 10000);
        }
    } else if (hit(ironing_view) && ironing_view->getOpacity() == Open) {
        startActivity(ironing_view, Ironing_view::createScene());
    }
    return true;
}

void Level_Screen::startActivity(eng::Sprite* picture, eng::RefPtr<eng::Scene> activity)
{
    tap_position = picture->getPosition();
    partice();
    picture->runAction(menu::hop(picture, DesignGrid::standard().sy));
    menu::go(std::move(activity), eng::crossFadeTransition(1.5f));
    setTouchEnabled(false);
}

void Level_Screen::partice()
{
    eng::Director::getInstance().getAudio().stopAllEffects();
    menu::playEffect("spa_glitter.mp3");
    auto burst = eng::ParticleSystem::create("yanhua.plist");
    DesignGrid::standard().scaleNode(burst);
    // tap_position is a picture's position, already in window units.
    burst->setPosition(tap_position);
    addChild(burst, 1000);
    particle_effect = burst.get();
}

void Level_Screen::home_clicked(eng::Ref*)
{
    menu::playTap();
    home_menu->runAction(menu::hop(home_menu, DesignGrid::standard().sy));
    menu::go(Main_screen::createScene(), eng::crossFadeTransition(1.5f));
    setTouchEnabled(false);
}

void Level_Screen::onTouchMoved(eng::Touch*) {}

void Level_Screen::onTouchEnded(eng::Touch* touch)
{
    const eng::Vec2 at = convertToNodeSpace(touch->getLocation());
    eng::log("image_thumb_cloth[%d]->setPosition(Vec2(POSX*%2.0f,POSY*%2.0f));", touch_log_count, at.x, at.y);
    ++touch_log_count;
}

void Level_Screen::onKeyReleased(int keyCode)
{
    if (keyCode != eng::KeyCode::Back) return;
    eng::log("You pressed back button");
    menu::go(Main_screen::createScene(), eng::fadeTransition(1.0f));
}
