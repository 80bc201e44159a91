// The settings store: what it keeps across runs, how it reads a damaged file, and that a
// crash while it writes leaves either the old or the new contents.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Log.h"
#include "engine/services/Settings.h"
#include "tests/engine/SettingsCrashContents.h"

namespace {

using eng::Settings;

// A fresh folder, and every log line while the test runs.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/settings-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
        previous = eng::getLogSink();
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override
    {
        eng::setLogSink(previous);
        std::filesystem::remove_all(dir);
    }
    std::string path() const { return dir + "settings.txt"; }
    void write(const std::string& text) const { std::ofstream(path(), std::ios::binary) << text; }
    int warnings() const
    {
        int n = 0;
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
        Settings s(path());
        EXPECT_TRUE(s.values().empty());
        s.setIntegerForKey("Level_no", 3);
        s.setIntegerForKey("chack_lock_level", 1);
        s.setIntegerForKey("two words", -7);
        s.setIntegerForKey("100%", INT_MAX);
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
    EXPECT_EQ(again.values().size(), 5u);
    EXPECT_EQ(warnings(), 0);
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));

    std::ifstream in(path());
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "frandelwickery-settings 1");
}

TEST_F(SettingsStore, AMissingFileIsAnEmptyStoreWithoutComplaint)
{
    Settings s(path());
    EXPECT_TRUE(s.values().empty());
    EXPECT_TRUE(log.empty());
}

struct Damage {
    const char* name;
    std::string text;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedFile : public SettingsStore, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, ReadsAsEmptyWithOneWarning)
{
    write(GetParam().text);
    Settings s(path());
    EXPECT_TRUE(s.values().empty());
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(log.size(), 1u);
    // The game goes on: the store works and its next flush repairs the file.
    s.setIntegerForKey("Level_no", 2);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(Settings(path()).getIntegerForKey("Level_no"), 2);
}

const std::string kHead = "frandelwickery-settings 1\n";

INSTANTIATE_TEST_SUITE_P(
    SettingsStore, DamagedFile,
    ::testing::Values(Damage{"empty", ""}, Damage{"garbage", "hello there\n"},
                      Damage{"no_header", "Level_no 2\nend\n"},
                      Damage{"newer_format", "frandelwickery-settings 2\nLevel_no 2\nend\n"},
                      Damage{"cut_before_the_end", kHead + "Level_no 2\n"},
                      Damage{"cut_inside_a_line", kHead + "Level_no 2\nchack_lo"},
                      Damage{"not_a_number", kHead + "Level_no two\nend\n"},
                      Damage{"number_too_big", kHead + "Level_no 99999999999\nend\n"},
                      Damage{"text_after_the_end", kHead + "Level_no 2\nend\nmore 1\n"},
                      Damage{"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStore, AFlushThatCannotWriteSaysSoAndKeepsTheValues)
{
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
        Settings first(path());
        crashtest::fill(first, crashtest::Contents::A);
        ASSERT_TRUE(first.flush());
    }
    const auto a = crashtest::expected(crashtest::Contents::A);
    const auto b = crashtest::expected(crashtest::Contents::B);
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
        const ssize_t got = ::read(pipeFds[0], &ready, 1); // busy writing from now on
        ::close(pipeFds[0]);
        if (got == 1) std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_EQ(got, 1) << "the child never wrote (round " << round << ")";
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        log.clear();
        Settings left(path());
        ASSERT_EQ(warnings(), 0) << "round " << round << ": " << (log.empty() ? "" : log.front());
        ASSERT_TRUE(left.values() == a || left.values() == b) << "round " << round;
    }
}

} // namespace
