#pragma once
// The application entry creates the one application object of the process. The Android entry hook
// and the desktop program both start the game through it; the object lives until the process ends.
namespace eng { class Application; }

eng::Application* createGameApplication();
