#pragma once
// This header holds the game's process-wide state. Every variable starts from the value given here
// at each launch; only the three settings keys survive the process.
#include <cstdint>

namespace eng { class Settings; }
class Setting_Playarea;
class Baby_setting_panel;

extern int32_t Level_no;                   // 2 after a finished wash, 3 after drying
extern int32_t get_rateus_item;            // 2 once the rating unlock is known this run
extern eng::Settings* chack_lock;          // store the rate-us popup writes through
extern int32_t setting_panel_open_mode;    // a FanOut::Direction (Classes/FanOut.h)
extern Setting_Playarea* setting_clothwash;
extern Setting_Playarea* setting_Dry;
extern Setting_Playarea* setting_Ironing;
extern Baby_setting_panel* setting_main;
extern int32_t music;                      // 1 sound on, 0 off
extern bool is_music_on;
extern float scale_view;                   // vertical squeeze; 1.0 until the host answers
extern bool isiphone5;
extern const char* HostActivityClassName;  // slash-separated class path of the host

// Settings-store keys.
namespace SettingsKey {
constexpr const char* Temp = "temp";
constexpr const char* LevelOpen = "level_open";
constexpr const char* ChackLockLevel = "chack_lock_level";
}

// Back to the start values (tests that play several runs in one process use it).
void resetGameGlobals();
