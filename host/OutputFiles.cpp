/*
 * Checks output paths in two ways. writableTarget looks at a path without opening it, so that a
 * refusal can name the option; openRegularForWriting opens the path and checks the descriptor it
 * got, whatever an earlier look at the path said. Both word a refusal with kindOf.
 */
#include "host/OutputFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace desktop {

namespace {
const char* kindOf(mode_t mode)
{
    if (S_ISLNK(mode)) return "a link";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}
} // namespace

bool writableTarget(const std::string& option, const std::string& path, std::string& error, bool nowhere)
{
    if (nowhere && path == kNowhere) return true;
    struct stat info {};
    // lstat looks at a link itself, where stat would report on the file it leads to.
    if (::lstat(path.c_str(), &info) != 0) return true; // made new
    if (S_ISREG(info.st_mode)) return true;
    error = option + ": " + path + " is " + kindOf(info.st_mode) + ", not a regular file";
    return false;
}

int openRegularForWriting(const std::string& path, std::string& error)
{
    // Without O_NONBLOCK a pipe that has no reader would block here; with it the open fails.
    // O_TRUNC is left out because the kind is not known yet.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path + " is " + kindOf(info.st_mode) + ", not a regular file";
        ::close(fd);
        return -1;
    }
    // Emptied only once it is known to be a regular file.
    if (::ftruncate(fd, 0) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace desktop
