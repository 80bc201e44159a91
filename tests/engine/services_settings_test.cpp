// The settings store: what it keeps across runs, how it reads a damaged file, and that a
// crash while it writes leaves either the old or the new contents.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Settings.h"
#include "tests/engine/SettingsCrashContents.h"

namespace {

using eng::Settings;

// A fresh folder, and every log line while the test runs.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp needs the six X's at the very end and overwrites them in place, so afterwards
        // pattern holds the real folder name.
        std::string pattern = std::filesystem::temp_directory_path().string() + "/settings-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
        previous = eng::getLogSink();
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // fixture goes away.
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override
    {
        eng::setLogSink(previous);
        std::filesystem::remove_all(dir);
    }
    std::string path() const { return dir + "settings.txt"; }
    void write(const std::string& text) const { std::ofstream(path(), std::ios::binary) << text; }
    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int warnings() const
    {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the line, so a line
        // with the words further in is not counted.
        for (const auto& l : log) n += l.rfind("warning: ", 0) == 0;
        return n;
    }

    std::string dir;
    std::vector<std::string> log;
    eng::LogSink previous;
};

TEST_F(SettingsStore, WhatIsFlushedIsReadBackByTheNextRun)
{
    {
        // The block destroys this store before the next one opens, so what is read back can come
        // only from the disk.
        Settings s(path());
        EXPECT_TRUE(s.values().empty());
        s.setIntegerForKey("Level_no", 3);
        s.setIntegerForKey("chack_lock_level", 1);
        // A space separates key and value in the file and a percent sign starts an escape, so
        // these two keys survive only if they are escaped on writing.
        s.setIntegerForKey("two words", -7);
        s.setIntegerForKey("100%", INT_MAX);
        // The lowest int has no positive counterpart: a reader that parsed 2147483648 into an int
        // and then negated it would overflow.
        s.setIntegerForKey("lowest", INT_MIN);
        s.setIntegerForKey("Level_no", 2); // the later value counts
        ASSERT_TRUE(s.flush());
    }
    Settings again(path());
    EXPECT_EQ(again.getIntegerForKey("Level_no"), 2);
    EXPECT_EQ(again.getIntegerForKey("chack_lock_level"), 1);
    EXPECT_EQ(again.getIntegerForKey("two words"), -7);
    EXPECT_EQ(again.getIntegerForKey("100%"), INT_MAX);
    EXPECT_EQ(again.getIntegerForKey("lowest"), INT_MIN);
    EXPECT_EQ(again.getIntegerForKey("never_written"), 0);
    // Six calls but five keys, since Level_no was set twice.
    EXPECT_EQ(again.values().size(), 5u);
    EXPECT_EQ(warnings(), 0);
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));

    std::ifstream in(path());
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "frandelwickery-settings 1");
}

// Missing is not the same as empty: a file of zero bytes counts as damage and warns, as the first
// damaged case below shows.
TEST_F(SettingsStore, AMissingFileIsAnEmptyStoreWithoutComplaint)
{
    Settings s(path());
    EXPECT_TRUE(s.values().empty());
    EXPECT_TRUE(log.empty());
}

struct Damage {
    const char* name;
    std::string text;
    std::map<std::string, int> kept; // every line that parses
};

// Lets a failure name the case instead of dumping its bytes; it must stand in the same namespace
// as Damage to be found.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedFile : public SettingsStore, public ::testing::WithParamInterface<Damage> {};

// The order matters: opening only reads and warns, and the flush is what copies the damaged bytes
// aside before the repaired file takes their place.
TEST_P(DamagedFile, KeepsEveryLineThatParsesWarnsOnceAndSetsTheFileAside)
{
    write(GetParam().text);
    Settings s(path());
    EXPECT_EQ(s.values(), GetParam().kept);
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path() + ".damaged")) << "nothing is written before a flush";
    // The game goes on: the store works; its next flush keeps the damaged file aside, once,
    // and repairs the file.
    s.setIntegerForKey("Level_no", 2);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(read(path() + ".damaged"), GetParam().text);
    auto expected = GetParam().kept;
    expected["Level_no"] = 2;
    log.clear();
    EXPECT_EQ(Settings(path()).values(), expected);
    EXPECT_EQ(warnings(), 0) << "the flushed file is whole";
    write("a later damage\n");
    // No key is set this time: a flush still has to repair the file and replace the older copy.
    Settings later(path());
    ASSERT_TRUE(later.flush());
    EXPECT_EQ(read(path() + ".damaged"), "a later damage\n") << "one copy, the latest";
    EXPECT_FALSE(std::filesystem::exists(path() + ".damaged.tmp"));
}

const std::string kHead = "frandelwickery-settings 1\n";

// Damage is judged line by line, so a bad line costs only itself. 99999999999 is above INT_MAX and
// is dropped, while the line after it is kept. In bad_escape, %zz is not hex and %4 is cut short,
// but %41 is 'A', which gives the key cA. A file without its closing "end" is damaged even if all
// its lines parse, which is how a cut is noticed. The binary case passes its length, 16, because a
// plain string would stop at the first zero.
INSTANTIATE_TEST_SUITE_P(
    SettingsStore, DamagedFile,
    ::testing::Values(Damage{"empty", "", {}}, Damage{"garbage", "hello there\n", {}},
                      Damage{"no_header", "Level_no 2\nend\n", {{"Level_no", 2}}},
                      Damage{"newer_format", "frandelwickery-settings 2\nLevel_no 2\nend\n", {{"Level_no", 2}}},
                      Damage{"cut_before_the_end", kHead + "Level_no 2\n", {{"Level_no", 2}}},
                      Damage{"cut_inside_a_line", kHead + "Level_no 2\nchack_lo", {{"Level_no", 2}}},
                      Damage{"not_a_number", kHead + "Level_no two\nend\n", {}},
                      Damage{"number_too_big", kHead + "Level_no 99999999999\nchack_lock_level 2\nend\n",
                             {{"chack_lock_level", 2}}},
                      Damage{"text_after_the_end", kHead + "Level_no 2\nend\nmore 1\n", {{"Level_no", 2}, {"more", 1}}},
                      Damage{"unknown_line", kHead + "chack_lock_level 2\nvolume is loud\ntemp 1\nend\n",
                             {{"chack_lock_level", 2}, {"temp", 1}}},
                      Damage{"bad_escape", kHead + "a%zz 1\nb%4 2\nc%41 3\nend\n", {{"cA", 3}}},
                      Damage{"crlf_without_end", "frandelwickery-settings 1\r\nchack_lock_level 2\r\n",
                             {{"chack_lock_level", 2}}},
                      Damage{"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStore, CrLfEndingsAreNoDamage)
{
    // The carriage return must be dropped before parsing, or "2\r" would be no number and "end\r"
    // no closing line.
    write("frandelwickery-settings 1\r\nchack_lock_level 2\r\ntemp 1\r\nend\r\n");
    Settings s(path());
    // The outer parentheses keep the commas of the template and the list from splitting the
    // macro's arguments.
    EXPECT_EQ(s.values(), (std::map<std::string, int>{{"chack_lock_level", 2}, {"temp", 1}}));
    EXPECT_EQ(warnings(), 0);
}

// What is no settings file is never waited for nor read whole: a FIFO (nobody writes to it),
// a device without end, a file far too large.
TEST_F(SettingsStore, OnlyARegularFileOfBoundedSizeIsRead)
{
    // A plain open for reading would block until a writer came, so a regression here shows as a
    // hang, not as a failed check.
    ASSERT_EQ(::mkfifo(path().c_str(), 0644), 0);
    {
        Settings s(path());
        EXPECT_TRUE(s.values().empty());
        EXPECT_EQ(warnings(), 1);
        s.setIntegerForKey("temp", 1);
        ASSERT_TRUE(s.flush()) << "the FIFO is replaced by the file";
        EXPECT_EQ(Settings(path()).getIntegerForKey("temp"), 1);
    }

    std::filesystem::remove(path());
    std::filesystem::create_symlink("/dev/zero", path());
    // warnings() counts every line so far, so each part of the test starts with an empty log.
    log.clear();
    EXPECT_TRUE(Settings(path()).values().empty());
    EXPECT_EQ(warnings(), 1);

    // 50 MB: the keys at its start are kept, the rest is not read.
    std::filesystem::remove(path());
    {
        std::ofstream big(path(), std::ios::binary);
        big << kHead << "chack_lock_level 2\n";
        // 50 times 1 MiB without a line break: past the two good lines, the file is one endless
        // line.
        const std::string junk(1 << 20, 'x');
        for (int i = 0; i < 50; ++i) big << junk;
    }
    log.clear();
    Settings big(path());
    EXPECT_EQ(big.values(), (std::map<std::string, int>{{"chack_lock_level", 2}}));
    EXPECT_EQ(warnings(), 1);
    ASSERT_TRUE(big.flush());
    // The copy set aside is bounded too, so a huge file is not duplicated on disk.
    EXPECT_LE(std::filesystem::file_size(path() + ".damaged"), Settings::kLargestFile);
    EXPECT_EQ(Settings(path()).getIntegerForKey("chack_lock_level"), 2);
}

TEST_F(SettingsStore, AFlushThatCannotWriteSaysSoAndKeepsTheValues)
{
    // Opening does not complain about the absent folder; the single warning comes from the flush,
    // which does not create it.
    Settings s(dir + "no/such/folder/settings.txt");
    s.setIntegerForKey("Level_no", 2);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(s.getIntegerForKey("Level_no"), 2);
}

// The child flushes in a loop, alternating two contents, and is killed at a random moment.
TEST_F(SettingsStore, AKillDuringAFlushLeavesTheOldOrTheNewContents)
{
    {
        // A complete file is in place before the first kill, so each round has old contents to
        // fall back on.
        Settings first(path());
        crashtest::fill(first, crashtest::Contents::A);
        ASSERT_TRUE(first.flush());
    }
    const auto a = crashtest::expected(crashtest::Contents::A);
    const auto b = crashtest::expected(crashtest::Contents::B);
    // A fixed seed repeats the same delays, up to 20 ms, though where they hit a write still
    // depends on scheduling.
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> micros(0, 20000);

    for (int round = 0; round < 50; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            const std::string p = path();
            ::execl(FW_SETTINGS_CRASH_CHILD, FW_SETTINGS_CRASH_CHILD, p.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        char ready = 0;
        // The parent has closed its own write end, so if the child dies early this read returns 0
        // instead of waiting for ever.
        const ssize_t got = ::read(pipeFds[0], &ready, 1); // busy writing from now on
        ::close(pipeFds[0]);
        if (got == 1) std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
        ::kill(child, SIGKILL);
        // Waiting for the killed child ensures that nothing writes any more when the file is read,
        // and leaves no zombie.
        int status = 0;
        ::waitpid(child, &status, 0);
        // Checked only after the kill and the wait, so a failing round leaves no child running.
        ASSERT_EQ(got, 1) << "the child never wrote (round " << round << ")";
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        log.clear();
        Settings left(path());
        // A half-written file would be read as damaged and warn; the next check also rules out a
        // mix of both contents.
        ASSERT_EQ(warnings(), 0) << "round " << round << ": " << (log.empty() ? "" : log.front());
        ASSERT_TRUE(left.values() == a || left.values() == b) << "round " << round;
    }
}

} // namespace
