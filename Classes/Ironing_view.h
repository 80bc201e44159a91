#pragma once
// Ironing_view is the ironing activity: the child drags five clothes one after another from the
// shelf onto the ironing board; the girl irons each for two seconds, the cloth slides towards the
// child, who taps it three times until it is smooth. Hand pointers show what to touch next; the
// camera opens the photo popup.
#include "Classes/ActivityLayer.h"
#include "Classes/LayerFactory.h"
#include "Classes/PictureList.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

class Ironing_view : public MadeLayer<Ironing_view, ActivityLayer> {
public:
    Ironing_view();
    // Every picture the screen shows in its first frames, from its tables.
    static PictureList pictures();
    bool init() override;

    // ---- building -------------------------------------------------------------------------
    void create_character(float dt);

    // ---- touch and the play ---------------------------------------------------------------
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    // The ironed cloth on the board may be tapped.
    void table_clothEnable(float dt);

    // ---- the girl and the reward ----------------------------------------------------------
    // The face blinks, for ever.
    void character_animation(float dt);
    void partice(float dt);

    // ---- the screen's nodes and state -----------------------------------------------------
    static constexpr int slots = 50;

    eng::Sprite* ironing_bg = nullptr;
    eng::Sprite* ironing_table = nullptr;
    eng::Sprite* iron_down = nullptr; // also where a dragged cloth is dropped
    eng::Sprite* iron_up = nullptr;
    eng::Sprite* hand_pointer_1 = nullptr; // the shelf cloth to pick
    eng::Sprite* hand_pointer_2 = nullptr; // where to drop it
    eng::Sprite* hand_pointer_3 = nullptr; // the ironed cloth to tap
    bool cloth_pick_enable = false;
    bool table_cloth_enable = false;
    eng::LayerColor* character_layer = nullptr;
    eng::Sprite* complete_girl = nullptr;
    eng::Sprite* character_body = nullptr;
    eng::Sprite* character_face = nullptr;
    eng::Sprite* character_hand = nullptr;
    eng::Sprite* character_hand_2 = nullptr;
    eng::Sprite* iron_hand = nullptr;
    // By cloth number 1 to 5; entry 0 and entries 6 on stay empty, so once all five are done
    // the handlers find nothing at cloth_no 6.
    eng::Sprite* image_table_cloth[slots] = {};
    eng::Sprite* image_thumb_cloth[slots] = {};
    eng::Sprite* image_drag_cloth[slots] = {};
    int cloth_no = 0;     // 1 to 5, 6 once all are done
    bool cloth_drag = false;
    int iron_stage = 0;   // 1 to 4
    eng::ParticleSystem* particle_effect = nullptr;
    // Where a drop lands on the board as the child sees it (Classes/DropArea.h).
    eng::Node* board_area = nullptr;

    // A drag cut short puts the cloth back on the shelf.
    void letGoAway() override;
    bool carrying() const override { return cloth_drag; }

protected:
    // The next cloth on the shelf or the ironed cloth on the board; while carrying, the board.
    void activityUsable(std::vector<Usable>& out) const override;

private:
    // The cloth is laid on the board: the girl irons it, then it slides towards the child.
    void dropSucceeded();
    // The cloth goes back to the shelf.
    void dropFailed();
    // One counted tap on the ironed cloth; the third finishes it.
    void tapCloth();
    // After the fifth cloth.
    void activityComplete();
};
