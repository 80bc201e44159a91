// The desktop program: the game in a window, or headless with a script for tests and
// screenshots. See --help.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/GameRun.h"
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
        if (toStderr_) std::fprintf(stderr, "%s\n", line.c_str());
    }
    std::FILE* file_ = nullptr;
    bool toStderr_ = false;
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

    LogOutput log;
    if (!log.open(options)) return fail("frandelwickery: --log: cannot write " + options.logFile);
    return desktop::runGame(options, events, seconds);
}
