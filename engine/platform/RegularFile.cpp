/*
 * Checks the type on the open descriptor rather than the path, so the file examined is the file
 * read, then reads until the buffer is full or the file ends.
 */
#include "engine/platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng {

bool readRegularFile(const std::string& path, size_t limit, std::string& bytes, bool& cut, std::string& why)
{
    cut = false;
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return false;
    }
    // The extra byte reveals a longer file: with limit 10 and 25 bytes on disk, 11 are read, so
    // `cut` is set and 10 kept.
    bytes.resize(std::min(limit, static_cast<size_t>(info.st_size)) + 1);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            bytes.clear();
            return false;
        }
        // A file that shrank since fstat ends here; the last resize drops the unfilled tail.
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    cut = done > limit;
    bytes.resize(std::min(done, limit));
    return true;
}

} // namespace eng
