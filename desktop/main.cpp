// The desktop program: the game in a window, or headless with a script for tests and
// screenshots. See --help.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "desktop/ConfigFile.h"
#include "desktop/DataFolder.h"
#include "desktop/GameRun.h"
#include "desktop/LogChannel.h"
#include "desktop/LogLines.h"
#include "desktop/Translation.h"
#include "desktop/Version.h"
#include "host/Options.h"
#include "host/OutputFiles.h"
#include "host/Script.h"
#include "host/ScriptedRun.h"
#include "engine/core/Log.h"
#include "engine/platform/FolderLock.h"

namespace {

// Where the game's debug lines go: a file, stderr, both or nowhere. Neither can hold up a
// frame, and one that breaks (a reader gone, a disk that fails) is dropped with one warning
// on the other, or on stderr where it still takes one.
class LogOutput {
public:
    bool open(const desktop::Options& o, std::string& error)
    {
        if (o.logFile == desktop::kNowhere) {
            eng::setLogSink([](const std::string&) {});
            return true;
        }
        if (!o.logFile.empty()) {
            const int fd = desktop::openRegularForWriting(o.logFile, error);
            if (fd < 0) return false;
            file_ = std::make_unique<desktop::LogChannel>(fd, o.logFile, o.logFile);
        }
        if (o.headless ? o.logFile.empty() : o.verbose)
            stderr_ = std::make_unique<desktop::LogChannel>(desktop::LogChannel::nonBlockingStderr(), "stderr");
        terminal_ = !o.headless; // --verbose: readable, the lines of every frame left out
        eng::setLogSink([this](const std::string& line) { write(line); });
        return true;
    }
    ~LogOutput()
    {
        eng::setLogSink(eng::defaultLogSink());
    }

private:
    void write(const std::string& line)
    {
        for (auto* channel : {&file_, &stderr_}) {
            if (!*channel) continue;
            if (channel == &stderr_ && terminal_ && desktop::isEveryFrameLine(line)) continue;
            if ((*channel)->write(line)) continue;
            const std::string warning = "warning: the log to " + (*channel)->name() + " cannot be written (" +
                                        (*channel)->why() + "): its lines are dropped";
            channel->reset();
            desktop::LogChannel* other = channel == &file_ ? stderr_.get() : file_.get();
            if (other) {
                other->write(warning);
            } else if (channel == &file_) {
                desktop::LogChannel(desktop::LogChannel::nonBlockingStderr(), "stderr").write(warning);
            }
        }
    }
    std::unique_ptr<desktop::LogChannel> file_, stderr_;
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
    // A copy that plays on the folder would write its progress back at once: it is closed first.
    std::string dir = progress;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    // The lock is held until the removal is done, so that no copy starts on a folder being
    // emptied.
    const eng::FolderLock lock(dir);
    if (lock.state() == eng::FolderLock::State::InUse) {
        std::fprintf(stderr, "frandelwickery: the game is playing on %s; close it first, then reset\n", progress.c_str());
        return 1;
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

    // What the program writes to must be a regular file, checked before anything is played.
    for (const desktop::Screenshot& shot : options.screenshots) {
        if (!desktop::writableTarget("--screenshot", shot.file, error)) return fail("frandelwickery: " + error);
    }
    if (!options.frameTimesFile.empty() &&
        !desktop::writableTarget("--frame-times", options.frameTimesFile, error, true))
        return fail("frandelwickery: " + error);

    // A log or stderr whose reader has gone is a write that fails, not the end of the game.
    std::signal(SIGPIPE, SIG_IGN);
    LogOutput log;
    if (!log.open(options, error)) return fail("frandelwickery: --log: " + error);
    return desktop::runGame(options, events, seconds);
}
