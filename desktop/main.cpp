// The desktop program: the game in a window, or headless with a script for tests and
// screenshots. See --help.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/ConfigFile.h"
#include "desktop/DataFolder.h"
#include "desktop/GameRun.h"
#include "desktop/LogLines.h"
#include "desktop/Translation.h"
#include "desktop/Version.h"
#include "host/Options.h"
#include "host/Script.h"
#include "host/ScriptedRun.h"
#include "engine/core/Log.h"

namespace {

// Where the game's debug lines go: a file, stderr, both or nowhere.
class LogOutput {
public:
    bool open(const desktop::Options& o)
    {
        if (!o.logFile.empty()) {
            file_ = std::fopen(o.logFile.c_str(), "w");
            if (!file_) return false;
        }
        toStderr_ = o.headless ? o.logFile.empty() : o.verbose;
        terminal_ = !o.headless; // --verbose: readable, the lines of every frame left out
        eng::setLogSink([this](const std::string& line) { write(line); });
        return true;
    }
    ~LogOutput()
    {
        eng::setLogSink(eng::defaultLogSink());
        if (file_) std::fclose(file_);
    }

private:
    void write(const std::string& line)
    {
        if (file_) {
            std::fprintf(file_, "%s\n", line.c_str());
            std::fflush(file_);
        }
        if (toStderr_ && !(terminal_ && desktop::isEveryFrameLine(line))) std::fprintf(stderr, "%s\n", line.c_str());
    }
    std::FILE* file_ = nullptr;
    bool toStderr_ = false;
    bool terminal_ = false;
};

int fail(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return 2;
}

// --reset: the child's progress and album removed, after a yes on a terminal.
int reset(const desktop::Options& o)
{
    const std::string progress = o.dataDir.empty() ? desktop::defaultProgressFolder() : o.dataDir;
    const std::string album = o.albumDir.empty() ? desktop::defaultAlbumFolder() : o.albumDir;
    if (isatty(STDIN_FILENO)) {
        std::printf("This removes the child's progress in %s\nand the photos of the album in %s.\n"
                    "Remove them? [y/N] ", progress.c_str(), album.c_str());
        std::fflush(stdout);
        char answer[16] = "";
        if (!std::fgets(answer, sizeof answer, stdin) || (answer[0] != 'y' && answer[0] != 'Y')) {
            std::printf("Nothing was removed.\n");
            return 0;
        }
    }
    std::string why;
    const int removed = desktop::removeChildsThings(progress, album, why);
    std::printf("frandelwickery: removed %d files of the child's progress and album; the next start is as the first\n",
                removed);
    if (why.empty()) return 0;
    std::fprintf(stderr, "frandelwickery: could not remove %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Pictures are decoded and freed in blocks of up to a few megabytes, one screen's worth at a
    // time. glibc raises its mmap threshold to the largest block freed so far, after which such
    // blocks come from the heap and their memory stays with the process when a screen is left;
    // a fixed threshold keeps every big block mapped on its own and given back when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    desktop::startTranslations();
    desktop::Options options;
    std::string error;
    // A parent's settings first, the computer's before the user's; the command line wins.
    std::vector<std::string> warnings;
    for (const std::string& file : desktop::configFiles()) desktop::readConfigFile(file, options, warnings);
    for (const std::string& warning : warnings) std::fprintf(stderr, "frandelwickery: %s\n", warning.c_str());
    if (!desktop::parseOptions(argc, argv, options, error)) return fail("frandelwickery: " + error);
    if (options.help) {
        std::fputs(desktop::usage("frandelwickery").c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("frandelwickery %s\n", desktop::version());
        return 0;
    }
    if (options.reset) return reset(options);

    std::vector<desktop::ScriptEvent> events;
    if (!options.scriptFile.empty() && !desktop::readScript(options.scriptFile, events, error)) return fail(error);

    double seconds = 0;
    if (!desktop::runLength(options, events, seconds, error)) return fail("frandelwickery: " + error);

    LogOutput log;
    if (!log.open(options)) return fail("frandelwickery: --log: cannot write " + options.logFile);
    return desktop::runGame(options, events, seconds);
}
