/*
 * Saves a file by writing a temporary beside it, syncing that, renaming it over the target and
 * syncing the folder, in that order. Failures up to the rename are reported through the error
 * string and leave no temporary. The cleanup functions find temporaries by the same suffix, so
 * they must not run while a save to the same path is under way.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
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

} // namespace

bool replaceFileAtomically(const std::string& path, std::string_view bytes, std::string& error)
{
    const std::string tmp = path + std::string(kTemporarySuffix);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "cannot write", tmp, errno);
    // A full disk shows in any of these: a short or failed write, or only at the sync or the
    // close, when the file system hands the data to the disk.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Taken before close() and unlink() can overwrite errno; a failed close counts only if nothing
    // failed earlier, so the first cause is reported.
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

void removeLeftoverTemporary(const std::string& path)
{
    const std::string tmp = path + std::string(kTemporarySuffix);
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(tmp, ignored)) return;
    if (std::filesystem::remove(tmp, ignored)) log("removed %s, left by a save that was cut short", tmp.c_str());
}

void removeLeftoverTemporaries(const std::string& folder, std::string_view kind)
{
    namespace fs = std::filesystem;
    const std::string ending = std::string(kind) + std::string(kTemporarySuffix);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A file named just ".png.tmp" is passed over, having no name before the ending;
        // "a.png.tmp" is cut to "a.png", to which removeLeftoverTemporary() adds the suffix again.
        if (name.size() <= ending.size() || !name.ends_with(ending)) continue;
        removeLeftoverTemporary((it->path().parent_path() / name.substr(0, name.size() - kTemporarySuffix.size())).string());
    }
}

} // namespace eng
