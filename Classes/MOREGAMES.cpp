#include "Classes/MOREGAMES.h"

eng::RefPtr<eng::Scene> MOREGAMES::createScene()
{
    auto scene = eng::Scene::create();
    return scene;
}
