#pragma once
// GameApplication is the game's application object: it picks the design resolution at launch,
// marks the first launch, starts the music and shows the loading screen, and it stops and
// resumes with the app.
#include "engine/runtime/Application.h"

class GameApplication : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};
