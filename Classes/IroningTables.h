#pragma once
// These are the ironing screen's tables: where every node stands, the shelf places of the five
// clothes, the hand pointers, the girl's parts, her poses while she irons and the face's frame
// list. Places are design units (1024 x 768), placed through DesignGrid.
#include <string>
#include <vector>

#include "Classes/AssetName.h"
#include "Classes/DesignGrid.h"
#include "Classes/DropArea.h"
#include "Classes/HandPointer.h"
#include "Classes/Ironing_view.h"
#include "Classes/PictureRow.h"
#include "engine/action/Actions.h"

namespace ironing {

using Member = eng::Sprite* Ironing_view::*;

constexpr float off = DesignGrid::offScreen;

// ---- plain picture nodes ------------------------------------------------------------------
using Row = PictureRow<Ironing_view>;

constexpr Row background = {&Ironing_view::ironing_bg, "Ironing_bageround.png", 0, 512, 384};

// After the girl, in the order they are added.
constexpr Row frontNodes[] = {
    {&Ironing_view::ironing_table, "Ironing_table.png", 100, 510, 83},
    {&Ironing_view::drag_probe, "nirma.png", 100, off, 105, 1, 1, false},
    {&Ironing_view::complete_girl, "Complete_ironing_girl.png", 99, 358, 354, 1, 1, false},
};

// The irons, in the screen layer over the girl's arm.
constexpr Row ironDown = {&Ironing_view::iron_down, "Ironing_iron_down_1.png", 199, 400, 230, 1, 1, false};
constexpr Row ironUp = {&Ironing_view::iron_up, "Ironing_iron_up.png", 199, 840, 280};

// Where a cloth is let go as the child sees it, besides the iron: anywhere on the board's
// cover (x 55..955, y 88..213) but the tip of its rounded nose, and a little above it, where
// the cloth held over the board hides the cover. The finger is the carried cloth's centre; the shelf pictures' transparent
// tops say nothing about where the cloth shows.
constexpr DropArea boardArea = {515, 161.5f, 880, 147}; // x 75..955, y 88..235

constexpr Row cameraNode = {&Ironing_view::camera_button, "Camera-Button.png", 100, 950, 210};

// ---- the girl -------------------------------------------------------------------------------
// The invisible layer holding her parts; their places are in its own coordinates.
constexpr float characterX = 332, characterY = 50;
constexpr float characterWidth = 300, characterHeight = 600;
constexpr int characterZ = 10;

// In drawing order.
constexpr Row characterParts[] = {
    {&Ironing_view::character_hand, "Ironing_hand.png", 0, 3, 283},
    {&Ironing_view::character_hand_2, "Ironing_hand_2.png", 0, -28, 300, 1, 1, false},
    {&Ironing_view::character_body, "Ironing_Body.png", 0, 45, 175, 0.9f, 0.9f},
    {&Ironing_view::character_face, "Ironing_face_1.png", 0, 63, 477},
};

// The swinging forearm that holds the iron on the board; it turns about its elbow.
constexpr Row ironHand = {&Ironing_view::iron_hand, "Ironing_hand_1.png", 200, 272, 308, 1, 1, false};
constexpr eng::Vec2 elbow = {0.1f, 0.8f};
constexpr float swingAngle = 5;
constexpr float swingTime = 1.0f;
constexpr float swingRest = 0.1f;
// The iron goes to and fro on the board.
constexpr eng::Vec2 ironStroke = {-5, -18};

// While she irons: which parts show (the rest hide), until the ironing time is over.
struct Pose {
    Member member;
    bool whileIroning;
};

constexpr Pose ironingPose[] = {
    {&Ironing_view::character_hand, false},
    {&Ironing_view::iron_hand, true},
    {&Ironing_view::character_hand_2, true},
    {&Ironing_view::iron_down, true},
    {&Ironing_view::iron_up, false},
};

// ---- the clothes ----------------------------------------------------------------------------
constexpr int clothCount = 5;

// The shelf places, by cloth number; entry 0 is unused.
constexpr eng::Vec2 rack[clothCount + 1] = {{}, {672, 571}, {729, 533}, {776, 579}, {863, 572}, {952, 544}};
// Where each cloth is drawn on the shelf, by cloth number: about 50 apart, as the shelf's pointer
// steps from one to the next, each under its fingertip ("Ironing_CompleteCloth_%d.png" draws it there
// in the picture placed at its shelf place). Its carried copy holds it there under the finger.
constexpr eng::Vec2 drawnOnShelf[clothCount + 1] = {{}, {727, 604}, {777, 604}, {827, 604}, {877, 604}, {936, 604}};

// Where a cloth lies on the board, and its slide towards the child once ironed.
constexpr eng::Vec2 onBoard = {409, 154};
constexpr eng::Vec2 slide = {-250, 0};
constexpr float slideTime = 0.5f;

// Stage 1 lies on the board when dropped; stages 2 and 3 follow the taps; stage 4 is the
// finished cloth, taken away at once.
constexpr int firstStage = 1;
constexpr int finishedStage = 4;

inline std::string shelfPicture(int cloth) { return assetName("Ironing_CompleteCloth_%d.png", cloth); }
inline std::string stagePicture(int cloth, int stage) { return assetName("Ironing_Cloth_%d_%d.png", cloth, stage); }

// Every successful drop puts hand_pointer_1 this many design units further right, towards the
// next cloth on the shelf (scaled like x, so that on the small grids it stays on the shelf).
constexpr float pointerStep = 50;

// ---- hand pointers --------------------------------------------------------------------------
constexpr PointerRow<Ironing_view> pointers[] = {
    {&Ironing_view::hand_pointer_1, {10, {600, 600}, 210, {-30, 0}, true}},    // the shelf
    {&Ironing_view::hand_pointer_2, {1000, {256, 175}, 210, {-30, 0}, false}}, // the board
    {&Ironing_view::hand_pointer_3, {1000, {155, 360}, -40, {0, -30}, false}}, // the ironed cloth
};

// ---- timing ---------------------------------------------------------------------------------
constexpr float ironingTime = 2.0f;    // the girl irons; input frozen for as long
constexpr float tapPointerDelay = 1.0f; // after the ironing, hand_pointer_3 shows
constexpr float tapLock = 0.5f;        // input frozen after each counted tap

// ---- the reward -----------------------------------------------------------------------------
constexpr const char* burstFile = "yanhua.plist";
constexpr float burstX = 370, burstY = 310;
constexpr int burstZ = 1000;

// ---- the face's blink: 16 frames of 0.2 s ---------------------------------------------------
struct FrameRun {
    const char* picture;
    int frames;
};

constexpr FrameRun blinkRuns[] = {{"Ironing_face_1.png", 8}, {"Ironing_face_3.png", 2}, {"Ironing_face_1.png", 6}};
constexpr float blinkFrame = 0.2f;
constexpr const char* ironingFace = "Ironing_face_2.png";

inline std::vector<std::string> blinkFrames()
{
    std::vector<std::string> frames;
    for (const FrameRun& run : blinkRuns)
        frames.insert(frames.end(), run.frames, run.picture);
    return frames;
}

} // namespace ironing
