/*
 * Builds the level selection from tables of picture rows, then answers taps, keys and the
 * highlight ring. Opacity is the shared state: init() raises it according to Level_no, and
 * onTouchBegan() and usableNow() treat the drying and ironing pictures as open only at full
 * opacity. Drying also needs get_rateus_item to be 2, which lockopen() sets from the stored
 * settings. A chosen picture goes through startActivity(), which plays the burst and fades to a
 * scene that is already built, while loadAhead() fetches one activity's pictures beforehand.
 */
#include "Classes/Level_Screen.h"

#include "Classes/AdmobHelper.h"
#include "Classes/ClothWash_view.h"
#include "Classes/Cloth_dry.h"
#include "Classes/DesignGrid.h"
#include "Classes/FittingTable.h"
#include "Classes/Globals.h"
#include "Classes/Ironing_view.h"
#include "Classes/MOREGAMES.h"
#include "Classes/Main_screen.h"
#include "Classes/MenuKit.h"
#include "Classes/PictureRow.h"
#include "Classes/Rate_Us_Popup_screen.h"
#include "Classes/Sound.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/services/Settings.h"
#include "engine/services/TextureCache.h"

namespace {

// These values are compared as well as shown: dry_view and ironing_view take a tap only while
// their opacity equals Open exactly, so a fade run on either would shut it until the fade ends at
// 255.
constexpr uint8_t Dimmed = 150;
constexpr uint8_t Open = 255;

using Row = PictureRow<Level_Screen>;

constexpr Row background = {&Level_Screen::level_bg, "Level_bg.png", 0, 1024 / 2, 768 / 2};

// The pictures slide in from outside the screen (where their rows put them), each after its
// own pause; the lock starts where the drying picture starts and travels with it.
struct SlidingPicture {
    Row picture;
    float wait;
    eng::Vec2 to; // design units
};
// Washing slides from x -261 to 281, drying from x 1284 to 739, and ironing rises from y -260 to
// 247. The lock repeats the drying row's wait, start and target, so a change to one row has to be
// made in the other; its order of 10000 keeps it above the picture.
constexpr SlidingPicture slidingPictures[] = {
    {{&Level_Screen::wash_view, "Wash_view.png", 0, -261, 566, 1, 1, true, Open}, 0.3f, {281, 566}},
    {{&Level_Screen::dry_view, "Dry_view.png", 0, 1284, 565, 1, 1, true, Dimmed}, 0.8f, {739, 566}},
    {{&Level_Screen::ironing_view, "Ironing_view.png", 0, 519, -260, 1, 1, true, Dimmed}, 1.2f, {519, 247}},
    {{&Level_Screen::lock, "Level_lock.png", 10000, 1284, 565}, 0.8f, {739, 566}},
};

constexpr Row nextArrow = {&Level_Screen::next_arrow, "Setting_Next.png", 0, 950, 375};

// Unlocked: the lock is put away outside the screen (not scaled).
constexpr eng::Vec2 lockAway{2000, 2000};

} // namespace

Level_Screen::Level_Screen() : MadeLayer(fitting::levelSelection) {}

bool Level_Screen::init()
{
    if (!FittedLayer::init()) return false;
    AdmobHelper::AppLovin_FullAd();

    setKeypadEnabled(false);
    setTouchEnabled(true);

    const DesignGrid grid = DesignGrid::standard();
    addRow(this, this, grid, background);
    // addRow() also fills the member that each row names, so the lines below that use dry_view,
    // ironing_view or lock have to stay after this loop.
    for (const SlidingPicture& p : slidingPictures)
        addRow(this, this, grid, p.picture)->runAction(menu::slideIn(p.wait, grid.at(p.to.x, p.to.y)));
    // Repeated rather than run once, because the lock has its own slide-in: after a single early
    // move to lockAway, the slide would carry it back over the drying picture.
    schedule("lockopen", [this](float dt) { lockopen(dt); });

    auto home = eng::MenuItemImage::create("Setting_Home.png", "Setting_Home.png",
                                           [this](eng::Ref* sender) { home_clicked(sender); });
    home->setScale(DesignGrid::uniform());
    home->runAction(menu::rocking());
    home_btn = home.get();
    auto homeMenu = eng::Menu::create({home.get()});
    // The menu starts above the 768-unit design height and drops from y 1010 to 695. The slide
    // moves the menu while the rocking acts on the button inside it, so the two actions never
    // compete for one node.
    homeMenu->setPosition(grid.at(70, 1010));
    addChild(homeMenu, 500);
    homeMenu->runAction(menu::slideIn(0.8f, grid.at(70, 695)));
    home_menu = homeMenu.get();

    addRow(this, this, grid, nextArrow);

    // Level_no 1 leaves only washing open, 2 adds drying and 3 adds ironing. The lock is separate:
    // a drying picture at full opacity still leads to the rate-us popup until get_rateus_item is
    // 2.
    if (Level_no > 1) dry_view->setOpacity(Open);
    if (Level_no == 3) {
        ironing_view->setOpacity(Open);
        eng::log("LEVEL_NO:-%d", Level_no);
    }

    schedule("loadAhead", [this](float) { loadAhead(); });

    finishFitting();
    highlight.follow(this, [this] { return usableNow(); });
    return true;
}

std::vector<Usable> Level_Screen::usableNow()
{
    // While the popup is open its two buttons are the whole list, so the ring cannot reach the
    // pictures behind it. No member points to the popup, hence the search through the children.
    for (const auto& child : getChildren())
        if (auto* popup = dynamic_cast<Rate_Us_Popup_screen*>(child.get()); popup && popup->isOpen())
            return {spotOn(this, popup->rate_btn, Usable::Press, true), spotOn(this, popup->cancel_btn, Usable::Press)};
    const bool dryOpen = dry_view->getOpacity() == Open, ironOpen = ironing_view->getOpacity() == Open;
    // The last argument is true for just one activity, the newest open one: with Level_no 2,
    // washing gets false and drying gets true.
    std::vector<Usable> usable = {spotOn(this, wash_view, Usable::Press, !dryOpen)};
    if (dryOpen)
        usable.push_back(spotOn(this, dry_view, Usable::Press, !ironOpen));
    if (ironOpen)
        usable.push_back(spotOn(this, ironing_view, Usable::Press, true));
    if (next_arrow->getOpacity() == Open)
        usable.push_back(spotOn(this, next_arrow, Usable::Press));
    if (home_btn)
        usable.push_back(spotOn(this, home_btn, Usable::Press));
    return usable;
}

void Level_Screen::loadAhead()
{
    // Once the screen before has gone, and its pictures with it.
    if (eng::Director::getInstance().isInTransition()) return;
    // Makes this a one-time job; until here the frame callback has only been waiting for the
    // transition to end.
    unschedule("loadAhead");
    // The newest open activity's, the one the game leads to: the pictures of more than one
    // beside this screen's would take the drawn game past its memory.
    const PictureList ahead = Level_no == 3 ? Ironing_view::pictures()
                              : Level_no == 2 ? Cloth_dry::pictures()
                                              : ClothWash_view::pictures();
    next_pictures = eng::Director::getInstance().getTextureCache().loadAhead(ahead);
}

void Level_Screen::lockopen(float)
{
    eng::log("4.1");
    if (eng::Director::getInstance().getSettings().getIntegerForKey(SettingsKey::ChackLockLevel) == 2) {
        eng::log("5");
        // A tap on the drying picture tests this global, not the stored setting, so it has to
        // change together with the lock's position.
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
        // The scene argument is evaluated before startActivity() begins, so the activity is built
        // while next_pictures still holds the textures loaded ahead.
        startActivity(wash_view, ClothWash_view::createScene());
    } else if (hit(dry_view) && dry_view->getOpacity() == Open) {
        if (get_rateus_item == 2) {
            startActivity(dry_view, Cloth_dry::createScene());
        } else {
            playTap();
            addChild(Rate_Us_Popup_screen::create(), 10000);
        }
    } else if (hit(ironing_view) && ironing_view->getOpacity() == Open) {
        startActivity(ironing_view, Ironing_view::createScene());
    }
    return true;
}

void Level_Screen::startActivity(eng::Sprite* picture, eng::RefPtr<eng::Scene> activity)
{
    // Has to come before partice(), which places its burst at tap_position.
    tap_position = picture->getPosition();
    partice();
    picture->runAction(menu::hop(picture));
    menu::go(std::move(activity), eng::crossFadeTransition(1.5f));
    // Stops a second tap during the 1.5 second fade from starting another activity.
    setTouchEnabled(false);
    next_pictures.clear(); // the chosen activity holds its own
}

void Level_Screen::partice()
{
    eng::Director::getInstance().getAudio().stopAllEffects();
    playSound("spa_glitter.mp3");
    auto burst = eng::ParticleSystem::create("yanhua.plist");
    DesignGrid::standard().scaleNode(burst);
    // tap_position is a picture's position, already in window units.
    burst->setPosition(tap_position);
    addChild(burst, 1000);
    particle_effect = burst.get();
}

void Level_Screen::home_clicked(eng::Ref*)
{
    playTap();
    home_menu->runAction(menu::hop(home_menu));
    menu::go(Main_screen::createScene(), eng::crossFadeTransition(1.5f));
    setTouchEnabled(false);
}

void Level_Screen::onKeyReleased(int keyCode)
{
    if (keyCode != eng::KeyCode::Back) {
        highlight.key(this, keyCode);
        return;
    }
    eng::log("You pressed back button");
    menu::go(Main_screen::createScene(), eng::fadeTransition(1.0f));
}
