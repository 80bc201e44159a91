#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {

namespace {

bool writeAll(int fd, std::string_view data)
{
    size_t done = 0;
    while (done < data.size()) {
        // write() may take only part of the data, so each pass goes on from where the last
        // stopped; a call interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A zero return sets no errno, so one is supplied for the caller's message.
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool fail(std::string& error, const std::string& what, const std::string& file, int code)
{
    error = what + " " + file + ": " + std::strerror(code);
    return false;
}

// Six letters and digits that differ from one call and one process to the next.
std::string uniqueLetters()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{(uint64_t(std::random_device{}()) << 32) ^ uint64_t(::getpid())};
    std::string out(6, 'A');
    for (char& c : out) c = letters[random() % (sizeof letters - 1)];
    return out;
}

// A new, empty file of its own beside `path`: never one that was there, never through a link.
int createTemporary(const std::string& path, std::string& name)
{
    for (int attempt = 0; attempt < 64; ++attempt) {
        name = path + std::string(kTemporaryMark) + uniqueLetters();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The wall clock now, as the file system counts time.
struct timespec wallClockNow()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// The moment this process started, taken as the program is loaded: a file the game names as
// its own and made before then is a leftover of another copy's save, never this one's.
const struct timespec processStart = wallClockNow();

bool before(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

} // namespace

bool replaceFileAtomically(const std::string& path, std::string_view bytes, std::string& error)
{
    std::string tmp;
    const int fd = createTemporary(path, tmp);
    if (fd < 0) return fail(error, "cannot write", tmp, errno);
    // A full disk shows in any of these: a short or failed write, or only at the sync or the
    // close, when the file system hands the data to the disk.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return fail(error, "cannot write", tmp, code);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        code = errno;
        ::unlink(tmp.c_str());
        return fail(error, "cannot replace", path, code);
    }
    // The rename itself lasts only once the folder is synced.
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void removeLeftoverTemporaries(const std::string& folder)
{
    namespace fs = std::filesystem;
    static const std::array<std::string_view, 3> earlierNames = {"Image_Save.png.tmp", "settings.txt.tmp",
                                                                 "settings.txt.damaged.tmp"};
    const struct timespec started = processStart;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const size_t mark = name.rfind(kTemporaryMark);
        const bool marked = (mark != std::string::npos && mark > 0 && name.size() == mark + kTemporaryMark.size() + 6) ||
                            (name.starts_with(kWriteTestPrefix) && name.size() == kWriteTestPrefix.size() + 6);
        const bool earlier = std::find(earlierNames.begin(), earlierNames.end(), name) != earlierNames.end();
        if (!marked && !earlier) continue;
        const std::string path = it->path().string();
        struct stat info {};
        // Not a link, not a folder: only what a save made. A name of this version's saves is
        // left alone when it is newer than this copy: its save may be under way still.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (marked && !before(info.st_mtim, started)) continue;
        if (::unlink(path.c_str()) == 0) log("removed %s, left by a save that was cut short", path.c_str());
    }
}

} // namespace eng
