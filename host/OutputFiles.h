#pragma once
// These functions open the files the command line names for the program to write
// (--screenshot, --log, --frame-times): only regular files, never a link, a pipe or a device in
// their place.
#include <string>

namespace desktop {

// What the log and the frame times may be sent to when nobody wants them.
constexpr const char* kNowhere = "/dev/null";

// False with `error` set ("--log: /tmp/x is a pipe, not a regular file") when `path` names
// something other than a regular file or nothing. A regular file there is replaced.
// `nowhere`: kNowhere is taken too, for lines nobody keeps.
bool writableTarget(const std::string& option, const std::string& path, std::string& error, bool nowhere = false);

// Opens `path` to write from its start, creating it: never through a link, never waiting on a
// pipe, never anything but a regular file. -1 with `error` set when it cannot.
int openRegularForWriting(const std::string& path, std::string& error);

} // namespace desktop
