#include "Classes/Main_screen.h"

eng::RefPtr<eng::Scene> Main_screen::createScene()
{
    auto scene = eng::Scene::create();
    return scene;
}
