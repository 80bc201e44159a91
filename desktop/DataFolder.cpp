#include "desktop/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/RegularFile.h"
#include "engine/services/FileSystem.h"

namespace desktop {
namespace fs = std::filesystem;
namespace {

// user-dirs.dirs is a few lines; anything far longer is not one.
constexpr size_t kLargestTextFile = 64 * 1024;

std::string withSlash(std::string dir)
{
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// The same home the data folder is found in (FileSystem::homeFolder), so that the progress
// and the album never end up in two different homes.
std::string home()
{
    const std::string h = eng::FileSystem::homeFolder();
    return h.empty() ? "/tmp" : h;
}

// The files the game keeps in its data folder, its lock, and what a save cut short leaves of
// them (the temporary names of this game's saves and of older ones).
bool isProgressFile(const std::string& name)
{
    if (name == eng::FolderLock::kFileName || name.rfind(eng::kWriteTestPrefix, 0) == 0) return true;
    for (const char* kept : {"settings.txt", "Image_Save.png", "settings.txt.damaged"}) {
        const std::string base = kept;
        if (name == base || name == base + ".tmp") return true;
        if (name.rfind(base + std::string(eng::kTemporaryMark), 0) == 0) return true;
    }
    return false;
}

// Moves the progress files an older game kept in `from` into `to`, where none is there yet.
void moveOlderProgress(const std::string& from, const std::string& to)
{
    std::error_code ec;
    for (const char* name : {"settings.txt", "settings.txt.damaged", "Image_Save.png"}) {
        const fs::path old = fs::path(from) / name, moved = fs::path(to) / name;
        if (!fs::is_regular_file(old, ec) || fs::exists(moved, ec)) continue;
        fs::rename(old, moved, ec);
        if (ec) {
            eng::logWarning("desktop: cannot move %s into %s: %s", old.c_str(), to.c_str(), ec.message().c_str());
        } else {
            eng::log("desktop: moved %s into %s", name, to.c_str());
        }
    }
}

// The value of XDG_PICTURES_DIR in user-dirs.dirs: "$HOME/Bilder" or "/abs/path", quoted.
std::string picturesFromUserDirs()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string base = config && config[0] == '/' ? config : home() + "/.config";
    // A file the game did not write: read as a regular file only, within a bound.
    std::string bytes, why;
    bool cut = false;
    if (!eng::readRegularFile(base + "/user-dirs.dirs", kLargestTextFile, bytes, cut, why)) return "";
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return "";
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) value = home() + value.substr(5);
        if (value.empty() || value[0] != '/') return "";
        // xdg-user-dir names the home folder itself for a pictures folder switched off.
        if (fs::path(value).lexically_normal() == fs::path(home()).lexically_normal()) return "";
        return value;
    }
    return "";
}

bool copyFile(const std::string& from, int to)
{
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    char buffer[64 * 1024];
    bool ok = true;
    size_t n = 0;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        for (size_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(to, buffer + done, n - done);
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            if (ok) done += size_t(w);
        }
    }
    ok = ok && !std::ferror(in);
    std::fclose(in);
    return ok && ::fsync(to) == 0;
}

} // namespace

std::string defaultProgressFolder()
{
    const std::string data = eng::FileSystem::defaultWritableDir(); // .../frandelwickery/, made
    const std::string progress = data + "progress/";
    std::error_code ec;
    fs::create_directories(progress, ec);
    if (!ec) moveOlderProgress(data, progress);
    return progress;
}

std::string defaultAlbumFolder()
{
    std::string pictures = picturesFromUserDirs();
    if (pictures.empty()) pictures = home() + "/Pictures";
    return withSlash(pictures) + "Frandelwickery/";
}

bool isAlbumPhoto(const std::string& fileName)
{
    // "frandelwickery-" YYYY-MM-DD-HHMMSS, maybe "-N", ".png"
    const std::string prefix = "frandelwickery-", pattern = "dddd-dd-dd-dddddd", suffix = ".png";
    if (fileName.size() < prefix.size() + pattern.size() + suffix.size() || fileName.rfind(prefix, 0) != 0 ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string middle = fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == 'd' ? !digit(middle[i]) : middle[i] != '-') return false;
    }
    const std::string number = middle.substr(pattern.size());
    if (number.empty()) return true;
    return number.size() > 1 && number[0] == '-' && std::all_of(number.begin() + 1, number.end(), digit);
}

std::string keepInAlbum(const std::string& picture, const std::string& album, std::string& why)
{
    std::error_code ec;
    fs::create_directories(album, ec);
    if (ec) {
        why = ec.message();
        return "";
    }
    std::string temporary = withSlash(album) + ".frandelwickery-photo-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return "";
    }
    const bool copied = copyFile(picture, fd);
    const int copyErrno = errno;
    ::close(fd);
    if (!copied) {
        ::unlink(temporary.c_str());
        why = std::string("cannot copy the photo: ") + std::strerror(copyErrno);
        return "";
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    // link() never replaces a file: a name already taken (a photo of the same second) fails
    // with EEXIST and the next number is tried.
    std::string kept;
    for (int n = 1; n < 1000 && kept.empty(); ++n) {
        std::string name = std::string("frandelwickery-").append(stamp);
        if (n > 1) name.append(1, '-').append(std::to_string(n));
        name.append(".png");
        const std::string path = withSlash(album) + name;
        if (::link(temporary.c_str(), path.c_str()) == 0) {
            kept = path;
        } else if (errno != EEXIST) {
            why = std::strerror(errno);
            break;
        }
    }
    ::unlink(temporary.c_str());
    if (kept.empty() && why.empty()) why = "every name of this second is taken";
    return kept;
}

int removeChildsThings(const std::string& progress, const std::string& album, std::string& why)
{
    int removed = 0;
    const auto removeFrom = [&](const std::string& dir, bool (*ours)(const std::string&)) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) return;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (!ours(name) || !it->is_regular_file(ec)) continue;
            std::error_code rm;
            if (fs::remove(it->path(), rm)) {
                ++removed;
            } else if (rm) {
                why = it->path().string() + ": " + rm.message();
            }
        }
        if (ec) why = dir + ": " + ec.message();
        std::error_code rmdir;
        if (fs::is_empty(dir, rmdir)) fs::remove(dir, rmdir);
    };
    removeFrom(progress, isProgressFile);
    if (!album.empty()) removeFrom(album, isAlbumPhoto);
    return removed;
}

} // namespace desktop
