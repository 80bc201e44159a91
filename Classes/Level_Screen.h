#pragma once
// Placeholder until the screen is written: only its scene factory.
#include "engine/scene/Layer.h"

class Level_Screen : public eng::Layer {
public:
    static eng::RefPtr<eng::Scene> createScene();
};
