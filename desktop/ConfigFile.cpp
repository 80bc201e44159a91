#include "desktop/ConfigFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/RegularFile.h"
#include "engine/services/FileSystem.h"

namespace desktop {
namespace {

// A parent's settings file is a few lines; anything far longer is not one.
constexpr size_t kLargestTextFile = 64 * 1024;

// What a parent may set in a file; the rest (headless runs, measuring) belongs to the command
// line.
const std::set<std::string>& settable()
{
    static const std::set<std::string> names = {"fullscreen", "windowed",   "window",      "nosound",
                                                "kiosk",      "data-dir",   "no-album",    "album-dir",
                                                "software",   "verbose",    "easy-hands",  "scan",
                                                "scan-seconds"};
    return names;
}

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

std::vector<std::string> configFiles()
{
    std::string user;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        user = config;
    } else if (const std::string home = eng::FileSystem::homeFolder(); !home.empty()) {
        user = home + "/.config";
    }
    std::vector<std::string> files = {"/etc/frandelwickery.conf"};
    if (!user.empty()) files.push_back(user + "/frandelwickery/frandelwickery.conf");
    return files;
}

void readConfigFile(const std::string& path, Options& options, std::vector<std::string>& warnings)
{
    // A file the game did not write: read as a regular file only (a pipe there never holds up
    // the start), within a bound.
    std::string bytes, why;
    bool cut = false;
    if (!eng::readRegularFile(path, kLargestTextFile, bytes, cut, why)) {
        // A file that is not there is the usual case; anything else standing there is said.
        if (why != std::strerror(ENOENT)) warnings.push_back(path + ": " + why + " (the file is left out)");
        return;
    }
    std::istringstream in(bytes);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        const std::string name = trimmed(line.substr(0, eq));
        const auto warn = [&](const std::string& what) {
            warnings.push_back(path + ":" + std::to_string(number) + ": " + what + " (the line is left out)");
        };
        if (!settable().count(name)) {
            warn("'" + eng::shortForMessage(name) + "' is not a setting of this file");
            continue;
        }
        // Read exactly as the command line reads it, on a copy, so that a bad value changes
        // nothing.
        const std::string option = "--" + name + (eq == std::string::npos ? "" : "=" + trimmed(line.substr(eq + 1)));
        const char* argv[] = {"frandelwickery", option.c_str()};
        Options trial = options;
        std::string error;
        if (!parseOptions(2, argv, trial, error)) {
            warn(error);
            continue;
        }
        options = trial;
    }
}

} // namespace desktop
