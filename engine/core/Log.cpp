/*
 * Formats printf-style messages into one string each and passes them to a single process-wide
 * sink, stderr until another is set. log() and logWarning() both go through format() and then
 * emit(); assertReport() builds on log(), so it reaches the same sink.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace eng {

namespace {
LogSink& sink()
{
    // Built on first use, so logging already works from constructors of static objects in other
    // files.
    static LogSink s = defaultLogSink();
    return s;
}

std::string format(const char* fmt, va_list args)
{
    char small[512];
    va_list copy;
    // The first vsnprintf uses up the copy, leaving args intact for a second pass when the text
    // has 512 characters or more.
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    return std::string(big.data(), static_cast<size_t>(n));
}

void emit(std::string line)
{
    while (!line.empty() && line.back() == '\n') line.pop_back();
    if (sink()) sink()(line);
}
} // namespace

void log(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string line = format(fmt, args);
    va_end(args);
    emit(std::move(line));
}

void logWarning(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string line = "warning: " + format(fmt, args);
    va_end(args);
    emit(std::move(line));
}

void setLogSink(LogSink s) { sink() = s ? std::move(s) : defaultLogSink(); }

LogSink getLogSink() { return sink(); }

LogSink defaultLogSink()
{
    return [](const std::string& line) {
        std::fputs(line.c_str(), stderr);
        std::fputc('\n', stderr);
    };
}

std::string shortForMessage(std::string_view text, size_t longest)
{
    std::string out;
    // As unsigned char, UTF-8 bytes from 0x80 up don't compare as negative and turn into '?'.
    for (unsigned char c : text.substr(0, longest)) out += c < ' ' || c == 0x7f ? '?' : static_cast<char>(c);
    if (text.size() > longest) out += "...";
    return out;
}

void assertReport(const char* message, const char* file, const char* function, int line)
{
    log("assertion failed: %s (%s, %s, line %d)", message ? message : "", file ? file : "?",
        function ? function : "?", line);
}

} // namespace eng
