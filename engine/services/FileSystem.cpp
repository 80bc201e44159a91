/*
 * Turns asset names into paths of regular files, reads text assets whole, and works out which
 * folders to read from and write to. The constructor stores both folders with a closing '/', so
 * lookups join names by plain concatenation. The static functions need no object, so their results
 * can be passed to the constructor. Filesystem calls here take an error_code, so a failing one
 * gives an empty result, a fallback or a logged warning instead of an exception.
 */
#include "engine/services/FileSystem.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/RegularFile.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
std::string withSlash(std::string dir)
{
    // Empty stays empty: a '/' added here would turn "no folder" into the root of the disk.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}


void makeFolder(const std::string& dir)
{
    if (dir.empty()) return;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A folder that is already there is no error. After a real failure the caller still keeps the
    // path.
    if (ec) logWarning("cannot create folder %s: %s", dir.c_str(), ec.message().c_str());
}
} // namespace

FileSystem::FileSystem(std::string assetDir, std::string writableDir, bool ownsWritableDir)
    : assetDir_(withSlash(std::move(assetDir))), writableDir_(withSlash(std::move(writableDir)))
{
    makeFolder(writableDir_);
    // What a kill left of a save here (the photo, the settings).
    if (!writableDir_.empty() && ownsWritableDir) removeLeftoverTemporaries(writableDir_);
}

std::string FileSystem::fullPathForAsset(const std::string& name) const
{
    if (name.empty()) return {};
    std::error_code ec;
    if (name.front() == '/') return fs::is_regular_file(name, ec) ? name : std::string();
    const std::string path = assetDir_ + name;
    return fs::is_regular_file(path, ec) ? path : std::string();
}

bool FileSystem::assetExists(const std::string& name) const { return !fullPathForAsset(name).empty(); }

std::string FileSystem::readAssetText(const std::string& name, bool* ok) const
{
    // Read as a regular file only, without waiting: a pipe in an asset's place hangs nothing.
    const std::string path = fullPathForAsset(name);
    std::string text, why;
    bool cut = false;
    // An empty path stops the chain before any reading. Text cut at the limit counts as a failure,
    // so partial text is never returned.
    const bool read = !path.empty() && readRegularFile(path, kLargestAssetText, text, cut, why) && !cut;
    if (ok) *ok = read;
    return read ? text : std::string();
}

std::string FileSystem::executableDir()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the current folder cannot be found either, the path is empty and so is the result.
    if (ec) return withSlash(fs::current_path(ec).string());
    return withSlash(exe.parent_path().string());
}

std::string FileSystem::programFilesDir(const std::string& installed)
{
    const fs::path exeDir = fs::path(executableDir()).parent_path(); // without the trailing '/'
    if (exeDir.filename() == "bin") {
        std::error_code ec;
        const fs::path underPrefix = exeDir.parent_path() / installed;
        // For an executable in /usr/bin and "share/x" this tests /usr/share/x and returns
        // "/usr/share/x/".
        if (fs::is_directory(underPrefix, ec)) return withSlash(underPrefix.lexically_normal().string());
    }
    return executableDir();
}

std::string FileSystem::homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && home[0]) return home;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // The call also returns 0 when the user has no entry, leaving `found` null. pw_dir points into
    // `buffer`, so it is copied into the returned string before the buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::string FileSystem::defaultWritableDir()
{
    std::string base;
    // A relative value is passed over in favour of the home folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const std::string home = FileSystem::homeFolder(); !home.empty()) {
        base = home + "/.local/share";
    } else {
        // No home at all: a folder of this user's own, not one every user of the machine shares.
        const std::string dir = "/tmp/frandelwickery-" + std::to_string(::getuid());
        ::mkdir(dir.c_str(), 0700);
        struct stat info {};
        // mkdir's result is ignored since an earlier run may have made the folder. lstat does not
        // follow a symbolic link, so one under this name fails S_ISDIR.
        if (::lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()) return dir + "/";
        // Made by someone else to catch the game's files: a new folder of this run's own.
        std::string fresh = dir + "-XXXXXX";
        // mkdtemp writes the real name over the X's in `fresh` itself.
        return ::mkdtemp(fresh.data()) ? fresh + "/" : std::string();
    }
    const std::string dir = withSlash(base) + "frandelwickery/";
    makeFolder(dir);
    return dir;
}

} // namespace eng
