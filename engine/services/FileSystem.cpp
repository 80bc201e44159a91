#include "engine/services/FileSystem.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
std::string withSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

void makeFolder(const std::string& dir)
{
    if (dir.empty()) return;
    std::error_code ec;
    fs::create_directories(dir, ec);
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
    const std::string path = fullPathForAsset(name);
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) {
        if (ok) *ok = false;
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (ok) *ok = !in.bad();
    return text.str();
}

std::string FileSystem::executableDir()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return withSlash(fs::current_path(ec).string());
    return withSlash(exe.parent_path().string());
}

std::string FileSystem::programFilesDir(const std::string& installed)
{
    const fs::path exeDir = fs::path(executableDir()).parent_path(); // without the trailing '/'
    if (exeDir.filename() == "bin") {
        std::error_code ec;
        const fs::path underPrefix = exeDir.parent_path() / installed;
        if (fs::is_directory(underPrefix, ec)) return withSlash(underPrefix.lexically_normal().string());
    }
    return executableDir();
}

std::string FileSystem::defaultWritableDir()
{
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0]) {
        base = std::string(home) + "/.local/share";
    } else {
        base = "/tmp";
    }
    const std::string dir = withSlash(base) + "frandelwickery/";
    makeFolder(dir);
    return dir;
}

} // namespace eng
