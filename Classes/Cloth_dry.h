#pragma once
// Cloth_dry is the drying activity: the child drags five wet clothes from the basket to the line,
// watches one day and night in which they dry, then taps them down again from left to right. The
// character walks under every cloth and raises its arm; hand pointers show what to touch next; the
// camera opens the photo popup.
#include "Classes/ActivityLayer.h"
#include "Classes/LayerFactory.h"
#include "Classes/PictureList.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

class Cloth_dry : public MadeLayer<Cloth_dry, ActivityLayer> {
public:
    Cloth_dry();
    // Every picture the screen shows in its first frames, from its tables.
    static PictureList pictures();
    bool init() override;

    // ---- building -------------------------------------------------------------------------
    void create_character(float dt);

    // ---- touch and the play ---------------------------------------------------------------
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;

    // ---- the character, the sky, the reward -----------------------------------------------
    // Hangs or takes down cloth cloth_no and moves on to the next.
    void character_animation(float dt);
    void character_default_satate();
    void partice(float dt);
    // After the fifth take-down: the settings panel's toggle and a full-screen advertisement.
    void setting_open(float dt);

    // ---- the screen's nodes and state -----------------------------------------------------
    eng::Sprite* day_bg = nullptr;
    eng::Sprite* night_bg = nullptr;
    eng::Sprite* drop_target = nullptr;
    eng::Sprite* cloth_line = nullptr;
    eng::Sprite* sun = nullptr;
    eng::Sprite* sun_rays = nullptr;
    eng::Sprite* moon = nullptr;
    eng::Sprite* plate = nullptr;
    eng::Sprite* basket_back = nullptr;
    eng::Sprite* basket_front = nullptr;
    eng::Sprite* basket_touch_area = nullptr;
    // By cloth number 1 to 5; entry 0 and the rest stay empty.
    eng::Sprite* image_thumb_cloth[100] = {};
    eng::Sprite* image_drag_cloth[100] = {};
    int cloth_no = 0;
    bool cloth_drag = false;
    bool hanging_complete = false;
    // Two pegs per cloth: entries 2k-1 and 2k hold cloth k.
    eng::Sprite* cloth_clip[100] = {};
    eng::Sprite* image_wet_cloth[100] = {};
    eng::Sprite* image_dry_cloth[100] = {};
    eng::Sprite* hand_pointer_1 = nullptr;
    eng::Sprite* hand_pointer_2 = nullptr;
    eng::Sprite* hand_pointer_3 = nullptr;
    eng::LayerColor* character_layer = nullptr;
    eng::Sprite* character_body = nullptr;
    eng::Sprite* character_face = nullptr;
    eng::Sprite* character_back_hand = nullptr;
    eng::Sprite* character_hand_anim = nullptr;
    eng::ParticleSystem* particle_effect = nullptr;
    // Where a drop lands on the line as the child sees it (Classes/DropArea.h).
    eng::Node* line_area = nullptr;

    // A drag cut short puts the cloth back into the basket.
    void letGoAway() override;
    bool carrying() const override { return cloth_drag; }

protected:
    // The next cloth in the basket or on the line; while carrying, the line.
    void activityUsable(std::vector<Usable>& out) const override;

private:
    // The carried cloth back into the basket, the basket's pointer back.
    void backToTheBasket();
    // The day and night after the fifth hang, ending with every cloth dry.
    void startDrying();
};
