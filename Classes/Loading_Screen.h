#pragma once
// Placeholder until the screen is written: only its scene factory.
#include "engine/scene/Layer.h"

class Loading_Screen : public eng::Layer {
public:
    static eng::RefPtr<eng::Scene> createScene();
};
