#pragma once
// runFrame runs one frame in real time, as a desktop window and a browser page both run it: it
// hands the game the events the platform collected since the last frame, then runs as many of
// the director's steps as the platform's clock has advanced (FrameClock), then draws once. The
// window's loop calls it whenever a step is due; the page's main loop once per animation frame
// of the browser, at whatever rate the display has.
namespace eng {

class Application;
class FrameClock;
class Platform;

// What the phone does to an app it hides and shows again: the app's own handler, and every
// playing sound effect paused or resumed by the audio system.
void enterBackground(Application& app);
void enterForeground(Application& app);

// Returns the steps run (0 when none was due, or while the game is in the background), or -1,
// without stepping, when the platform reports that the window is closing. Time spent in the
// background never counts: `clock` starts afresh when the game comes back.
int runFrame(Application& app, Platform& platform, FrameClock& clock);

} // namespace eng
