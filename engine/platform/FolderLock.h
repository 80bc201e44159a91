#pragma once
// One copy of the game at a time owns a data folder: it holds an flock on a file there, which
// the system lets go of when the copy ends, however it ends (a kill leaves no lock behind).
#include <string>

namespace eng {

class FolderLock {
public:
    static constexpr const char* kFileName = "frandelwickery.lock";

    enum class State {
        Owned,   // this copy owns the folder
        InUse,   // another copy owns it
        NoLock,  // no lock can be had here (a folder that cannot be written, a link or a pipe
                 // at the lock's name): this copy plays on without owning the folder
    };

    // Tries once, without waiting. `folder` ends with '/'.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    // Why there is no lock (State::NoLock), e.g. "Read-only file system".
    const std::string& why() const { return why_; }

private:
    int fd_ = -1;
    State state_ = State::NoLock;
    std::string why_;
};

} // namespace eng
