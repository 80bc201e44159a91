#pragma once
// Level_Screen is the level selection screen: three pictures slide in, one per activity (washing,
// drying, ironing). The activities not yet open this run are dimmed; the drying picture wears a
// lock until the player has pressed the rate button of the rate-us popup once. A home button goes
// back to the title screen, the arrow to the more-games page.
#include <vector>

#include "Classes/FittedLayer.h"
#include "Classes/Highlight.h"
#include "Classes/LayerFactory.h"
#include "engine/core/Math.h"

namespace eng {
class Menu;
class MenuItemImage;
class ParticleSystem;
class Sprite;
class Texture;
struct Touch;
}

class Level_Screen : public MadeLayer<Level_Screen, FittedLayer> {
public:
    Level_Screen();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch) override;
    void onKeyReleased(int keyCode) override;

    // Every frame: once the rating is stored, the drying activity is unlocked for good.
    void lockopen(float dt);
    // The reward burst over the picture last tapped.
    void partice();
    void home_clicked(eng::Ref* sender);

    eng::Sprite* level_bg = nullptr;
    eng::Sprite* wash_view = nullptr;
    eng::Sprite* dry_view = nullptr;
    eng::Sprite* ironing_view = nullptr;
    eng::Sprite* lock = nullptr;
    eng::Sprite* next_arrow = nullptr;
    eng::MenuItemImage* home_btn = nullptr;
    eng::Menu* home_menu = nullptr;
    eng::Vec2 tap_position;
    eng::ParticleSystem* particle_effect = nullptr;
    // The ring that keys, a gamepad and a switch play with: the latest open activity first.
    Highlight highlight;

private:
    // What the ring may show: the open activities, the arrow and the home button, or the
    // rate-us popup's two buttons while it is open.
    std::vector<Usable> usableNow();
    // The pictures of the activity the game leads to, made ready while the child chooses
    // (loaded in the first frame without a transition); let go of once one is chosen.
    void loadAhead();
    std::vector<eng::RefPtr<eng::Texture>> next_pictures;

    void startActivity(eng::Sprite* picture, eng::RefPtr<eng::Scene> activity);
};
