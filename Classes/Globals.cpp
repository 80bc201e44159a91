/*
 * Defines the shared state and can put it back to its start values. The reset repeats those values
 * by hand, so a changed start value has to be changed in both places.
 */
#include "Classes/Globals.h"

#include "Classes/AdmobHelper.h"

int32_t Level_no = 0;
int32_t get_rateus_item = 0;
eng::Settings* chack_lock = nullptr;
int32_t setting_panel_open_mode = 0;
Setting_Playarea* setting_clothwash = nullptr;
Setting_Playarea* setting_Dry = nullptr;
Setting_Playarea* setting_Ironing = nullptr;
Baby_setting_panel* setting_main = nullptr;
int32_t music = 1;
bool is_music_on = true;
float scale_view = 1.0f;
bool isiphone5 = false;
const char* HostActivityClassName = "org/frandelwickery/game/HostActivity";

void resetGameGlobals()
{
    Level_no = 0;
    get_rateus_item = 0;
    chack_lock = nullptr;
    setting_panel_open_mode = 0;
    // Only the pointers are cleared; the panels they pointed to are not destroyed here.
    setting_clothwash = setting_Dry = setting_Ironing = nullptr;
    setting_main = nullptr;
    music = 1;
    is_music_on = true;
    scale_view = 1.0f;
    isiphone5 = false;
    AdmobHelper::isAdShowing = true;
}
