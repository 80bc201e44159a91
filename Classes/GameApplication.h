#pragma once
// The game's application object: picks the design resolution at launch, marks the first
// launch, starts the music and shows the loading screen; stops and resumes with the app.
#include "engine/runtime/Application.h"

class GameApplication : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};
