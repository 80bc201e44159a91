#include "Classes/Rate_Us_Popup_screen.h"

eng::RefPtr<eng::Scene> Rate_Us_Popup_screen::createScene()
{
    auto scene = eng::Scene::create();
    return scene;
}
