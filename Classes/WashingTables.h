#pragma once
// These are the washing screen's tables: where every node stands, the clothes and their colour
// groups, the hand pointers, and the character's and the machine's frame lists. Places are design
// units (1024 x 768), placed through DesignGrid.
#include <span>
#include <string>
#include <vector>

#include "Classes/ClothWash_view.h"
#include "Classes/DropArea.h"
#include "Classes/HandPointer.h"
#include "Classes/PictureRow.h"
#include "engine/action/Actions.h"

namespace washing {

using Member = eng::Sprite* ClothWash_view::*;

// Far away, scaled like every design place here: the drag copies and the probe wait there,
// and taken clothes go there.
constexpr float off = DesignGrid::offScreen;

// ---- plain picture nodes, in the order they are added -------------------------------------
using Row = PictureRow<ClothWash_view>;

// The background and the machine, before the character.
constexpr Row backNodes[] = {
    {&ClothWash_view::wash_bg, "ClothWash_baground.png", 0, 512, 384},
    {&ClothWash_view::machine, "Machine_11.png", 5, 470, 440, 1.3f, 1.3f},
};

// The baskets, their drop areas, the powder box and the bottle, after the character.
constexpr Row basketNodes[] = {
    {&ClothWash_view::blue_basket_back, "Cloth_basket_blue_1.png", 11, 393, 180},
    {&ClothWash_view::blue_basket_front, "Cloth_basket_blue_2.png", 12, 421, 168},
    {&ClothWash_view::blue_basket_target, "Powder.png", 11, 421, 198, 1, 1, false},
    {&ClothWash_view::red_basket_back, "Cloth_basket_red_1.png", 11, 688, 185},
    {&ClothWash_view::red_basket_front, "Cloth_basket_red_2.png", 12, 687, 167},
    {&ClothWash_view::red_basket_target, "Powder.png", 11, 687, 197, 1, 1, false},
    {&ClothWash_view::powder, "Powder.png", 11, 109, 373},
    {&ClothWash_view::powder_drag, "Powder.png", 3000, off, off},
    {&ClothWash_view::frame_panel, "Frame_panel.png", 11, 113, 368},
    {&ClothWash_view::liquid, "nirma.png", 11, 115, 550},
    {&ClothWash_view::liquid_drag, "nirma.png", 3000, off, off},
};

// The four basket parts' building places, where the slide after sorting starts from.
constexpr const Row* basketParts[] = {&basketNodes[0], &basketNodes[1], &basketNodes[3], &basketNodes[4]};

// The machine's parts and the probe, after the clothes.
constexpr Row machineNodes[] = {
    {&ClothWash_view::start_button, "Machine_on_btn.png", 100, 562, 634, 1.3f, 1.3f},
    {&ClothWash_view::drag_probe, "Icon-57.png", 1000, off, off, 1, 1, false},
    {&ClothWash_view::machine_target, "Icon-57.png", 1000, 695, 380, 1, 1, false},
    {&ClothWash_view::door_open, "Machine_door_open.png", 50, 398, 389},
    {&ClothWash_view::door_close, "Machine_door_close.png", 10, 560, 420, 1.3f, 1.3f, false},
    {&ClothWash_view::machine_inside, "Machine_inside_1.png", 10, 580, 418, 1.3f, 1.3f, false},
};

// ---- where a carried thing is let go as the child sees it --------------------------------
// A drop counts when the carried picture (tight around its cloth, box or bottle) meets the
// target's area, besides the hidden target rectangles above. The baskets as drawn, parts
// back and front together, each kept 10 units clear of the gap between them so that a cloth
// let go over the other basket still goes back; the machine's open drum window, the porthole
// of radius 108 about (535, 385), and the glass of the open door that leads into it, an ellipse
// of 38 by 98 units about (362, 389) as the door stands open (Machine_door_open.png).
constexpr DropArea blueBasketArea = {415.5f, 160.5f, 211, 105}; // x 310..521, y 108..213
constexpr DropArea redBasketArea = {691.5f, 159.5f, 211, 105};  // x 586..797, y 107..212
constexpr DropArea drumWindow = {535, 385, 216, 216};           // x 427..643, y 277..493
constexpr DropArea doorGlass = {362, 389, 76, 196};             // x 324..400, y 291..487

constexpr Row cameraNode = {&ClothWash_view::camera_button, "Camera-Button.png", 0, 950, 680};

// ---- the clothes ---------------------------------------------------------------------------
enum class Group { Blue, Red };

struct Cloth {
    Group group;
    eng::Vec2 pile, basket, machine; // machine: blue clothes only
};

constexpr int clothCount = 10;

// By cloth number; entry 0 is unused.
constexpr Cloth clothes[clothCount + 1] = {
    {},
    {Group::Blue, {92, 156}, {444, 171}, {511, 327}},
    {Group::Red, {127, 161}, {712, 204}, {}},
    {Group::Red, {171, 153}, {690, 185}, {}},
    {Group::Blue, {177, 166}, {439, 211}, {573, 336}},
    {Group::Red, {115, 193}, {669, 224}, {}},
    {Group::Blue, {234, 141}, {389, 220}, {607, 398}},
    {Group::Blue, {67, 179}, {424, 208}, {474, 408}},
    {Group::Red, {180, 229}, {618, 233}, {}},
    {Group::Blue, {110, 107}, {386, 230}, {506, 430}},
    {Group::Red, {180, 180}, {709, 240}, {}},
};

constexpr bool isBlue(int cloth) { return clothes[cloth].group == Group::Blue; }
constexpr bool isCloth(int cloth) { return cloth >= 1 && cloth <= clothCount; }

// The slide after sorting: the blue basket and its clothes go next to the machine, the red
// clothes leave the screen; the red basket parts get one slide per red cloth.
constexpr float basketSlide = 300;
constexpr float redClothSlide = 500;
constexpr float slideTime = 0.5f;

// The throw: up, then down into the drum, 0.2 s a leg.
constexpr eng::Vec2 throwPath[] = {{744, 467}, {595, 308}, {562, 333}, {524, 388}};

// ---- hand pointers -------------------------------------------------------------------------
enum class Motion { Vertical, Horizontal };

// How far a pointer bobs, in design units: down and back, or to the right and back.
constexpr float pointerTravel = 30;
constexpr eng::Vec2 bobbing(Motion motion)
{
    return motion == Motion::Vertical ? eng::Vec2(0, -pointerTravel) : eng::Vec2(pointerTravel, 0);
}

// All at z 1000.
// In clock_layer's own coordinates: the face, the hour hand standing on its foot, and the
// minute hand lying along its root, turned to twelve o'clock by init().
constexpr Row clockParts[] = {
    {&ClothWash_view::clock_bg, "clock_bg.png", 11, 130, 120},
    {.member = &ClothWash_view::clock_hour, .image = "clock_hour.png", .z = 11, .x = 130, .y = 130, .anchor = {0.5f, 0.0f}},
    {.member = &ClothWash_view::clock_hand, .image = "clock_hour copy.png", .z = 11, .x = 130, .y = 130,
     .anchor = {0.0f, 0.5f}},
};

// In character_layer's own coordinates, in drawing order.
constexpr Row characterParts[] = {
    {&ClothWash_view::character_body, "Clowth_wash_body.png", 0, 200, 300},
    {&ClothWash_view::character_face, "Clowth_wash_face_1.png", 0, 200, 300},
    {&ClothWash_view::character_eyes, "Clowth_wash_Eyes_close.png", 0, 200, 300},
    {&ClothWash_view::character_hand, "Cloth_wash_moving_hand_1.png", 0, 94, 371},
};

constexpr int pointerZ = 1000;

constexpr PointerRow<ClothWash_view> pointers[] = {
    {&ClothWash_view::hand_pointer_1, {pointerZ, {146, 378}, -45, bobbing(Motion::Vertical), true}},     // the pile
    {&ClothWash_view::hand_pointer_2, {pointerZ, {419, 380}, -45, bobbing(Motion::Vertical), false}},    // the blue basket
    {&ClothWash_view::hand_pointer_3, {pointerZ, {676, 380}, -45, bobbing(Motion::Vertical), false}},    // the red basket, then the blue
    {&ClothWash_view::hand_pointer_4, {pointerZ, {505, 391}, -140, bobbing(Motion::Horizontal), false}}, // the machine's drop area
    {&ClothWash_view::hand_pointer_5, {pointerZ, {230, 366}, 30, bobbing(Motion::Horizontal), false}},   // the powder box
    {&ClothWash_view::hand_pointer_6, {pointerZ, {230, 540}, 30, bobbing(Motion::Horizontal), false}},   // the liquid bottle
    {&ClothWash_view::hand_pointer_7, {pointerZ, {386, 620}, -140, bobbing(Motion::Horizontal), false}}, // the start button
    {&ClothWash_view::hand_pointer_8, {pointerZ, {220, 384}, -140, bobbing(Motion::Horizontal), false}}, // the door
};

// ---- frame lists, 0.2 s a frame --------------------------------------------------------------
constexpr float frameDelay = 0.2f;

constexpr const char* throwHand[] = {"Cloth_wash_moving_hand_21.png", "Cloth_wash_moving_hand_22.png",
                                     "Cloth_wash_moving_hand_23.png", "Cloth_wash_moving_hand_24.png",
                                     "Cloth_wash_moving_hand_1.png"};
constexpr const char* throwFace[] = {"Clowth_wash_face_1.png", "Clowth_wash_face_1.png", "Clowth_wash_face_3.png",
                                     "Clowth_wash_face_3.png", "Clowth_wash_face_1.png"};
constexpr const char* powderHand[] = {"Cloth_wash_hand_powder_0.png", "Cloth_wash_hand_powder_1.png",
                                      "Cloth_wash_hand_powder_1.png", "Cloth_wash_hand_powder_2.png",
                                      "Cloth_wash_hand_powder_3.png", "Cloth_wash_hand_powder_3.png",
                                      "Cloth_wash_hand_powder_2.png", "Cloth_wash_moving_hand_1.png"};
constexpr const char* liquidHand[] = {"Cloth_wash_hand_lequid_1.png", "Cloth_wash_hand_lequid_2.png",
                                      "Cloth_wash_hand_lequid_2.png", "Cloth_wash_hand_lequid_3.png",
                                      "Cloth_wash_hand_lequid_3.png", "Cloth_wash_hand_lequid_3.png",
                                      "Cloth_wash_hand_lequid_2.png", "Cloth_wash_moving_hand_1.png"};
constexpr const char* pourFace[] = {"Clowth_wash_face_1.png", "Clowth_wash_face_1.png", "Clowth_wash_face_3.png",
                                    "Clowth_wash_face_3.png", "Clowth_wash_face_3.png", "Clowth_wash_face_3.png",
                                    "Clowth_wash_face_3.png", "Clowth_wash_face_1.png"};
constexpr const char* drum[] = {"Machine_inside_1.png", "Machine_inside_2.png", "Machine_inside_3.png",
                                "Machine_inside_4.png"};
constexpr const char* shake[] = {"Machine_1.png", "Machine_11.png"};

// A frame list played once, keeping its last picture.
inline eng::ActionPtr frames(std::span<const char* const> list)
{
    return eng::animate(std::vector<std::string>(list.begin(), list.end()), frameDelay);
}

// ---- timing --------------------------------------------------------------------------------
constexpr float throwDelay = 0.2f;     // from a drop on the machine to the throw
constexpr float loadingUnlock = 1.0f;  // from the tenth sorted cloth to loading
constexpr float animationFreeze = 1.2f;
constexpr float pourPointerDelay = 1.8f;

// The wash: the clock grows in 0.5 s, the sounds start at 1.0 s, the hand turns once in 3.0 s,
// the wash ends at 5.5 s, the clock shrinks in 0.5 s and the drum hides at 6.0 s.
constexpr float clockGrow = 0.5f;
constexpr float soundsStart = 1.0f;
constexpr float handTurn = 3.0f;
constexpr float clockShown = 5.0f;
constexpr float drumShown = 6.0f;

} // namespace washing
