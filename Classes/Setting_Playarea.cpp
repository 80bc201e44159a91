/*
 * Adapts the shared fold-out panel for use during play: it hands the base its style, takes the
 * base's second button as the home button, and turns a press on it into a pulse followed by the
 * switch to the level selection screen.
 */
#include "Classes/Setting_Playarea.h"

#include "Classes/ActivityLayer.h"
#include "Classes/Globals.h"
#include "Classes/Level_Screen.h"
#include "Classes/MenuKit.h"
#include "engine/action/Actions.h"

namespace {
constexpr FoldOutPanel::Style playareaStyle{
    .stackX = 100,
    .stackY = 100,
    .uniformButtonScale = true,
    .openTurn = +180.0f,
    .foldTurn = -180.0f,
    .secondPicture = "Setting_Menu.png",
    .moreLogLine = nullptr,
    .tapTwiceOnShare = false,
};
} // namespace

Setting_Playarea::Setting_Playarea() : MadeLayer(playareaStyle) {}

bool Setting_Playarea::init()
{
    if (!FoldOutPanel::init()) return false;
    // The button is fetched only after the base init has succeeded; until then home_btn stays
    // null.
    home_btn = secondButton();
    return true;
}

int Setting_Playarea::openMode() const { return setting_panel_open_mode; }

void Setting_Playarea::secondButtonPressed()
{
    using namespace eng;
    const float s = pulseBase();
    home_btn->runAction(sequence({menu::pressPulse(s), callFunc([this] { goto_levelScreen(); })}));
}

// Without a parent, or with one that is not an ActivityLayer, the cast yields null and the scene
// is replaced directly.
void Setting_Playarea::goto_levelScreen()
{
    // In an activity the screen leaves once, whether the home button or the back key was first.
    if (auto* activity = dynamic_cast<ActivityLayer*>(getParent()))
        activity->leaveForLevelScreen(eng::radialWipeTransition(0.3f));
    else
        menu::go(Level_Screen::createScene(), eng::radialWipeTransition(0.3f));
}
