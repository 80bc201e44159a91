// The desktop program: the game in a window, or headless with a script for tests and
// screenshots. See --help.
#include <malloc.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "desktop/GameRun.h"
#include "desktop/LogChannel.h"
#include "desktop/OutputFiles.h"
#include "desktop/Options.h"
#include "desktop/Script.h"
#include "desktop/ScriptedRun.h"
#include "engine/core/Log.h"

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
            if (!*channel || (*channel)->write(line)) continue;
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
};

int fail(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return 2;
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
    if (!desktop::parseOptions(argc, argv, options, error)) return fail("frandelwickery: " + error);
    if (options.help) {
        std::fputs(desktop::usage("frandelwickery").c_str(), stdout);
        return 0;
    }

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
