/*
 * Plays the washing activity: ten clothes are sorted from a pile into two baskets by colour, the
 * blue ones are thrown into the machine, then come powder, liquid, closing the door and the start
 * button. init builds all the nodes from tables; after that the touch handlers move things and the
 * animation functions set the flags that open the next step. Those flags are the shared state:
 * bucket_cloth_enable parts sorting from loading, and powder_enable, liquid_enable, liquid_done
 * and door_closed follow one another. activityUsable reads the same flags, so a change to a
 * condition in onTouchBegan needs its match there.
 */
#include "Classes/ClothWash_view.h"

#include "Classes/ActivityMotions.h"
#include "Classes/AdmobHelper.h"
#include "Classes/AssetName.h"
#include "Classes/DesignGrid.h"
#include "Classes/FittingTable.h"
#include "Classes/Globals.h"
#include "Classes/GridSprite.h"
#include "Classes/HandPointer.h"
#include "Classes/InputSwitch.h"
#include "Classes/Reward.h"
#include "Classes/Sound.h"
#include "Classes/WashingTables.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/services/Audio.h"

using namespace eng;
using namespace washing;

namespace {

Audio& audio() { return Director::getInstance().getAudio(); }

// The eyes close for 0.3 s every 4.3 s.
ActionPtr blink() { return repeatForever(sequence({hide(), delay(4.0f), show(), delay(0.3f)})); }

} // namespace

ClothWash_view::ClothWash_view() : MadeLayer(setting_clothwash, fitting::washing) {}

bool ClothWash_view::init()
{
    if (!ActivityLayer::init())
        return false;
    const DesignGrid grid = DesignGrid::standard();

    // False means the clothes are being sorted, true that they are being loaded. The same
    // selected_cloth serves both stages, so onTouchEnded needs this flag to tell which drop rules
    // apply.
    bucket_cloth_enable = false;
    cloth_goes_machine = 0;

    addSettingsPanel(FanOut::Right, grid.at(-30, 600));

    for (int i = 1; i <= clothCount; ++i)
        cloth_taken[i] = false;

    auto addRows = [&](std::span<const Row> rows) {
        for (const Row& row : rows)
            addRow(this, this, grid, row);
    };
    addRows(backNodes);
    create_character(1.0f);
    addRows(basketNodes);

    // Added from 10 down to 1, so where clothes overlap the lower number lies on top; the drag
    // copies wait far away.
    for (int i = clothCount; i >= 1; --i) {
        const std::string file = assetName("ClothWash_Cloth_%d.png", i);
        const Cloth& cloth = clothes[i];
        // One cloth is up to four sprites of the same picture: in the pile, in the basket, under
        // the finger and in the machine. A cloth changes place by hiding one and showing another,
        // so each change has to leave the right one visible.
        image_cloths_pile[i] = addSprite(this, grid, file, 0, cloth.pile);
        image_cloths_inbasket[i] = addSprite(this, grid, file, 11, cloth.basket, 0.9f);
        image_drag_cloth[i] = addSprite(this, grid, file, 3000, {off, off});
        image_cloths_inbasket[i]->setVisible(false);
        // Red clothes are not washed and get no picture in the machine, which is why
        // cloth_throw_animation tests this pointer before using it.
        if (isBlue(i)) {
            image_cloths_inmachine[i] = addSprite(this, grid, file, 4, cloth.machine);
            image_cloths_inmachine[i]->setVisible(false);
        }
        cloth_in_pile[i] = true;
    }

    addRows(machineNodes);
    for (const auto& row : pointers)
        addPointerRow(this, grid, row);

    // The clock: hidden by a zero width until a wash grows it.
    auto clock = LayerColor::create({0, 0, 0, 0}, 250 * grid.sx, 250 * grid.sy);
    clock->setScaleX(0);
    // With the anchor in the middle, the clock opens from its centre and not from a corner.
    clock->setAnchorPoint({0.5f, 0.5f});
    clock->setPosition(grid.at(200, 390));
    addChild(clock, 3000);
    clock_layer = clock;
    // The parts are children of clock_layer, so scaling that one node shows and hides the whole
    // clock.
    for (const Row& part : clockParts)
        addRow(this, clock_layer, grid, part);
    // The wash turns the hand by a full 360 degrees, so it comes to rest where it starts here. The
    // rows above must be in place first, since the hand is one of the clock's parts.
    clock_hand->setRotation(-90);

    addRows(std::span(&cameraNode, 1));
    popup.createLayer(this);
    blue_basket_area = addDropArea(this, grid, blueBasketArea);
    red_basket_area = addDropArea(this, grid, redBasketArea);
    drum_window = addDropArea(this, grid, drumWindow);
    door_glass = addDropArea(this, grid, doorGlass);

    // Last, because it lets touches in, and the touch handlers use most of the sprites without
    // testing for null.
    startPlay();
    return true;
}

void ClothWash_view::create_character(float)
{
    const DesignGrid grid = DesignGrid::standard();
    auto layer = LayerColor::create({0, 0, 0, 0}, 620 * grid.sx, 620 * grid.sy);
    layer->setScale(1.1f);
    layer->setPosition(grid.at(540, 100));
    addChild(layer, 11);
    character_layer = layer;

    for (const Row& part : characterParts)
        addRow(this, character_layer, grid, part);
    // Needs the rows above, which bring in the eyes. The picture is of closed eyes: blink keeps it
    // hidden for 4 s and shows it for 0.3 s.
    character_eyes->runAction(blink());
}

void ClothWash_view::onExit()
{
    // The wash sounds are otherwise stopped only by the end of the wash; a screen left in the
    // middle of one must not leave the machine looping over the next screens.
    if (wash_sound_id)
        audio().stopEffect(wash_sound_id);
    if (stopwatch_sound_id)
        audio().stopEffect(stopwatch_sound_id);
    wash_sound_id = stopwatch_sound_id = 0;
    ActivityLayer::onExit();
}

// ---- touch --------------------------------------------------------------------------------

bool ClothWash_view::onTouchBegan(Touch* touch)
{
    // The tests run from what is drawn on top to the machine's controls. The camera, a pile cloth
    // and a basket cloth each end the touch; the later steps fall through to one another and rely
    // on the stage flags to keep them apart.
    const Vec2 p = touchPoint(touch);
    auto inside = [&](Node* node) { return node->getBoundingBox().containsPoint(p); };

    if (cameraTouch(p, CompletionPopup::AdRequest::First))
        return true;

    // Counting upwards finds the topmost cloth first, since init puts lower numbers on top.
    for (int i = 1; i <= clothCount; ++i) {
        // The box of a hidden sprite still contains points, so the flag has to tell whether the
        // cloth is there. It stays true while the cloth is carried and is cleared only by a drop
        // in the right basket, so backToThePile has no flag to restore.
        if (inside(image_cloths_pile[i]) && cloth_in_pile[i]) {
            playSound("Button_press.m4a");
            image_cloths_pile[i]->setVisible(false);
            image_drag_cloth[i]->setVisible(true);
            image_drag_cloth[i]->setPosition(p);
            selected_cloth = i;
            (isBlue(i) ? hand_pointer_2 : hand_pointer_3)->setVisible(true);
            hand_pointer_1->setVisible(false);
            return true;
        }
    }

    for (int i = 1; i <= clothCount; ++i) {
        Sprite* inBasket = image_cloths_inbasket[i];
        if (inBasket && bucket_cloth_enable && !cloth_taken[i] && inside(inBasket) && inBasket->isVisible()) {
            playSound("Button_press.m4a");
            // Set on picking up and cleared by backToTheBasket after a miss. After a throw it
            // stays set, so a cloth cannot be loaded twice.
            cloth_taken[i] = true;
            // This pointer has two roles: while sorting it shows when a red cloth is carried, and
            // while loading it shows when the next cloth may be picked up.
            hand_pointer_3->setVisible(false);
            selected_cloth = i;
            hand_pointer_4->setVisible(true);
            image_drag_cloth[i]->setVisible(true);
            inBasket->setVisible(false);
            image_drag_cloth[i]->setPosition(p);
            return true;
        }
    }

    // powder_enable stays true after the powder is poured; it is liquid_enable that closes this
    // step and opens the next.
    if (powder_enable && !liquid_enable && inside(powder))
        pickUp(p, powder, powder_drag, hand_pointer_5, powder_dragging);
    if (liquid_enable && inside(liquid) && !liquid_done)
        pickUp(p, liquid, liquid_drag, hand_pointer_6, liquid_dragging);
    if (inside(door_open) && liquid_done && !door_closed) {
        playSound("Button_press.m4a");
        hand_pointer_8->setVisible(false);
        hand_pointer_7->setVisible(true);
        door_open->setVisible(false);
        door_close->setVisible(true);
        door_closed = true;
    }
    if (inside(start_button) && door_closed) {
        playSound("Button_press.m4a");
        hand_pointer_7->setVisible(false);
        start_button->setTexture("Machine_off_btn.png");
        cloth_washing_animation(1.0f);
    }
    return true;
}

void ClothWash_view::onTouchMoved(Touch* touch)
{
    const Vec2 p = touchPoint(touch);
    if (isCloth(selected_cloth))
        carryTo(image_drag_cloth[selected_cloth], p);
    // The powder and the liquid move without the probe, which letGoOnTheMachine puts at the finger
    // on release.
    if (powder_dragging)
        powder_drag->setPosition(p);
    if (liquid_dragging)
        liquid_drag->setPosition(p);
}

void ClothWash_view::onTouchEnded(Touch* touch)
{
    const Vec2 p = touchPoint(touch);
    const DesignGrid grid = DesignGrid::standard();

    // Sorting: the probe at the finger must meet the basket of the cloth's colour, or the cloth
    // let go there meet that basket as it is drawn.
    if (!bucket_cloth_enable && isCloth(selected_cloth)) {
        const int k = selected_cloth;
        Sprite* target = isBlue(k) ? blue_basket_target : red_basket_target;
        // Called before the drop is judged because the next move starts at the pile either way.
        // After the last cloth, shorting_complete hides this pointer again.
        pointAtThePile(k);
        drag_probe->setPosition(p);
        image_drag_cloth[k]->setPosition(p);
        if (probeMeets(target) || meets(image_drag_cloth[k], isBlue(k) ? blue_basket_area : red_basket_area)) {
            image_cloths_inbasket[k]->setVisible(true);
            image_drag_cloth[k]->setVisible(false);
            image_drag_cloth[k]->setPosition(grid.at(off, off));
            cloth_in_pile[k] = false;
            selected_cloth = 100;
            ++sorted_count;
            // Called for each sorted cloth, but it returns at once until the count reaches
            // clothCount.
            shorting_complete(1.0f);
        } else {
            backToThePile(k);
        }
    }

    // Loading: the carried cloth itself must meet the machine's drop area, its drum window or
    // the open door's glass.
    if (bucket_cloth_enable && isCloth(selected_cloth) && thrown_cloth != selected_cloth) {
        const int k = selected_cloth;
        if (meets(machine_target, image_drag_cloth[k]) || intoTheDrum(image_drag_cloth[k])) {
            // Nothing may touch the screen between the drop and the throw.
            thrown_cloth = k;
            // Input comes back through freezeInput in cloth_throw_animation, so the scheduled
            // throw must run or the screen stays locked. Until then selected_cloth keeps its
            // value, and thrown_cloth marks the cloth as no longer carried.
            setInput(false);
            scheduleOnce("cloth_throw_animation", [this](float dt) { cloth_throw_animation(dt); }, throwDelay);
        } else {
            backToTheBasket(k);
        }
    }

    // On a miss the box is already back on its shelf and the flag cleared. On a hit the flag is
    // still set, and powder_animation clears it; the liquid works the same way.
    if (powder_dragging && letGoOnTheMachine(p, powder, powder_drag, hand_pointer_5, powder_dragging))
        powder_animation(1.0f);
    if (liquid_dragging && letGoOnTheMachine(p, liquid, liquid_drag, hand_pointer_6, liquid_dragging))
        lequid_animation(1.0f);

    logTouchEnd(p);
}

bool ClothWash_view::carrying() const
{
    return (isCloth(selected_cloth) && thrown_cloth != selected_cloth) || powder_dragging || liquid_dragging;
}

void ClothWash_view::activityUsable(std::vector<Usable>& out) const
{
    if (carrying()) {
        // Both baskets are offered so that the child can still choose wrongly; only the one of the
        // cloth's own colour is marked for the pointer.
        if (!bucket_cloth_enable && isCloth(selected_cloth) && !powder_dragging && !liquid_dragging) {
            const bool blue = isBlue(selected_cloth);
            out.push_back(spotOf(blue_basket_area, Usable::Target, blue));
            out.push_back(spotOf(red_basket_area, Usable::Target, !blue));
        } else {
            out.push_back(spotOf(drum_window, Usable::Target, true));
        }
        return;
    }
    // A touch picks the lowest-numbered cloth under the finger: each cloth at a spot no
    // cloth with a lower number covers.
    auto clothes = [&](Sprite* const* pictures, auto canPick) {
        // Holds the pickable clothes with lower numbers. If 1 and 2 are gone, 3 meets an empty
        // list, so it gets its centre and the mark; 4 then gets a spot outside 3's box, or none if
        // 3 covers all its samples.
        std::vector<const Node*> above;
        for (int i = 1; i <= clothCount; ++i) {
            if (!canPick(i))
                continue;
            Vec2 at;
            if (uncoveredSpot(pictures[i], above, at))
                out.push_back({pictures[i], at, Usable::Carry, above.empty()});
            above.push_back(pictures[i]);
        }
    };
    // After the last cloth is sorted, bucket_cloth_enable stays false until its timer fires. The
    // count closes the pile during that wait, so nothing is offered.
    if (!bucket_cloth_enable && sorted_count < clothCount)
        clothes(image_cloths_pile, [this](int i) { return cloth_in_pile[i]; });
    // A cloth waiting for its throw holds back the others, just as input is off for touches.
    if (bucket_cloth_enable && cloth_goes_machine < 5 && !thrown_cloth)
        clothes(image_cloths_inbasket, [this](int i) {
            // The red clothes have left the screen with their basket.
            return isBlue(i) && image_cloths_inbasket[i] && !cloth_taken[i] && image_cloths_inbasket[i]->isVisible();
        });
    if (powder_enable && !liquid_enable)
        out.push_back(spotOf(powder, Usable::Carry, true));
    if (liquid_enable && !liquid_done)
        out.push_back(spotOf(liquid, Usable::Carry, true));
    if (liquid_done && !door_closed)
        out.push_back(spotOf(door_open, Usable::Press, true));
    if (door_closed)
        out.push_back(spotOf(start_button, Usable::Press, true));
}

void ClothWash_view::pointAtThePile(int k)
{
    (isBlue(k) ? hand_pointer_2 : hand_pointer_3)->setVisible(false);
    hand_pointer_1->setVisible(true);
}

void ClothWash_view::backToThePile(int k)
{
    const DesignGrid grid = DesignGrid::standard();
    image_cloths_pile[k]->setVisible(true);
    image_cloths_pile[k]->setPosition(grid.at(clothes[k].pile.x, clothes[k].pile.y));
    image_drag_cloth[k]->setVisible(false);
    image_drag_cloth[k]->setPosition(grid.at(off, off));
    selected_cloth = 100;
}

void ClothWash_view::backToTheBasket(int k)
{
    cloth_taken[k] = false;
    image_cloths_inbasket[k]->setVisible(true);
    image_drag_cloth[k]->setVisible(false);
    selected_cloth = 100;
    hand_pointer_3->runAction(showAfter(0));
    hand_pointer_4->setVisible(false);
}

void ClothWash_view::letGoAway()
{
    // These are the miss branches of onTouchEnded, run without a drop position. Each helper clears
    // the state that led to it, so a call with nothing carried changes nothing; cameraTouch counts
    // on that, as it calls this on every camera press.
    if (!bucket_cloth_enable && isCloth(selected_cloth)) {
        const int k = selected_cloth;
        pointAtThePile(k);
        backToThePile(k);
    }
    // A cloth already let go on the machine waits for its throw; it is no longer carried.
    if (bucket_cloth_enable && isCloth(selected_cloth) && thrown_cloth != selected_cloth)
        backToTheBasket(selected_cloth);
    if (powder_dragging)
        backOnTheShelf(powder, powder_drag, hand_pointer_5, powder_dragging);
    if (liquid_dragging)
        backOnTheShelf(liquid, liquid_drag, hand_pointer_6, liquid_dragging);
}

// `dragging` refers to the caller's flag, so setting it here starts the drag that onTouchMoved and
// onTouchEnded look for. hand_pointer_4 shows while something is on its way to the machine.
void ClothWash_view::pickUp(Vec2 p, Sprite* still, Sprite* carried, Sprite* pointer, bool& dragging)
{
    playSound("Button_press.m4a");
    dragging = true;
    pointer->setVisible(false);
    hand_pointer_4->setVisible(true);
    still->setVisible(false);
    carried->setVisible(true);
    carried->setPosition(p);
}

bool ClothWash_view::intoTheDrum(const Node* carried) const
{
    return meets(drum_window, carried) || meets(door_glass, carried);
}

// Returns true on a hit and leaves `dragging` set for the caller to clear. The carried picture is
// hidden at once in both cases, but its box still counts for the tests below, so it must be moved
// to the finger first.
bool ClothWash_view::letGoOnTheMachine(Vec2 p, Sprite* still, Sprite* carried, Sprite* pointer, bool& dragging)
{
    carried->setVisible(false);
    // The probe at the finger has to meet the machine's drop area, or the box or bottle let go
    // there the drum window or the open door's glass.
    drag_probe->setPosition(p);
    carried->setPosition(p);
    if (probeMeets(machine_target) || intoTheDrum(carried))
        return true;
    backOnTheShelf(still, carried, pointer, dragging);
    return false;
}

// Undoes pickUp step by step; a new step there needs its reverse here, or a missed drop will leave
// it behind.
void ClothWash_view::backOnTheShelf(Sprite* still, Sprite* carried, Sprite* pointer, bool& dragging)
{
    carried->setVisible(false);
    still->setVisible(true);
    pointer->setVisible(true);
    hand_pointer_4->setVisible(false);
    dragging = false;
}

void ClothWash_view::bucket_clothEnable(float) { bucket_cloth_enable = true; }

void ClothWash_view::shorting_complete(float)
{
    if (sorted_count != clothCount)
        return;
    const DesignGrid grid = DesignGrid::standard();
    auto slide = [&](Node* node, float distance) { node->runAction(moveBy(slideTime, grid.at(distance, 0))); };

    partice(1.0f);
    // Loading opens on a timer, not at once, so that no cloth can be taken while the baskets are
    // still being set up for it.
    scheduleOnce("bucket_clothEnable", [this](float dt) { bucket_clothEnable(dt); }, loadingUnlock);
    hand_pointer_1->setVisible(false);
    hand_pointer_2->setVisible(false);
    hand_pointer_3->runAction(showAfter(slideTime));

    // The baskets go back to their table positions first, so that the slides start from known
    // places.
    for (const Row* part : basketParts)
        (this->*part->member)->setPosition(grid.at(part->x, part->y));
    slide(blue_basket_back, basketSlide);
    slide(blue_basket_front, basketSlide);
    for (int i = 1; i <= clothCount; ++i) {
        if (isBlue(i)) {
            slide(image_cloths_inbasket[i], basketSlide);
        } else {
            // Runs once for each red cloth, so the number of red clothes decides how many moves
            // the red basket is given, while each red cloth gets a single move of redClothSlide.
            // Changing the number of red clothes therefore changes the basket's travel but not the
            // clothes'.
            slide(red_basket_back, basketSlide);
            slide(red_basket_front, basketSlide);
            slide(image_cloths_inbasket[i], redClothSlide);
        }
    }
}

// ---- animations -----------------------------------------------------------------------------

void ClothWash_view::restartBlink()
{
    // The old cycle may be stopped just while the closed eyes show. A fresh one starts with 4 s
    // hidden, which keeps them off the start of the new face frames.
    character_eyes->stopAllActions();
    character_eyes->setVisible(false);
    character_eyes->runAction(blink());
}

void ClothWash_view::cloth_throw_animation(float)
{
    const DesignGrid grid = DesignGrid::standard();
    // Copied before thrown_cloth is cleared, because the rest of the function still needs the
    // number.
    const int k = thrown_cloth;
    thrown_cloth = 0;

    character_hand->runAction(frames(throwHand));
    std::vector<ActionPtr> flight;
    for (Vec2 at : throwPath)
        flight.push_back(moveTo(0.2f, grid.at(at.x, at.y)));
    flight.push_back(hide());
    image_drag_cloth[k]->runAction(sequence(flight));
    // 0.8 s is the time of four legs of 0.2 s, so the leg time and the length of throwPath bear on
    // when the cloth should appear in the machine.
    if (image_cloths_inmachine[k])
        image_cloths_inmachine[k]->runAction(showAfter(0.8f));
    character_face->runAction(frames(throwFace));
    restartBlink();
    // Takes over from the lock set at the drop and ends it after animationFreeze seconds.
    freezeInput(animationFreeze);
    hand_pointer_3->runAction(showAfter(1.0f));
    hand_pointer_4->setVisible(false);

    ++cloth_goes_machine;
    eng::log("cloth_goes_machine=%d", cloth_goes_machine);
    // The fifth throw ends loading and opens the powder step. activityUsable compares with the
    // same 5, so the two must change together.
    if (cloth_goes_machine == 5) {
        partice(1.0f);
        hand_pointer_5->setVisible(true);
        hand_pointer_3->stopAllActions(); // its pending show and its to-and-fro
        hand_pointer_3->setVisible(false);
        hand_pointer_4->setVisible(false);
        powder_enable = true;
    }
    image_cloths_inbasket[k]->setPosition(grid.at(off, off));
    selected_cloth = 100;
}

// Shared by powder and liquid, which differ only in the hand's frames and in what comes next.
// `stillNext` is asked when the pointer is due, not now, since the child can act in the 0.6 s
// between the return of input and the pointer.
void ClothWash_view::pour(std::span<const char* const> handFrames, Sprite* nextPointer, std::function<bool()> stillNext)
{
    character_hand->runAction(frames(handFrames));
    character_face->runAction(frames(pourFace));
    restartBlink();
    freezeInput(animationFreeze);
    // Input is back at 1.2 s, the pointer only at 1.8 s.
    nextPointer->runAction(showAfterIf(pourPointerDelay, nextPointer, std::move(stillNext)));
    hand_pointer_4->setVisible(false);
}

void ClothWash_view::powder_animation(float)
{
    liquid_enable = true;
    powder_dragging = false;
    // If the bottle is picked up at 1.5 s, liquid_dragging is true at 1.8 s and the pointer to it
    // stays hidden.
    pour(powderHand, hand_pointer_6, [this] { return !liquid_dragging && !liquid_done; });
}

void ClothWash_view::lequid_animation(float)
{
    liquid_dragging = false;
    // Closes the liquid step and opens the door step; onTouchBegan and activityUsable both test
    // it.
    liquid_done = true;
    pour(liquidHand, hand_pointer_8, [this] { return !door_closed; });
}

void ClothWash_view::cloth_washing_animation(float)
{
    machine_inside->setVisible(true);
    machine_inside->runAction(repeatForever(frames(drum)));
    machine->runAction(repeatForever(frames(shake)));
    // The sounds start on the hand's sequence and stop on the clock's, two separate timers.
    // soundsStart has to stay shorter than clockGrow plus clockShown, or the stop would come
    // before there is anything to stop.
    clock_hand->runAction(
        sequence({delay(soundsStart), callFunc([this] { clock_sound_start(); }), rotateBy(handTurn, 360)}));
    // The clock's face and hands already carry (sx, sy), so it grows to full size, 1: the
    // uniform factor s on top would shrink it twice over on the small grids (s is 1 on 1024 x 768).
    clock_layer->runAction(sequence({scaleTo(clockGrow, 1.0f), delay(clockShown),
                                     callFunc([this] { clock_sound_stop(); }), scaleTo(clockGrow, 0)}));
    // The drum hides on a timer of its own, apart from the clock's, so a change to the length of
    // the wash has to be made in both.
    machine_inside->runAction(sequence({delay(drumShown), hide()}));
}

void ClothWash_view::clock_sound_start()
{
    // The ids are kept because the wash can end in two ways: clock_sound_stop at its end, or
    // onExit when the screen is left before that.
    stopwatch_sound_id = playSound("Stopwatch1.wav");
    wash_sound_id = audio().playEffect("Cream_playing.mp3", true, 1.0f, 0.0f, 1.0f);
}

void ClothWash_view::clock_sound_stop()
{
    audio().stopAllEffects();
    audio().stopEffect(stopwatch_sound_id);
    audio().stopEffect(wash_sound_id);
    Level_no = 2;
    pressSettingsPanel();
    // The shake repeats for ever and has no end of its own, so it is stopped here along with the
    // sounds.
    machine->stopAllActions();
    AdmobHelper::AppLovin_FullAd();
}

void ClothWash_view::partice(float)
{
    const DesignGrid grid = DesignGrid::standard();
    // Used at the end of sorting and again after the fifth throw; particle_effect then refers to
    // the later one. The point is the middle of the 1024 x 768 grid.
    particle_effect = playReward(
        this, {"Complete_Star_Blue_Particle.plist", grid.at(512, 384), {grid.sx, grid.sy}, 100, false});
}

PictureList ClothWash_view::pictures()
{
    using namespace washing;
    PictureList list = sharedPictures();
    // These are the tables init builds from, so a new row is listed without a change here, but a
    // new table needs its own line. The pointers' table is left out because sharedPictures brings
    // the hand's picture.
    addPictures(list, backNodes);
    addPictures(list, basketNodes);
    addPictures(list, machineNodes);
    addPicture(list, cameraNode);
    addPictures(list, assetSeries("ClothWash_Cloth_%d.png", clothCount));
    addPictures(list, clockParts);
    addPictures(list, characterParts);
    return list;
}
