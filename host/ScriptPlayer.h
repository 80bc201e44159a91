#pragma once
// The script player plays one event of a script into the running game: touches and the back key as
// the director's input, background and foreground as the phone would hide and show the app.
#include "host/Script.h"

namespace eng { class Application; }

namespace desktop {

// Taps must have been split into their down and up (planFrames does).
void playScriptEvent(const ScriptEvent& event, eng::Application& app);

} // namespace desktop
