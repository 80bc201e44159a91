/*
 * Opens or creates the lock file, checks that it is a regular file and tries for an exclusive
 * flock on it, all in the constructor. The descriptor then stays open for the object's life, since
 * closing it lets go of the lock; a step that fails after the open closes it and sets fd_ back to
 * -1.
 */
#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

FolderLock::FolderLock(const std::string& folder)
{
    const std::string path = folder + kFileName;
    // Never through a link, never waiting on a pipe; read-only where the folder is (flock
    // needs no write access).
    const int flags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    fd_ = ::open(path.c_str(), O_RDWR | flags, 0644);
    if (fd_ < 0 && (errno == EACCES || errno == EROFS)) fd_ = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        why_ = std::strerror(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        why_ = path + " is not a regular file";
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // With LOCK_NB a lock held through another open of the file fails at once with EWOULDBLOCK, so
    // only an interrupting signal repeats the loop.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            state_ = State::InUse;
        } else {
            why_ = std::strerror(errno);
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Owned;
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0) ::close(fd_);
}

} // namespace eng
