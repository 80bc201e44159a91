#pragma once
// A LogChannel is one place the game's debug lines go (the --log file, stderr), and it is written
// so that it never holds up a frame: the writes never wait, lines a slow reader has not taken yet
// wait in memory, and past a bound they are dropped and counted. A reader that has gone away (a
// closed pipe), or a disk that fails, ends the channel; the game plays on. A file is bounded too:
// past `partLimit` bytes it becomes FILE.1 (replacing an older one) and FILE starts afresh.
#include <cstddef>
#include <string>
#include <string_view>

namespace desktop {

class LogChannel {
public:
    static constexpr size_t kWaitingLimit = 1 << 20; // bytes kept for a slow reader
    static constexpr size_t kPartLimit = size_t(32) << 20;

    // `fd` is the channel's (closed with it) and should be non-blocking; `path` is the file's,
    // empty for a stream that cannot be rotated.
    LogChannel(int fd, std::string name, std::string path = {}, size_t partLimit = kPartLimit);
    ~LogChannel();
    LogChannel(const LogChannel&) = delete;
    LogChannel& operator=(const LogChannel&) = delete;

    // Writes the line and a newline, or keeps them for later. False when the channel has just
    // broken (once; `why()` says how), after which it takes no more lines.
    bool write(std::string_view line);
    // Hands over what waits, as far as the reader takes it now.
    void finish();
    bool broken() const { return fd_ < 0; }
    const std::string& why() const { return why_; }
    const std::string& name() const { return name_; }

    // stderr as a non-blocking channel of its own: a pipe is opened afresh, so that stderr's
    // own flags, shared with whoever started the program, stay as they are.
    static int nonBlockingStderr();

private:
    size_t take(std::string_view bytes); // what the reader took now
    bool put(std::string_view bytes);    // the rest waits; false when the channel broke
    bool rotate();
    bool fail(int code);

    int fd_;
    bool socket_ = false;
    std::string name_, path_;
    size_t partLimit_, written_ = 0;
    std::string waiting_; // from waitingFrom_ on: what the reader has not taken yet
    size_t waitingFrom_ = 0;
    size_t dropped_ = 0;
    std::string why_;
};

} // namespace desktop
