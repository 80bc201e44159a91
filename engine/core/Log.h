#pragma once
// This header holds the debug log and the non-fatal assertion report.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// printf-style; one line per call (no newline needed).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Every line goes to the sink; the default writes to stderr. Warnings arrive prefixed
// "warning: ".
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink); // an empty sink restores the default
LogSink getLogSink();           // the sink in use (to restore it later)
LogSink defaultLogSink();

// Text from outside (a file, the command line) as a message shows it: at most `longest` bytes
// and "..." after them, control bytes as '?'.
std::string shortForMessage(std::string_view text, size_t longest = 40);

// Logs the message with the file, function and line, then returns.
void assertReport(const char* message, const char* file, const char* function, int line);

} // namespace eng
