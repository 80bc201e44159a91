/*
 * Builds the title screen from a settings panel and a table of pictures, and turns taps into
 * actions. Play fades to the level selection, the video button asks for an advert, and the title
 * dances. Resting scales matter throughout: the pictures are scaled to the design grid, so their
 * animations are given the grid's factors, while the panel breathes around 1. Touch input is
 * switched off after play or video, and only the video path switches it on again.
 */
#include "Classes/Main_screen.h"

#include "Classes/AdmobHelper.h"
#include "Classes/Baby_setting_panel.h"
#include "Classes/DesignGrid.h"
#include "Classes/FittingTable.h"
#include "Classes/Globals.h"
#include "Classes/Level_Screen.h"
#include "Classes/MenuKit.h"
#include "Classes/PictureRow.h"
#include "Classes/Sound.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"

namespace {

// The pictures, the play and video buttons breathing.
struct Picture {
    PictureRow<Main_screen> picture;
    bool breathes;
};
constexpr Picture pictures[] = {
    {{&Main_screen::main_bg, "MainScreen_bg.png", 0, 1024 / 2, 768 / 2}, false},
    {{&Main_screen::play_btn, "play.png", 10, 500, 300}, true},
    {{&Main_screen::title, "Main_Screen_title.png", 900, 512, 600}, false},
    {{&Main_screen::video_btn, "Video_Ad.png", 1000, 60, 700}, true},
};

// The whole panel swells and shrinks very slowly, for ever.
eng::ActionPtr panelBreathing()
{
    using namespace eng;
    // One cycle takes four seconds. Both targets are absolute scales, so the panel returns to
    // exactly 1 each time and does not drift.
    return repeatForever(sequence({scaleTo(2.0f, 0.98f), scaleTo(2.0f, 1.0f)}));
}

// The title's little dance: a nod, three hops of 30 design units on the spot, another nod,
// all about the grid's scale.
eng::ActionPtr titleDance(const DesignGrid& grid)
{
    using namespace eng;
    const Vec2 built{grid.sx, grid.sy};
    // The jump has no displacement, so the title lands where it started. Its height follows the
    // grid: with sy at 2, the 30 design units become 60.
    return sequence({menu::pressPulse(built), jumpBy(2.0f, Vec2(0, 0), 30.0f * grid.sy, 3), menu::pressPulse(built)});
}

} // namespace

Main_screen::Main_screen() : MadeLayer(fitting::titleScreen) {}

bool Main_screen::init()
{
    if (!FittedLayer::init()) return false;

    auto panel = Baby_setting_panel::create();
    setting_main = panel.get();
    panel->runAction(panelBreathing());
    addChild(panel, 1000);

    setKeypadEnabled(false);
    setTouchEnabled(true);

    const DesignGrid grid = DesignGrid::standard();
    for (const Picture& p : pictures) {
        eng::Sprite* sprite = addRow(this, this, grid, p.picture);
        // The breathing gets the scale the sprite was built with; without it the button would not
        // keep its fitted size on a window whose factors differ from 1.
        if (p.breathes) sprite->runAction(menu::breathing({grid.sx, grid.sy}));
    }

    scheduleOnce("more", [this](float dt) { more(dt); }, 1.0f);
    finishFitting();
    highlight.follow(this, [this] {
        std::vector<Usable> usable = {spotOn(this, play_btn, Usable::Press, true), spotOn(this, video_btn, Usable::Press)};
        // The panel's buttons are asked for each time the list is built, so it reflects those
        // shown at that moment.
        if (setting_main)
            for (eng::Node* button : setting_main->buttonsShown())
                usable.push_back(spotOn(this, button, Usable::Press));
        return usable;
    });
    return true;
}

bool Main_screen::onTouchBegan(eng::Touch* touch)
{
    // Bounding boxes are in the parent's coordinates, and this layer is the pictures' parent, so
    // the touch is converted before the tests.
    const eng::Vec2 at = convertToNodeSpace(touch->getLocation());
    const DesignGrid grid = DesignGrid::standard();
    if (play_btn->getBoundingBox().containsPoint(at)) {
        playSound("Particle_sound.mp3");
        auto burst = eng::ParticleSystem::create("ToolCompleteParticle.plist");
        burst->setPosition(play_btn->getPosition());
        grid.scaleNode(burst); // a burst the size of the button's, on every grid
        addChild(burst, 1000);
        play_btn->runAction(menu::pressPulse({grid.sx, grid.sy}));
        menu::go(Level_Screen::createScene(), eng::fadeTransition(1.0f));
        // The screen is on its way out, so touch stays off and a second tap cannot start another
        // transition.
        setTouchEnabled(false);
    } else if (video_btn->getBoundingBox().containsPoint(at)) {
        playTap();
        AdmobHelper::showVideo();
        setTouchEnabled(false);
        // Undoes the line above after 0.8 seconds, which keeps quick repeated taps from asking for
        // several videos; without it the screen would stay deaf to touch.
        scheduleOnce("TouchEnable", [this](float dt) { TouchEnable(dt); }, 0.8f);
        eng::log("Video_ad");
    } else if (title->getBoundingBox().containsPoint(at)) {
        playTap();
        title->runAction(titleDance(grid));
    }
    return true;
}

void Main_screen::onKeyReleased(int keyCode)
{
    if (keyCode != eng::KeyCode::Back) {
        highlight.key(this, keyCode);
        return;
    }
    eng::log("You pressed back button");
    AdmobHelper::exitDialog();
}

void Main_screen::more(float) { AdmobHelper::moreGames(); }

void Main_screen::TouchEnable(float) { setTouchEnabled(true); }
