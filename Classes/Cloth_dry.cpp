#include "Classes/Cloth_dry.h"

eng::RefPtr<eng::Scene> Cloth_dry::createScene()
{
    auto scene = eng::Scene::create();
    return scene;
}
