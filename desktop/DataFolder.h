#pragma once
// The data folders hold the child's things on the desktop: the progress folder (settings.txt,
// Image_Save.png), which no installation touches, and the album of dated photos in the pictures
// folder.
#include <string>

namespace desktop {

// $XDG_DATA_HOME/frandelwickery/progress/ (or ~/.local/share/...), ending with '/'. The first
// time, the files an older game kept straight in $XDG_DATA_HOME/frandelwickery/ are moved into
// it, so that nothing the child had is lost.
std::string defaultProgressFolder();

// $(xdg-user-dir PICTURES)/Frandelwickery/, read from user-dirs.dirs as xdg-user-dir does, or
// ~/Pictures/Frandelwickery/ when the desktop names no pictures folder. Ends with '/'.
std::string defaultAlbumFolder();

// Keeps a copy of the photo `picture` in `album` under the date and time of now
// ("frandelwickery-2027-01-03-101542.png", then "-2", "-3" within the same second), never
// replacing a file already there. The name kept, or "" with `why` set.
std::string keepInAlbum(const std::string& picture, const std::string& album, std::string& why);

// Whether `fileName` is one of the names keepInAlbum gives.
bool isAlbumPhoto(const std::string& fileName);

// Removes the child's things: the game's files in `progress` and the photos in `album`
// (nothing else in either folder), then each folder when it is left empty. Returns the number
// of files removed; `why` says what could not be removed.
int removeChildsThings(const std::string& progress, const std::string& album, std::string& why);

} // namespace desktop
