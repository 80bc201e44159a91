#include "Classes/Loading_Screen.h"

eng::RefPtr<eng::Scene> Loading_Screen::createScene()
{
    auto scene = eng::Scene::create();
    return scene;
}
