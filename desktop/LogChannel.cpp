#include "desktop/LogChannel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/OutputFiles.h"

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
    waitingFrom_ = 0;
    return false;
}

size_t LogChannel::take(std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = socket_ ? ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_DONTWAIT | MSG_NOSIGNAL)
                                  : ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
            fail(n < 0 ? errno : EIO);
            break;
        }
        done += size_t(n);
    }
    written_ += done;
    return done;
}

bool LogChannel::put(std::string_view bytes)
{
    const size_t done = take(bytes);
    if (fd_ < 0) return false;
    waiting_.append(bytes.substr(done));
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
    if (fd_ < 0 || waitingFrom_ == waiting_.size()) return;
    waitingFrom_ += take(std::string_view(waiting_).substr(waitingFrom_));
    if (fd_ < 0) return;
    // What the reader took is let go of once it is most of what was kept.
    if (waitingFrom_ == waiting_.size()) {
        waiting_.clear();
        waitingFrom_ = 0;
    } else if (waitingFrom_ > waiting_.size() / 2) {
        waiting_.erase(0, waitingFrom_);
        waitingFrom_ = 0;
    }
}

bool LogChannel::write(std::string_view line)
{
    if (fd_ < 0) return true;
    finish();
    if (fd_ < 0) return false;
    const size_t size = line.size() + 1;
    if (waitingFrom_ < waiting_.size()) {
        // The reader is slow: the line waits with the others, or is dropped past the bound.
        if (waiting_.size() - waitingFrom_ + size > kWaitingLimit) {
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
