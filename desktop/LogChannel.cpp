#include "desktop/LogChannel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "desktop/OutputFiles.h"

namespace desktop {

LogChannel::LogChannel(int fd, std::string name, std::string path, size_t partLimit)
    : fd_(fd), name_(std::move(name)), path_(std::move(path)), partLimit_(partLimit)
{
    struct stat info {};
    socket_ = fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISSOCK(info.st_mode);
}

LogChannel::~LogChannel()
{
    finish();
    if (fd_ > 2) ::close(fd_);
}

int LogChannel::nonBlockingStderr()
{
    struct stat info {};
    if (::fstat(2, &info) != 0) return -1;
    if (S_ISFIFO(info.st_mode)) {
        const int fd = ::open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0) return fd;
    }
    // A socket is written with a flag of each call; a file or a terminal takes what it is
    // given without a reader to wait for.
    return 2;
}

bool LogChannel::fail(int code)
{
    why_ = std::strerror(code);
    if (fd_ > 2) ::close(fd_);
    fd_ = -1;
    waiting_.clear();
    return false;
}

bool LogChannel::put(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = socket_ ? ::send(fd_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL)
                                  : ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            waiting_.append(bytes);
            return true;
        }
        if (n < 0) return fail(errno);
        if (n == 0) return fail(EIO);
        bytes.remove_prefix(size_t(n));
        written_ += size_t(n);
    }
    return true;
}

bool LogChannel::rotate()
{
    if (path_.empty() || partLimit_ == 0 || written_ < partLimit_) return true;
    // The older part goes; the last part and the new one keep the latest lines.
    ::rename(path_.c_str(), (path_ + ".1").c_str());
    std::string error;
    const int fd = openRegularForWriting(path_, error);
    if (fd < 0) return fail(errno ? errno : EIO);
    ::close(fd_);
    fd_ = fd;
    written_ = 0;
    return true;
}

void LogChannel::finish()
{
    if (fd_ < 0 || waiting_.empty()) return;
    const std::string waiting = std::move(waiting_);
    waiting_.clear();
    put(waiting);
}

bool LogChannel::write(std::string_view line)
{
    if (fd_ < 0) return true;
    finish();
    if (fd_ < 0) return false;
    const size_t size = line.size() + 1;
    if (!waiting_.empty()) {
        // The reader is slow: the line waits with the others, or is dropped past the bound.
        if (waiting_.size() + size > kWaitingLimit) {
            ++dropped_;
            return true;
        }
        waiting_.append(line);
        waiting_ += '\n';
        return true;
    }
    if (dropped_ > 0) {
        char note[96];
        std::snprintf(note, sizeof note, "desktop: %zu lines of the log dropped: its reader was slow\n", dropped_);
        dropped_ = 0;
        if (!put(note)) return false;
    }
    if (!rotate()) return false;
    std::string text;
    text.reserve(size);
    text.append(line);
    text += '\n';
    return put(text);
}

} // namespace desktop
