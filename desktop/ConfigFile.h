#pragma once
// The config files hold the settings a parent or a school writes down once:
// /etc/frandelwickery.conf for the computer, $XDG_CONFIG_HOME/frandelwickery/frandelwickery.conf
// for one user.
#include <string>
#include <vector>

#include "host/Options.h"

namespace desktop {

// The files read, in this order: the user's settings come after the computer's and win.
std::vector<std::string> configFiles();

// Applies one file to `options`: one setting a line, an option's name without its dashes,
// alone for a switch ("kiosk") or with "=" and its value ("data-dir = /srv/kids"); '#' starts a
// comment. A line that cannot be used gives one warning naming the file and line, and the rest
// applies. A missing file is no warning.
void readConfigFile(const std::string& path, Options& options, std::vector<std::string>& warnings);

} // namespace desktop
