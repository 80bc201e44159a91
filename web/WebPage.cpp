#include "web/WebPage.h"

#include <emscripten.h>
#include <sys/stat.h>

namespace web {

// The page's hooks are optional: a page without them still runs the game.
EM_JS(void, page_keep, (int photo), {
    if (Module.fwKeep) Module.fwKeep(photo);
});
EM_JS(void, page_first_frame, (), {
    if (Module.fwFirstFrame) Module.fwFirstFrame();
});
EM_JS(void, page_run_ended, (int code), {
    if (Module.fwRunEnded) Module.fwRunEnded(code);
});
EM_JS(void, page_left, (), {
    if (Module.fwLeft) Module.fwLeft();
});
EM_JS(void, page_level, (int level), {
    if (Module.fwLevel) Module.fwLevel(level);
});
EM_JS(int, page_restored_level, (), {
    return Module.fwRestoredLevel || 0;
});
EM_JS(void, page_warn, (const char* line), {
    console.warn(UTF8ToString(line));
});
EM_JS(int, page_ask_to_leave, (), {
    return window.confirm("Do you want to leave the game?") ? 1 : 0;
});

bool KeptFiles::changed(const std::string& name, Seen& seen) const
{
    struct stat info;
    Seen now;
    if (::stat((folder_ + name).c_str(), &info) == 0) {
        now.size = info.st_size;
        now.modified = (long long)info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    }
    const bool differs = now.size != seen.size || now.modified != seen.modified;
    seen = now;
    return differs;
}

void KeptFiles::keepChanged()
{
    const bool settings = changed("settings.txt", settings_);
    const bool photo = changed("Image_Save.png", photo_);
    if (settings || photo) page_keep(photo ? 1 : 0);
}

void firstFrameShown() { page_first_frame(); }
void runEnded(int code) { page_run_ended(code); }
void gameLeft() { page_left(); }
void keepLevel(int level)
{
    static int kept = -1;
    if (level == kept) return;
    kept = level;
    page_level(level);
}
int restoredLevel() { return page_restored_level(); }
void warn(const std::string& line) { page_warn(line.c_str()); }
bool askToLeaveGame() { return page_ask_to_leave() != 0; }

} // namespace web
