#pragma once
// The copy of the game that owns a data folder listens for later copies started on it (a
// child double-clicking the icon again): each asks it to show its window, then ends.
#include <string>

namespace desktop {

class RunningCopy {
public:
    // Listens for the copies started on `folder` (the folder this copy owns). Without a way to
    // listen, later copies only say that the game is already running.
    explicit RunningCopy(const std::string& folder);
    ~RunningCopy();
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    // Whether a later copy asked since the last call; never waits.
    bool askedToShow();

    // From a later copy: asks the copy that owns `folder` to show its window. False when none
    // answers.
    static bool askToShow(const std::string& folder);

private:
    int fd_ = -1;
};

} // namespace desktop
