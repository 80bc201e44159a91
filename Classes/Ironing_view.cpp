/*
 * The screen plays one round per cloth: the cloth numbered cloth_no is carried from the shelf to
 * the board, the girl irons it for a fixed time, and taps then take it through its stages until it
 * is put away and the next number's turn comes. Three flags decide what a touch means:
 * cloth_pick_enable (the shelf cloth may be taken), cloth_drag (one is being carried) and
 * table_cloth_enable (the ironed cloth may be tapped). The touch handlers and activityUsable read
 * the same flags, so keys and fingers are offered the same things. Timed actions and scheduled
 * calls, started by a successful drop, lead from the ironing to the tapping.
 */
#include "Classes/Ironing_view.h"

#include "Classes/ActivityMotions.h"
#include "Classes/AdmobHelper.h"
#include "Classes/DesignGrid.h"
#include "Classes/FittingTable.h"
#include "Classes/Globals.h"
#include "Classes/GridSprite.h"
#include "Classes/HandPointer.h"
#include "Classes/InputSwitch.h"
#include "Classes/IroningTables.h"
#include "Classes/Reward.h"
#include "Classes/Sound.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"

using namespace eng;
using namespace ironing;

namespace {

// The forearm swings to +5 degrees and back to -5, for ever.
ActionPtr swing()
{
    // One round takes 1 + 0.1 + 1 = 2.1 seconds, with the rest at +5 degrees only; the turn back
    // to +5 follows at once.
    return repeatForever(sequence({rotateTo(swingTime, swingAngle), delay(swingRest), rotateTo(swingTime, -swingAngle)}));
}

// Shown (or hidden) now, and back after `seconds`.
ActionPtr forAWhile(bool shown, float seconds)
{
    // The node ends in the opposite state whatever it was before, so this suits only parts whose
    // resting state is that opposite.
    return sequence({shown ? show() : hide(), delay(seconds), shown ? hide() : show()});
}

} // namespace

Ironing_view::Ironing_view() : MadeLayer(setting_Ironing, fitting::ironing) {}

bool Ironing_view::init()
{
    if (!ActivityLayer::init())
        return false;
    const DesignGrid grid = DesignGrid::standard();

    // Cloths count from 1, as in the picture names and the shelf table, whose entry 0 is unused.
    cloth_no = 1;
    iron_stage = firstStage;
    cloth_pick_enable = true;

    // At the top left on every grid: the panel's place carries the window factors like every
    // other place (it is (-30, 600) on 1024 x 768).
    addSettingsPanel(FanOut::Right, grid.at(-30, 600));

    addRow(this, this, grid, background);
    create_character(1.0f);
    for (const Row& row : frontNodes)
        addRow(this, this, grid, row);
    for (const auto& row : pointers)
        addPointerRow(this, grid, row);

    // The shelf pictures on the shelf, their drag copies waiting off screen, the board's
    // pictures hidden on the board.
    for (int i = 1; i <= clothCount; ++i) {
        // The table and the clothes share z-order 100, so being added after the table is what
        // draws the clothes over it.
        image_thumb_cloth[i] = addSprite(this, grid, shelfPicture(i), 100, rack[i]);
        image_drag_cloth[i] = addSprite(this, grid, shelfPicture(i), 100, {});
        // The copy is carried by the cloth as drawn, not by the middle of its picture.
        const eng::Size size = image_drag_cloth[i]->getContentSize();
        // Cloth 1 is drawn 55 units right of and 33 above its shelf place; in a picture of 220 x
        // 330 its anchor would be (0.75, 0.6). A picture without a size keeps its anchor, which
        // avoids a division by zero.
        if (size.width > 0 && size.height > 0)
            image_drag_cloth[i]->setAnchorPoint({0.5f + (drawnOnShelf[i].x - rack[i].x) / size.width,
                                                 0.5f + (drawnOnShelf[i].y - rack[i].y) / size.height});
        image_drag_cloth[i]->setPosition({off * grid.sx, off}); // y not scaled
        image_table_cloth[i] = addSprite(this, grid, stagePicture(i, firstStage), 100, onBoard);
        image_table_cloth[i]->setVisible(false);
    }

    character_animation(1.0f);
    addRow(this, this, grid, cameraNode);
    popup.createLayer(this);
    board_area = addDropArea(this, grid, boardArea);

    startPlay();
    return true;
}

void Ironing_view::create_character(float)
{
    const DesignGrid grid = DesignGrid::standard();
    auto layer = LayerColor::create({0, 0, 0, 0}, characterWidth * grid.sx, characterHeight * grid.sy);
    layer->setPosition(grid.at(characterX, characterY));
    addChild(layer, characterZ);
    character_layer = layer;
    for (const Row& part : characterParts)
        addRow(this, character_layer, grid, part);

    // The forearm and the irons hang in the screen, not in her layer: that layer stands at z 10,
    // and its children could not be drawn over the table at 100.
    addRow(this, this, grid, ironHand)->setAnchorPoint(elbow);
    iron_hand->runAction(swing());
    // The stroke uses the forearm's swing and rest times, so that iron and hand keep together.
    // Both move from the start, even while hidden, and a drop only has to show them.
    addRow(this, this, grid, ironDown)->runAction(toAndFro(grid.at(ironStroke.x, ironStroke.y), swingTime, swingRest));
    addRow(this, this, grid, ironUp);
}

// ---- touch --------------------------------------------------------------------------------

bool Ironing_view::onTouchBegan(Touch* touch)
{
    const Vec2 p = touchPoint(touch);

    // A touch taken by the camera button goes no further, so it cannot pick up a cloth as well.
    if (cameraTouch(p, CompletionPopup::AdRequest::Last))
        return true;

    Sprite* waiting = image_thumb_cloth[cloth_no];
    if (waiting && waiting->getBoundingBox().containsPoint(p) && cloth_pick_enable) {
        playSound("Button_press.m4a");
        waiting->setVisible(false);
        image_drag_cloth[cloth_no]->setVisible(true);
        image_drag_cloth[cloth_no]->setPosition(p);
        cloth_drag = true;
        hand_pointer_1->setVisible(false);
        hand_pointer_2->setVisible(true);
        hand_pointer_3->setVisible(false);
    }
    // Touches that hit nothing are claimed too, because a tap on the ironed cloth is judged only
    // when the finger lifts, in onTouchEnded.
    return true;
}

void Ironing_view::onTouchMoved(Touch* touch)
{
    if (!cloth_drag)
        return;
    carryTo(image_drag_cloth[cloth_no], touchPoint(touch));
}

void Ironing_view::onTouchEnded(Touch* touch)
{
    const Vec2 p = touchPoint(touch);

    if (cloth_drag) {
        // Either test is enough: the probe meeting iron_down, which is hidden during a drag but
        // still marks the spot, or the finger lying inside the board area.
        const bool onTheBoard = probeMeets(iron_down) || lands(board_area, p);
        if (onTheBoard && cloth_pick_enable)
            dropSucceeded();
        else
            dropFailed();
    } else {
        Sprite* onBoardCloth = image_table_cloth[cloth_no];
        if (onBoardCloth && onBoardCloth->getBoundingBox().containsPoint(p) && table_cloth_enable &&
            iron_stage < finishedStage)
            tapCloth();
    }

    logTouchEnd(p);
}

void Ironing_view::activityUsable(std::vector<Usable>& out) const
{
    // A carried cloth leaves the board as the only choice. Otherwise the conditions repeat those
    // of onTouchBegan and onTouchEnded and have to change with them.
    if (cloth_drag) {
        out.push_back(spotOf(board_area, Usable::Target, true));
        return;
    }
    if (cloth_pick_enable && image_thumb_cloth[cloth_no])
        out.push_back(spotOf(image_thumb_cloth[cloth_no], Usable::Carry, true));
    if (table_cloth_enable && iron_stage < finishedStage && image_table_cloth[cloth_no])
        out.push_back(spotOf(image_table_cloth[cloth_no], Usable::Press, true));
}

// Starts the ironing, counted from the drop: for 2 seconds she irons and input is frozen; then the
// cloth can be tapped and slides from x 409 to 159 in half a second; at 3 seconds hand_pointer_3
// points at it.
void Ironing_view::dropSucceeded()
{
    const DesignGrid grid = DesignGrid::standard();

    // The step is added to where the pointer is, and only on success, so a missed drop leaves it
    // at the same cloth: from 600 it goes to 650, 700 and so on.
    hand_pointer_1->setPositionX(hand_pointer_1->getPositionX() + grid.sx * pointerStep);
    drag_probe->setPositionX(off); // not scaled: it cannot meet the iron before the next drag
    cloth_pick_enable = false;
    cloth_drag = false;
    freezeInput(ironingTime);

    // When the time is up, the parts are back in the resting pose that create_character gave them:
    // the plain hand and the upright iron visible, the other three hidden.
    for (const Pose& pose : ironingPose)
        (this->*pose.member)->runAction(forAWhile(pose.whileIroning, ironingTime));

    image_drag_cloth[cloth_no]->setVisible(false);
    image_table_cloth[cloth_no]->runAction(
        sequence({show(), delay(ironingTime), moveBy(slideTime, grid.at(slide.x, slide.y))}));

    hand_pointer_2->setVisible(false);
    hand_pointer_3->runAction(showAfter(ironingTime + tapPointerDelay));

    // She looks at her work while she irons; the blink comes back afterwards.
    character_face->stopAllActions();
    // Were the blink still running, its next frame would replace this picture.
    character_face->setTexture(ironingFace);
    scheduleOnce("character_animation", [this](float dt) { character_animation(dt); }, ironingTime);
    scheduleOnce("table_clothEnable", [this](float dt) { table_clothEnable(dt); }, ironingTime);
}

// Undoes the pick-up. cloth_no and iron_stage stay as they are, so the same cloth can be taken
// again; the carried copy is only hidden, since the next pick-up places it anew.
void Ironing_view::dropFailed()
{
    const DesignGrid grid = DesignGrid::standard();
    cloth_pick_enable = true;
    cloth_drag = false;
    image_thumb_cloth[cloth_no]->setVisible(true);
    image_thumb_cloth[cloth_no]->setPosition(grid.at(rack[cloth_no].x, rack[cloth_no].y));
    image_drag_cloth[cloth_no]->setVisible(false);
    hand_pointer_1->setVisible(true);
    hand_pointer_2->setVisible(false);
    hand_pointer_3->setVisible(false);
}

// Ends a drag as a miss, wherever the cloth is; with nothing carried it changes nothing.
void Ironing_view::letGoAway()
{
    if (cloth_drag)
        dropFailed();
}

// Each tap moves the cloth on by one stage, so three taps take it from 1 through 2 and 3 to 4. The
// last one also gives the reward and hands the turn to the next cloth.
void Ironing_view::tapCloth()
{
    Sprite* cloth = image_table_cloth[cloth_no];
    ++iron_stage;
    cloth->setTexture(stagePicture(cloth_no, iron_stage));
    freezeInput(tapLock);
    hand_pointer_2->setVisible(false);
    hand_pointer_3->runAction(showAfter(tapLock));

    if (iron_stage != finishedStage)
        return;
    partice(1.0f);
    table_cloth_enable = false;
    // The second hide falls in the frame of the show above and comes after it.
    hand_pointer_3->runAction(sequence({hide(), delay(tapLock), hide()}));
    hand_pointer_1->setVisible(true);
    cloth->setVisible(false);
    cloth_pick_enable = true;
    iron_stage = firstStage;
    // From here on the touch handlers mean the next cloth, while the local pointer still holds the
    // one just finished. After the fifth cloth the number is 6, which ends the activity.
    ++cloth_no;
    if (cloth_no == clothCount + 1)
        activityComplete();
}

void Ironing_view::activityComplete()
{
    // The tap lock still pending ends this freeze as well.
    setInput(false);
    // Hiding the layer takes her four parts with it; the upright iron belongs to the screen and
    // stays.
    character_layer->setVisible(false);
    complete_girl->setVisible(true);
    // tapCloth has just shown this pointer for a next cloth, and there is none.
    hand_pointer_1->setVisible(false);
    pressSettingsPanel();
    AdmobHelper::moreGames();
}

// Runs when the ironing time is over; tapCloth clears the flag again at the finished stage.
void Ironing_view::table_clothEnable(float) { table_cloth_enable = true; }

// ---- the girl and the reward ------------------------------------------------------------------

void Ironing_view::character_animation(float)
{
    // One blink round lasts 3.2 seconds, with the second picture showing from 1.6 to 2.0. Each
    // call adds another endless action, which is why dropSucceeded stops the old one before
    // scheduling this.
    character_face->runAction(repeatForever(animate(blinkFrames(), blinkFrame)));
}

void Ironing_view::partice(float)
{
    const DesignGrid grid = DesignGrid::standard();
    particle_effect = playReward(this, {burstFile, grid.at(burstX, burstY), {grid.sx, grid.sy}, burstZ, true});
}

PictureList Ironing_view::pictures()
{
    using namespace ironing;
    // The list follows the tables that init and create_character build from, so a row added there
    // as a table of its own needs a line here.
    PictureList list = sharedPictures();
    addPicture(list, background);
    addPictures(list, frontNodes);
    addPicture(list, ironDown);
    addPicture(list, ironUp);
    addPicture(list, cameraNode);
    addPictures(list, characterParts);
    addPicture(list, ironHand);
    for (int cloth = 1; cloth <= clothCount; ++cloth) {
        list.push_back(shelfPicture(cloth));
        // Only stage 1 is listed, the picture init lays on the board; tapCloth names the later
        // stages when it reaches them.
        list.push_back(stagePicture(cloth, 1));
    }
    return list;
}
