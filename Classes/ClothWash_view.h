#pragma once
// ClothWash_view is the washing activity: the child sorts ten clothes by colour into a blue and a
// red basket, loads the five blue ones into the machine, pours powder and liquid, closes the door
// and starts the wash. Hand pointers show what to touch next; the camera opens the photo popup.
#include <functional>
#include <span>

#include "Classes/ActivityLayer.h"
#include "Classes/LayerFactory.h"
#include "Classes/PictureList.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

class ClothWash_view : public MadeLayer<ClothWash_view, ActivityLayer> {
public:
    ClothWash_view();
    // Every picture the screen shows in its first frames, from its tables.
    static PictureList pictures();
    bool init() override;
    // Leaving the screen in the middle of a wash stops the washing and stopwatch sounds.
    void onExit() override;

    // ---- building -------------------------------------------------------------------------
    void create_character(float dt);

    // ---- touch and the play ---------------------------------------------------------------
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void bucket_clothEnable(float dt);
    // Ends the sorting once all ten clothes lie in their baskets.
    void shorting_complete(float dt);

    // ---- animations, the wash, the reward -------------------------------------------------
    void cloth_throw_animation(float dt);
    void powder_animation(float dt);
    void lequid_animation(float dt);
    void cloth_washing_animation(float dt);
    void clock_sound_start();
    void clock_sound_stop();
    void partice(float dt);

    // ---- the screen's nodes and state -----------------------------------------------------
    eng::Sprite* wash_bg = nullptr;
    eng::Sprite* blue_basket_back = nullptr;
    eng::Sprite* blue_basket_front = nullptr;
    eng::Sprite* blue_basket_target = nullptr;
    eng::Sprite* red_basket_back = nullptr;
    eng::Sprite* red_basket_front = nullptr;
    eng::Sprite* red_basket_target = nullptr;
    eng::Sprite* machine_target = nullptr;
    eng::Sprite* powder = nullptr;
    eng::Sprite* powder_drag = nullptr;
    eng::Sprite* liquid = nullptr;
    eng::Sprite* liquid_drag = nullptr;
    eng::Sprite* frame_panel = nullptr;
    // By cloth number 1 to 10; entry 0 and the rest stay empty.
    eng::Sprite* image_cloths_pile[100] = {};
    eng::Sprite* image_drag_cloth[100] = {};
    eng::Sprite* image_cloths_inbasket[100] = {};
    eng::Sprite* image_cloths_inmachine[100] = {}; // the blue clothes only
    eng::Sprite* machine = nullptr;
    int selected_cloth = 0; // 0 at the start, 100 after a drag ended: none
    int sorted_count = 0;
    bool cloth_in_pile[1000] = {};
    bool cloth_taken[100] = {};
    eng::Sprite* door_open = nullptr;
    eng::Sprite* door_close = nullptr;
    eng::Sprite* start_button = nullptr;
    eng::Sprite* machine_inside = nullptr;
    eng::LayerColor* clock_layer = nullptr;
    eng::Sprite* clock_bg = nullptr;
    eng::Sprite* clock_hour = nullptr;
    eng::Sprite* clock_hand = nullptr;
    eng::Sprite* hand_pointer_1 = nullptr;
    eng::Sprite* hand_pointer_2 = nullptr;
    eng::Sprite* hand_pointer_3 = nullptr;
    eng::Sprite* hand_pointer_4 = nullptr;
    eng::Sprite* hand_pointer_5 = nullptr;
    eng::Sprite* hand_pointer_6 = nullptr;
    eng::Sprite* hand_pointer_7 = nullptr;
    eng::Sprite* hand_pointer_8 = nullptr;
    bool bucket_cloth_enable = false;
    bool powder_enable = false;
    bool liquid_enable = false;
    bool liquid_done = false;
    bool door_closed = false;
    bool powder_dragging = false;
    bool liquid_dragging = false;
    eng::LayerColor* character_layer = nullptr;
    eng::Sprite* character_body = nullptr;
    eng::Sprite* character_face = nullptr;
    eng::Sprite* character_eyes = nullptr;
    eng::Sprite* character_hand = nullptr;
    int cloth_goes_machine = 0;
    eng::ParticleSystem* particle_effect = nullptr;
    unsigned stopwatch_sound_id = 0;
    unsigned wash_sound_id = 0;
    // Where a drop lands as the child sees the target (Classes/DropArea.h): each basket, the
    // machine's open drum window and the glass of its open door, the way into the drum.
    eng::Node* blue_basket_area = nullptr;
    eng::Node* red_basket_area = nullptr;
    eng::Node* drum_window = nullptr;
    eng::Node* door_glass = nullptr;
    // The cloth a successful machine drop throws: the throw starts 0.2 s later and must not
    // depend on what a touch in between did to selected_cloth.
    int thrown_cloth = 0;

    // A drag cut short goes back: the cloth to the pile or the basket, the box or the bottle
    // to the shelf.
    void letGoAway() override;
    // A cloth, the box or the bottle is carried.
    bool carrying() const override;

protected:
    // The clothes that can be picked (those on top), the box, the bottle, the door and the
    // start button; while carrying, the baskets or the machine.
    void activityUsable(std::vector<Usable>& out) const override;

private:
    // Hides the eyes and starts the blink afresh.
    void restartBlink();
    // The powder box or the liquid bottle (`still`) taken up at `p`: its `carried` copy follows
    // the finger, `pointer` gives way to the machine's.
    void pickUp(eng::Vec2 p, eng::Sprite* still, eng::Sprite* carried, eng::Sprite* pointer, bool& dragging);
    // ...and let go at `p`: true when it is to be poured, otherwise it is back in its place.
    // Whether the carried picture meets the drum's window or the open door's glass.
    bool intoTheDrum(const eng::Node* carried) const;
    bool letGoOnTheMachine(eng::Vec2 p, eng::Sprite* still, eng::Sprite* carried, eng::Sprite* pointer, bool& dragging);
    // The box or the bottle back on the shelf.
    void backOnTheShelf(eng::Sprite* still, eng::Sprite* carried, eng::Sprite* pointer, bool& dragging);
    // Cloth k let go while sorting: its basket's pointer gives way to the pile's again.
    void pointAtThePile(int k);
    // Cloth k, carried while sorting, back in the pile; cloth k carried to the machine, back
    // in the basket.
    void backToThePile(int k);
    void backToTheBasket(int k);
    // The character pours with the hand's frames; `nextPointer` shows what comes next, unless
    // the child has done it before the pointer is due (`stillNext` false by then).
    void pour(std::span<const char* const> handFrames, eng::Sprite* nextPointer, std::function<bool()> stillNext);
};
