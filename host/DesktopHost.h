#pragma once
// DesktopHost is the desktop stand-in for the Android host activity: it answers every method the
// game's bridge can call, each by writing "host: <method>" to the log. Advertisements, sharing,
// rating and the other games show nothing here; the exit dialog asks whether to leave; the squeeze
// question is answered from the command line.
#include <functional>
#include <vector>

namespace eng { class HostTableJavaCall; }

namespace desktop {

struct HostBehaviour {
    // Answers to "getScaleLevel", one per call, the last repeated (empty: 1.0).
    std::vector<float> squeeze{1.0f};
    // Asked by "extiDialog": true to leave the game. Null: nothing is asked (headless).
    std::function<bool()> askToLeave;
    // Called when the player chose to leave.
    std::function<void()> leave;
};

// Fills `host` with every host method under the host activity's class path.
void installDesktopHost(eng::HostTableJavaCall& host, HostBehaviour behaviour);

} // namespace desktop
