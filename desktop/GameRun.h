#pragma once
// runGame runs the game once on the desktop: it sets up the platform, the services, the host,
// the launch and the frame loop, windowed in real time or headless in simulated time.
#include <vector>

#include "host/Options.h"
#include "host/Script.h"

namespace desktop {

// Runs until the window is closed (windowed) or for `seconds` of simulated time (headless),
// playing `events` at their frames. Returns the program's exit code.
int runGame(const Options& options, const std::vector<ScriptEvent>& events, double seconds);

} // namespace desktop
