#pragma once
// Main_screen is the title screen: it shows the title, a breathing play button that leads to the
// level selection, a video-advertisement button and the title screen's settings panel. A second
// after it is built it asks the host for its more-games offer; the back key asks for the exit
// dialog.
#include "Classes/FittedLayer.h"
#include "Classes/Highlight.h"
#include "Classes/LayerFactory.h"

namespace eng {
class Sprite;
struct Touch;
}

class Main_screen : public MadeLayer<Main_screen, FittedLayer> {
public:
    Main_screen();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch) override;
    void onKeyReleased(int keyCode) override;

    // The host's more-games offer.
    void more(float dt);
    // Touches back on after the video button's pause.
    void TouchEnable(float dt);

    eng::Sprite* main_bg = nullptr;
    eng::Sprite* play_btn = nullptr;
    eng::Sprite* title = nullptr;
    eng::Sprite* video_btn = nullptr;
    // The ring that keys, a gamepad and a switch play with: the play button first.
    Highlight highlight;
};
