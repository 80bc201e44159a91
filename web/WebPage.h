#pragma once
// These functions carry what the game tells the page it runs in (index.html), and what it asks
// of it.
#include <string>

namespace web {

// The files of the data folder that outlive the page: settings.txt and the photo. The page
// keeps that folder in the browser's storage (IndexedDB); after each frame in which one of them
// was written, the folder is written back to it, and a new photo is offered as a download and
// kept in the page's album (only a photo the game saved in this visit, not the one it found).
class KeptFiles {
public:
    explicit KeptFiles(std::string folder) : folder_(std::move(folder)) {}
    void keepChanged();
    // The game saved a picture (its full path): the photo, when it is Image_Save.png. A photo
    // the game saves is a new one for the album even when its size and time look the same as
    // those of the one before.
    void pictureSaved(const std::string& picture);

private:
    struct Seen {
        long long size = -1, modified = -1;
    };
    bool changed(const std::string& name, Seen& seen) const;
    std::string folder_;
    Seen settings_, photo_;
    bool photoSaved_ = false;
};

// The first frame is on the canvas (the page takes the time it took).
void firstFrameShown();
// A scripted run is over: the page writes the data folder back and reports `code`.
void runEnded(int code);
// The player left the game (the exit dialog) or it could not start.
void gameLeft();
// How far the player has come through the activities in this visit (the game's Level_no):
// the page keeps it for the tab, and gives it back only when the browser reloads a tab it
// discarded, which to the child is the same visit going on. 0 when there is none to restore.
void keepLevel(int level);
int restoredLevel();
// A warning of the game, shown on the browser's console as one.
void warn(const std::string& line);
// The host's exit dialog, asked in the page without waiting for the answer: false, staying for now.
bool askToLeaveGame();
// Whether the player chose to leave in the page's exit dialog.
bool leaveChosen();

} // namespace web
