#include "web/WebPage.h"

#include <emscripten.h>
#include <sys/stat.h>

namespace web {

// The page's hooks are optional: a page without them still runs the game.
// `photo` tells that the photo changed, `taken` that the game saved it in this frame (a photo
// the camera button took), not that it was found on the game's start.
EM_JS(void, page_keep, (int photo, int taken), {
    if (Module.fwKeep) Module.fwKeep(photo, taken);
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
// The page's own exit question, in the page over the game, which plays on under it. Its default
// is staying: "Keep playing" has the focus, so Enter and Space keep playing, and so does Escape;
// leaving takes a click (or a tap) on "Leave". The keys pressed in it do not reach the game.
EM_JS(void, page_ask_to_leave, (), {
    if (document.getElementById('fw-leave')) return;
    // In the reader's language when the page has it (its texts are those of the desktop's dialog).
    var t = Module.fwText || function(text) { return text; };
    var box = document.createElement('dialog');
    box.id = 'fw-leave';
    box.style.cssText = 'font: 24px sans-serif; padding: 24px 32px; border: 4px solid #3B2F4A; ' +
        'border-radius: 24px; text-align: center; background: #FFF4D6; color: #3B2F4A';
    var question = document.createElement('p');
    question.textContent = t('Do you want to leave the game?');
    box.appendChild(question);
    var close = function() { box.close(); box.remove(); };
    var button = function(text, face, chosen) {
        var b = document.createElement('button');
        b.textContent = text;
        b.style.cssText = 'font: inherit; margin: 8px; padding: 12px 24px; border: 3px solid #3B2F4A; ' +
            'border-radius: 16px; background: ' + face;
        b.addEventListener('click', function() { chosen(); close(); });
        box.appendChild(b);
        return b;
    };
    var stay = button(t('Keep playing'), '#7ED957', function() {});
    button(t('Leave'), '#FFFFFF', function() { Module.fwLeaveChosen = true; });
    // Escape keeps playing too, on its release, so that the release does not reach the game as a
    // back key that would ask again.
    box.addEventListener('cancel', function(e) { e.preventDefault(); });
    var keys = function(e) {
        e.stopPropagation();
        if (e.type == 'keyup' && e.key == 'Escape') close();
    };
    box.addEventListener('keydown', keys);
    box.addEventListener('keyup', keys);
    box.addEventListener('keypress', keys);
    document.body.appendChild(box);
    box.showModal();
    stay.focus();
});
EM_JS(int, page_leave_chosen, (), {
    return Module.fwLeaveChosen ? 1 : 0;
});

bool KeptFiles::changed(const std::string& name, Seen& seen) const
{
    struct stat info;
    // Stays -1, -1 when stat fails: a file that never existed counts as unchanged, a deleted one
    // as changed once.
    Seen now;
    if (::stat((folder_ + name).c_str(), &info) == 0) {
        now.size = info.st_size;
        // In nanoseconds, so same-sized writes within one second can differ: 5 s and 20 ns give
        // 5000000020.
        now.modified = (long long)info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    }
    const bool differs = now.size != seen.size || now.modified != seen.modified;
    seen = now;
    return differs;
}

void KeptFiles::keepChanged()
{
    const bool settings = changed("settings.txt", settings_);
    const bool photo = changed("Image_Save.png", photo_) || photoSaved_;
    if (settings || photo) page_keep(photo ? 1 : 0, photoSaved_ ? 1 : 0);
    photoSaved_ = false;
}

void KeptFiles::pictureSaved(const std::string& picture)
{
    const std::string name = "Image_Save.png";
    if (picture.size() >= name.size() && picture.compare(picture.size() - name.size(), name.size(), name) == 0) photoSaved_ = true;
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
bool askToLeaveGame()
{
    page_ask_to_leave();
    return false; // the answer comes later, through leaveChosen()
}
bool leaveChosen() { return page_leave_chosen() != 0; }

} // namespace web
