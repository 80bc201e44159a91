#include "Classes/ClothWash_view.h"

eng::RefPtr<eng::Scene> ClothWash_view::createScene()
{
    auto scene = eng::Scene::create();
    return scene;
}
