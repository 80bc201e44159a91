#pragma once
// Placeholder until the screen is written: only its scene factory.
#include "engine/scene/Layer.h"

class Main_screen : public eng::Layer {
public:
    static eng::RefPtr<eng::Scene> createScene();
};
