// The desktop program's log: every line of a long play kept in two bounded parts, and a reader
// that is slow or gone never holding up the game.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/LogChannel.h"
#include "host/OutputFiles.h"

namespace {

std::vector<std::string> linesOf(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string lineNumbered(int n) { return "line " + std::to_string(n) + " of a long play"; }

// Past its part limit the file becomes FILE.1 and FILE starts afresh: the two parts hold the
// latest lines whole and in order, and never much more than two parts.
TEST(DesktopLog, ALongPlaysLogKeepsItsLatestLinesInTwoBoundedParts)
{
    const std::string dir = ::testing::TempDir() + "desktop-log-parts/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "play.log";
    constexpr size_t kPart = 4096;
    {
        std::string error;
        const int fd = desktop::openRegularForWriting(path, error);
        ASSERT_GE(fd, 0) << error;
        desktop::LogChannel log(fd, path, path, kPart);
        for (int n = 0; n < 1000; ++n) ASSERT_TRUE(log.write(lineNumbered(n)));
    }
    std::vector<std::string> kept = linesOf(path + ".1");
    const std::vector<std::string> last = linesOf(path);
    kept.insert(kept.end(), last.begin(), last.end());
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), lineNumbered(999));
    const int first = 1000 - int(kept.size());
    EXPECT_GT(first, 0) << "the oldest part is gone";
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], lineNumbered(first + int(i)));
    for (const std::string& part : {path, path + ".1"})
        EXPECT_LE(std::filesystem::file_size(part), kPart + 64) << part;
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
}

// A reader that stops reading: the writes go on without waiting, the lines past what waits in
// memory are dropped, and once the reader takes up again it is told how many.
TEST(DesktopLog, ASlowReaderLosesLinesCountedAndNeverHoldsUpAWrite)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    desktop::LogChannel log(ends[1], "a pipe");
    const int lines = 100000; // some 3 MB: past what the pipe and the waiting lines take
    for (int n = 0; n < lines; ++n) ASSERT_TRUE(log.write(lineNumbered(n)));
    std::string read;
    char buffer[65536];
    const auto drain = [&] {
        for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) read.append(buffer, size_t(got));
    };
    // The reader takes up again: what waited reaches it, a pipe's worth at a time.
    for (size_t round = 0; round <= desktop::LogChannel::kWaitingLimit / 4096; ++round) {
        drain();
        log.finish();
    }
    ASSERT_TRUE(log.write("after the reader took up again"));
    drain();
    ::close(ends[0]);

    std::istringstream in(read);
    std::vector<std::string> got;
    for (std::string line; std::getline(in, line);) got.push_back(line);
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got.back(), "after the reader took up again");
    const std::string& note = got[got.size() - 2];
    size_t kept = 0;
    while (kept < got.size() && got[kept] == lineNumbered(int(kept))) ++kept;
    EXPECT_EQ(kept, got.size() - 2) << "the lines before the note are the first ones, whole, in order";
    EXPECT_EQ(note, "desktop: " + std::to_string(lines - int(kept)) + " lines of the log dropped: its reader was slow");
}

// A reader that has gone: one failed write says so, and the channel takes no more lines.
TEST(DesktopLog, AReaderThatHasGoneEndsTheChannelOnce)
{
    std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    ::close(ends[0]);
    desktop::LogChannel log(ends[1], "a pipe");
    EXPECT_FALSE(log.write("the first line"));
    EXPECT_TRUE(log.broken());
    EXPECT_EQ(log.why(), "Broken pipe");
    EXPECT_TRUE(log.write("the second line")) << "broken once, not at every line";
}

} // namespace
