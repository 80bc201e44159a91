#pragma once
// These are the drying screen's tables: where every node stands, the five clothes with their places
// on the line, in the basket and under the character, the hand pointers, the arm's frame list and
// the day-night sequence. Places are design units (1024 x 768), placed through DesignGrid.
#include "Classes/Cloth_dry.h"
#include "Classes/DropArea.h"
#include "Classes/HandPointer.h"
#include "Classes/PictureRow.h"
#include "engine/core/Math.h"

namespace drying {

using Member = eng::Sprite* Cloth_dry::*;
using ClothRow = eng::Sprite* (Cloth_dry::*)[100];

constexpr int clothCount = 5;

// ---- plain picture nodes, in the order they are added -------------------------------------
using Row = PictureRow<Cloth_dry>;

// The sky, the probe and the line; the night's background transparent.
constexpr Row skyNodes[] = {
    {&Cloth_dry::day_bg, "Cloth_Dry_bg_1.png", 0, 512, 384},
    {.member = &Cloth_dry::night_bg, .image = "Cloth_Dry_bg.png", .z = 0, .x = 512, .y = 384, .opacity = 0},
    {&Cloth_dry::drag_probe, "Cloth_Dry_Clock.png", 1000, 512, 384, 1, 1, false},
    {&Cloth_dry::moon, "Cloth_Dry_moon.png", 0, 584, 751},
    {&Cloth_dry::sun, "Cloth_Dry_Sun.png", 0, 584, 741},
    {.member = &Cloth_dry::sun_rays, .image = "Cloth_Dry_Sun_rays.png", .z = 0, .x = 579, .y = 770,
     .anchor = {0.65f, 1.0f}},
    {&Cloth_dry::cloth_line, "Cloth_Dry_String.png", 0, 480, 640, 2, 1},
};
// The moon waits 50 design units above its place, scaled like y, so that it is out of sight
// until night brings it down by those 50 (on the small grids too: 50 points as they stand
// would lift it past the reach of the night's move).
constexpr float moonRise = 50;

// The one drop area for every cloth; only the size of its picture matters.
constexpr Row dropArea = {&Cloth_dry::drop_target, "Cloth_Dry_Clock.png", 100, 600, 400, 1, 1, false};

// Where a cloth is let go as the child sees it, besides the drop area above: on the line
// anywhere along its length, from under the hems of the hanging clothes (505) to a little
// above the line (640). The finger is the carried cloth's centre; the pictures' transparent
// margins say nothing about where the cloth shows.
constexpr DropArea lineArea = {512, 580, 1024, 200}; // x 0..1024, y 480..680

// The plate and the basket's back half, before the pointers.
constexpr Row basketBackNodes[] = {
    {&Cloth_dry::plate, "Cloth_Dry_Plate.png", 10, 150, 180},
    {&Cloth_dry::basket_back, "Cloth_basket_blue_1.png", 10, 136, 213},
};

// After the basket clothes: the front half over them, the touch area, the camera.
constexpr Row basketFrontNodes[] = {
    {&Cloth_dry::basket_front, "Cloth_basket_blue_2.png", 20, 165, 200},
    {&Cloth_dry::basket_touch_area, "Powder.png", 50, 166, 247, 2, 1, false},
    {&Cloth_dry::camera_button, "Camera-Button.png", 1000, 950, 360},
};

// ---- the clothes ---------------------------------------------------------------------------
// By cloth number; entry 0 is unused. Each cloth hangs at its own place on the line whatever
// the spot it was dropped on; its two pegs are cloth_clip 2k-1 and 2k.
struct Cloth {
    eng::Vec2 wet, dry;           // on the line
    eng::Vec2 clipLeft, clipRight;
    eng::Vec2 basket;             // in the basket, at scale 0.7 f
    float characterX;             // where the character stands to reach it
};

constexpr Cloth clothes[clothCount + 1] = {
    {},
    {{109, 528}, {120, 546}, {70, 641}, {149, 637}, {113, 243}, 10},
    {{284, 515}, {284, 522}, {264, 643}, {314, 640}, {129, 222}, 194},
    {{465, 541}, {463, 567}, {429, 646}, {494, 634}, {171, 236}, 375},
    {{658, 566}, {658, 568}, {639, 647}, {689, 643}, {206, 228}, 568},
    {{871, 510}, {872, 526}, {834, 647}, {902, 647}, {161, 224}, 780},
};

// The pictures by cloth number.
constexpr const char* wetPicture = "Cloth_wet_%d.png";
constexpr const char* dryPicture = "Cloth_Dry_%d.png";

constexpr int pegCount = 2 * clothCount;
constexpr float basketClothScale = 0.7f;
constexpr int basketClothZ = 12;
constexpr int dragClothZ = 1000;

constexpr bool isCloth(int k) { return k >= 1 && k <= clothCount; }

// ---- the character -------------------------------------------------------------------------
// In character_layer's own coordinates, in drawing order: the raised arm behind the body, the
// head last.
constexpr Row characterParts[] = {
    {&Cloth_dry::character_hand_anim, "ClothVivodi__character_hand_anim_1.png", 0, 100, 510, 1, 0.85f, false},
    {&Cloth_dry::character_body, "ClothVivodi_Character_body.png", 0, 100, 250, 0.9f, 0.9f},
    {&Cloth_dry::character_back_hand, "ClothVivodi_back_hand.png", 0, 90, 360},
    {&Cloth_dry::character_face, "ClothVivodi_face_side.png", 0, 71, 496},
};

constexpr float characterWidth = 200, characterHeight = 500;
constexpr float characterScale = 1.1f; // of the container, whose parts carry (sx, sy)
constexpr int characterZ = 5;
constexpr eng::Vec2 characterBuilt = {480, -20};
// At rest after the first step, 10 units higher than where it was built.
constexpr eng::Vec2 characterRest = {480, -10};
// Where a step puts it before it goes under the cloth.
constexpr eng::Vec2 characterStep = {460, -10};
constexpr float faceY = 496;

constexpr const char* faceBack = "ClothVivodi_face_back.png";
constexpr const char* faceSide = "ClothVivodi_face_side.png";

// The raised arm, 0.3 s a frame, 1.8 s in all.
constexpr const char* armFrames[] = {
    "ClothVivodi__character_hand_anim_1.png", "ClothVivodi__character_hand_anim_2.png",
    "ClothVivodi__character_hand_anim_3.png", "ClothVivodi__character_hand_anim_1.png",
    "ClothVivodi__character_hand_anim_2.png", "ClothVivodi__character_hand_anim_1.png",
};
constexpr float armFrameDelay = 0.3f;

// ---- hand pointers -------------------------------------------------------------------------
// All three flipped horizontally, at z 10.
constexpr int pointerZ = 10;
using Pointer = PointerRow<Cloth_dry>;

constexpr Pointer dropPointer = {&Cloth_dry::hand_pointer_2, {pointerZ, {789, 337}, 140, {-30, 0}, false, true}};
constexpr Pointer basketPointers[] = {
    {&Cloth_dry::hand_pointer_1, {pointerZ, {382, 205}, 140, {-30, 0}, true, true}}, // the basket
    {&Cloth_dry::hand_pointer_3, {pointerZ, {109, 695}, 60, {0, 30}, false, true}},  // the next cloth to take down
};

// ---- the day-night sequence ----------------------------------------------------------------
// Started at the fifth hang; every row is a delay from that moment followed by one action of
// a second (the instant ones excepted). Moves are relative and scaled.
enum class Sky {
    OutOfSight, // x at once to 120000, not scaled
    Vanish,     // scale to 0
    Rise,       // move by (0, +50)
    Sink,       // move by (0, -50)
    FadeOut,
    FadeIn,
    Grow,       // scale to s
    Show,       // at once
};

struct SkyStep {
    Member node;      // one node, or
    ClothRow clothes; // the five clothes of a row
    float delay;
    Sky action;
};

constexpr SkyStep dayNight[] = {
    {&Cloth_dry::hand_pointer_1, nullptr, 0.0f, Sky::OutOfSight},
    {&Cloth_dry::sun_rays, nullptr, 3.0f, Sky::Vanish},
    {&Cloth_dry::sun, nullptr, 4.5f, Sky::Rise},
    {&Cloth_dry::moon, nullptr, 6.0f, Sky::Sink},
    {&Cloth_dry::day_bg, nullptr, 6.0f, Sky::FadeOut},
    {&Cloth_dry::night_bg, nullptr, 6.0f, Sky::FadeIn},
    {&Cloth_dry::moon, nullptr, 8.0f, Sky::Rise},
    {&Cloth_dry::sun, nullptr, 9.0f, Sky::Sink},
    {&Cloth_dry::sun_rays, nullptr, 10.0f, Sky::Grow},
    {&Cloth_dry::day_bg, nullptr, 10.0f, Sky::FadeIn},
    {&Cloth_dry::night_bg, nullptr, 10.0f, Sky::FadeOut},
    {nullptr, &Cloth_dry::image_wet_cloth, 10.0f, Sky::FadeOut},
    {nullptr, &Cloth_dry::image_dry_cloth, 10.0f, Sky::FadeIn},
    {&Cloth_dry::hand_pointer_3, nullptr, 11.0f, Sky::Show},
};

constexpr float skyStepTime = 1.0f;
constexpr float skyTravel = 50;

// ---- timing --------------------------------------------------------------------------------
constexpr float restAfterArm = 1.0f;     // the arm rests 1.0 s after its frames; input is back at 2.8 s
constexpr float rewardDelay = 2.5f;
constexpr float pointerBack = 3.0f;      // the basket pointer, and the take-down pointer, come back
constexpr float basketReturn = 3.0f;     // a taken-down cloth lands in the basket
constexpr float panelOpenDelay = 1.0f;   // after the fifth take-down

} // namespace drying
