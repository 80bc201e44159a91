#include "host/AppEntry.h"

#include "Classes/GameApplication.h"

eng::Application* createGameApplication()
{
    // Never deleted: the application's base registers it as the process-wide instance.
    return new GameApplication();
}
