#pragma once
// Loading_Screen is the first screen after launch: it shows a sky with three birds flying across
// it and a growing, animated "loading" picture, and after ten seconds it fades into the title
// screen. It takes no
// input, and it is where the host is first asked how far to squeeze the screens.
#include <array>

#include "Classes/FittedLayer.h"
#include "Classes/LayerFactory.h"

namespace eng { class Sprite; }

class Loading_Screen : public MadeLayer<Loading_Screen, FittedLayer> {
public:
    Loading_Screen();
    bool init() override;

    // On to the title screen, through a fade.
    void Replace_scene(float dt);

    eng::Size win_size;
    float width_scale = 0;  // W / 1024
    float height_scale = 0; // H / 768

    eng::Sprite* background = nullptr;
    std::array<eng::Sprite*, 3> birds{};
    eng::Sprite* loading_picture = nullptr;
};
