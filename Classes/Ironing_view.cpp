#include "Classes/Ironing_view.h"

eng::RefPtr<eng::Scene> Ironing_view::createScene()
{
    auto scene = eng::Scene::create();
    return scene;
}
