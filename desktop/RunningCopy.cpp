#include "desktop/RunningCopy.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace desktop {

namespace {

// A socket in the abstract namespace, named for the folder itself (its device and inode, so
// that every spelling of its path meets the same copy) and the user: it needs no file, and
// goes with the process that made it.
bool addressOf(const std::string& folder, sockaddr_un& address, socklen_t& length)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const int n = std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "frandelwickery-%u-%llx-%llx",
                                unsigned(::getuid()), static_cast<unsigned long long>(info.st_dev),
                                static_cast<unsigned long long>(info.st_ino));
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(n));
    return true;
}

} // namespace

RunningCopy::RunningCopy(const std::string& folder)
{
    sockaddr_un address {};
    socklen_t length = 0;
    if (!addressOf(folder, address, length)) return;
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 4) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RunningCopy::~RunningCopy()
{
    if (fd_ >= 0) ::close(fd_);
}

bool RunningCopy::askedToShow()
{
    if (fd_ < 0) return false; // no socket to be asked through
    bool asked = false;
    for (;;) {
        const int other = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (other < 0) break;
        ::close(other); // the connection is the request
        asked = true;
    }
    return asked;
}

bool RunningCopy::askToShow(const std::string& folder)
{
    sockaddr_un address {};
    socklen_t length = 0;
    if (!addressOf(folder, address, length)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answered = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    ::close(fd);
    return answered;
}

} // namespace desktop
