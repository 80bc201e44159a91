#include "Classes/Level_Screen.h"

eng::RefPtr<eng::Scene> Level_Screen::createScene()
{
    auto scene = eng::Scene::create();
    return scene;
}
