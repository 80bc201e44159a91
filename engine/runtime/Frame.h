#pragma once
// One frame of a run in real time, as a desktop window and a browser page both run it: the
// events the platform collected since the last frame handed to the game, then the director's
// step. The window's loop calls it at the frame interval; the page's main loop once per
// animation frame of the browser.
namespace eng {

class Application;
class Platform;

// What the phone does to an app it hides and shows again: the app's own handler, and every
// playing sound effect paused or resumed by the audio system.
void enterBackground(Application& app);
void enterForeground(Application& app);

// Returns false, without stepping, when the platform reports that the window is closing.
bool runFrame(Application& app, Platform& platform);

} // namespace eng
