#include "Classes/Baby_setting_panel.h"

#include "Classes/AdmobHelper.h"
#include "Classes/MenuKit.h"
#include "engine/core/Log.h"

namespace {
// Stacked in the bottom right corner; the toggle spins the same way on opening and folding,
// a whole turn per open-and-fold.
constexpr FoldOutPanel::Style babyStyle{
    .stackX = 940,
    .stackY = 100,
    .uniformButtonScale = false,
    .openTurn = -180.0f,
    .foldTurn = -180.0f,
    .secondPicture = "Setting_Rate-Us.png",
    .moreLogLine = "More_games",
    .tapTwiceOnShare = true,
};
} // namespace

Baby_setting_panel::Baby_setting_panel() : MadeLayer(babyStyle) {}

bool Baby_setting_panel::init()
{
    panel_open_mode = FanOut::Left;
    if (!FoldOutPanel::init()) return false;
    rate_btn = secondButton();
    return true;
}

void Baby_setting_panel::secondButtonPressed()
{
    rate_btn->runAction(menu::bouncePulse(pulseBase()));
    eng::log("RATE US");
    AdmobHelper::rateUs();
}
