#include "Classes/Cloth_dry.h"

#include <string>
#include <vector>

#include "Classes/ActivityMotions.h"
#include "Classes/AdmobHelper.h"
#include "Classes/AssetName.h"
#include "Classes/DesignGrid.h"
#include "Classes/DropArea.h"
#include "Classes/DryingTables.h"
#include "Classes/FittingTable.h"
#include "Classes/Globals.h"
#include "Classes/GridSprite.h"
#include "Classes/HandPointer.h"
#include "Classes/InputSwitch.h"
#include "Classes/Reward.h"
#include "Classes/Sound.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"

using namespace eng;
using namespace drying;

namespace {

// The raised arm's frames, played once.
ActionPtr armAnimation()
{
    return animate(std::vector<std::string>(std::begin(armFrames), std::end(armFrames)), armFrameDelay);
}

// One row of the day-night sequence for one node.
ActionPtr skyAction(Node* node, Sky action, const DesignGrid& grid)
{
    switch (action) {
    case Sky::OutOfSight: return callFunc([node] { node->setPositionX(DesignGrid::offScreen); });
    case Sky::Vanish: return scaleTo(skyStepTime, 0);
    case Sky::Rise: return moveBy(skyStepTime, grid.at(0, skyTravel));
    case Sky::Sink: return moveBy(skyStepTime, grid.at(0, -skyTravel));
    case Sky::FadeOut: return fadeOut(skyStepTime);
    case Sky::FadeIn: return fadeIn(skyStepTime);
    case Sky::Grow: return scaleTo(skyStepTime, DesignGrid::uniform());
    case Sky::Show: return show();
    }
    return show();
}

} // namespace

Cloth_dry::Cloth_dry() : MadeLayer(setting_Dry, fitting::drying)
{
    touch_log_count = 0; // the drying screen counts its touch ends from 0
}

bool Cloth_dry::init()
{
    if (!ActivityLayer::init())
        return false;
    const DesignGrid grid = DesignGrid::standard();

    cloth_no = 1;

    // At the lower right on every grid: the panel's place carries the window factors like
    // every other place (it is (860, 130) on 1024 x 768).
    addSettingsPanel(FanOut::Left, grid.at(860, 130));

    for (const Row& row : skyNodes)
        addRow(this, this, grid, row);
    moon->setPositionY(moon->getPositionY() + grid.sy * moonRise);

    // The line: the wet clothes waiting hidden, the dry ones transparent, then the pegs, each
    // at its place on the line.
    for (int i = 1; i <= pegCount; ++i) {
        if (i <= clothCount) {
            image_wet_cloth[i] = addSprite(this, grid, assetName(wetPicture, i), 0, clothes[i].wet);
            image_wet_cloth[i]->setVisible(false);
            image_dry_cloth[i] = addSprite(this, grid, assetName(dryPicture, i), 0, clothes[i].dry);
            image_dry_cloth[i]->setOpacity(0);
        }
        const Cloth& pegged = clothes[(i + 1) / 2];
        cloth_clip[i] = addSprite(this, grid, "Cloth_Dry_Clip.png", 0, i % 2 ? pegged.clipLeft : pegged.clipRight);
        cloth_clip[i]->setVisible(false);
    }

    create_character(1.0f);

    for (const Row& row : basketBackNodes)
        addRow(this, this, grid, row);
    for (const Pointer& row : basketPointers)
        addPointerRow(this, grid, row);

    // The basket clothes lie between the basket's back (z 10) and front (z 20) halves; their
    // drag copies wait far away.
    for (int k = 1; k <= clothCount; ++k) {
        const std::string file = assetName(dryPicture, k);
        image_thumb_cloth[k] =
            addSprite(this, grid, file, basketClothZ, clothes[k].basket, basketClothScale, basketClothScale);
        image_drag_cloth[k] = addSprite(this, grid, file, dragClothZ, {});
        image_drag_cloth[k]->setPosition(DesignGrid::offScreenPos()); // not scaled
        image_drag_cloth[k]->setVisible(false);
    }

    for (const Row& row : basketFrontNodes)
        addRow(this, this, grid, row);
    popup.createLayer(this);
    line_area = addDropArea(this, grid, lineArea);

    startPlay();
    return true;
}

void Cloth_dry::create_character(float)
{
    const DesignGrid grid = DesignGrid::standard();
    // The parts inside already carry (sx, sy); the container adds only its own 1.1 (1.1 s is
    // the same on 1024 x 768, but would shrink the girl twice over on the small grids).
    auto layer = LayerColor::create({0, 0, 0, 0}, characterWidth * grid.sx, characterHeight * grid.sy);
    layer->setScale(characterScale);
    layer->setPosition(grid.at(characterBuilt.x, characterBuilt.y));
    addChild(layer, characterZ);
    character_layer = layer;

    addRow(this, this, grid, dropArea);
    for (const Row& part : characterParts)
        addRow(this, character_layer, grid, part);
    addPointerRow(this, grid, dropPointer);
}

// ---- touch --------------------------------------------------------------------------------

bool Cloth_dry::onTouchBegan(Touch* touch)
{
    const Vec2 p = touchPoint(touch);
    auto inside = [&](Node* node) { return node && node->getBoundingBox().containsPoint(p); };

    if (cameraTouch(p, CompletionPopup::AdRequest::Last))
        return true;

    // Any touch in the basket picks the next cloth in number order.
    if (image_thumb_cloth[cloth_no] && inside(basket_touch_area) && !hanging_complete) {
        playSound("Button_press.m4a");
        hand_pointer_1->setVisible(false);
        hand_pointer_2->setVisible(true);
        drag_probe->setPosition(p);
        image_thumb_cloth[cloth_no]->setVisible(false);
        image_drag_cloth[cloth_no]->setVisible(true);
        image_drag_cloth[cloth_no]->setPosition(p);
        cloth_drag = true;
    }

    // Taking down: only the spot of the next cloth reacts, whether the wet cloth has faded
    // out or not.
    if (inside(image_wet_cloth[cloth_no]) && hanging_complete) {
        if (cloth_no <= clothCount - 1) {
            hand_pointer_3->setPositionX(image_wet_cloth[cloth_no + 1]->getPositionX());
        } else {
            Level_no = 3;
            scheduleOnce("setting_open", [this](float dt) { setting_open(dt); }, panelOpenDelay);
        }
        playSound("Button_press.m4a");
        hand_pointer_3->runAction(sequence({hide(), delay(pointerBack), show()}));
        character_animation(1.0f);
    }
    return true;
}

void Cloth_dry::onTouchMoved(Touch* touch)
{
    if (!cloth_drag)
        return;
    carryTo(image_drag_cloth[cloth_no], touchPoint(touch));
}

void Cloth_dry::onTouchEnded(Touch* touch)
{
    const Vec2 p = touchPoint(touch);
    if (cloth_drag) {
        // The probe's rectangle has to reach the drop area, or the finger the line.
        if (probeMeets(drop_target) || lands(line_area, p)) {
            hand_pointer_2->setVisible(false);
            character_animation(1.0f);
            cloth_drag = false;
        } else {
            backToTheBasket();
        }
    }
    logTouchEnd(p);
}

void Cloth_dry::activityUsable(std::vector<Usable>& out) const
{
    if (cloth_drag) {
        Usable line = spotOf(line_area, Usable::Target, true);
        line.at = spotOf(drop_target, Usable::Target).at;
        out.push_back(line);
        return;
    }
    if (!hanging_complete && image_thumb_cloth[cloth_no]) {
        Usable next = spotOf(image_thumb_cloth[cloth_no], Usable::Carry, true);
        if (!basket_touch_area->getBoundingBox().containsPoint(next.at))
            next.at = spotOf(basket_touch_area, Usable::Carry).at;
        out.push_back(next);
    }
    if (hanging_complete && image_wet_cloth[cloth_no])
        out.push_back(spotOf(image_wet_cloth[cloth_no], Usable::Press, true));
}

void Cloth_dry::backToTheBasket()
{
    cloth_drag = false;
    image_thumb_cloth[cloth_no]->setVisible(true);
    image_drag_cloth[cloth_no]->setVisible(false);
    hand_pointer_1->setVisible(true);
    hand_pointer_2->setVisible(false);
}

void Cloth_dry::letGoAway()
{
    if (cloth_drag)
        backToTheBasket();
}

// ---- the character, the sky, the reward -----------------------------------------------------

void Cloth_dry::character_animation(float)
{
    const DesignGrid grid = DesignGrid::standard();
    const int k = cloth_no;
    if (isCloth(k)) {
        character_layer->setPosition(grid.at(characterStep.x, characterStep.y));
        image_drag_cloth[k]->setVisible(false);
        image_wet_cloth[k]->setVisible(true);
        character_hand_anim->setVisible(true);
        character_back_hand->setVisible(false);
        character_face->setTexture(faceBack);
        character_face->setPositionY(grid.sy * faceY);

        // A cloth taken down leaves the line at once, wet or dry: it is seen in one place only.
        // Its box on the line stays the spot that is tapped.
        if (hanging_complete) {
            image_wet_cloth[k]->setVisible(false);
            image_dry_cloth[k]->setVisible(false);
            image_thumb_cloth[k]->runAction(showAfter(basketReturn));
        }

        // A hang leaves the pegs on the line, a take-down takes them away.
        character_layer->setPositionX(grid.sx * clothes[k].characterX);
        for (Sprite* peg : {cloth_clip[2 * k - 1], cloth_clip[2 * k]})
            peg->setVisible(!hanging_complete);
        if (k == clothCount && hanging_complete)
            hand_pointer_3->setPositionX(DesignGrid::offScreen * grid.sx);

        setInput(false);
        character_hand_anim->runAction(sequence({armAnimation(), delay(restAfterArm),
                                                 callFunc([this] { character_default_satate(); }),
                                                 callFunc([] { setInput(true); })}));
        scheduleOnce("partice", [this](float dt) { partice(dt); }, rewardDelay);

        // Input is back at 2.8 s, the basket's pointer at 3.0 s: not over a cloth already picked.
        if (k <= clothCount - 1)
            hand_pointer_1->runAction(
                showAfterIf(pointerBack, hand_pointer_1, [this] { return !cloth_drag && !hanging_complete; }));
        else if (!hanging_complete)
            startDrying();
    }

    ++cloth_no;
    if (cloth_no == clothCount + 1) {
        cloth_no = 1;
        hanging_complete = true;
    }
}

void Cloth_dry::character_default_satate()
{
    const DesignGrid grid = DesignGrid::standard();
    character_layer->setPosition(grid.at(characterRest.x, characterRest.y));
    character_hand_anim->setVisible(false);
    character_back_hand->setVisible(true);
    character_face->setTexture(faceSide);
    character_face->setPositionY(grid.sy * faceY);
}

void Cloth_dry::startDrying()
{
    const DesignGrid grid = DesignGrid::standard();
    auto run = [&](Node* node, const SkyStep& step) {
        node->runAction(sequence({delay(step.delay), skyAction(node, step.action, grid)}));
    };
    for (const SkyStep& step : dayNight) {
        if (step.node) {
            run(this->*step.node, step);
        } else {
            for (int k = 1; k <= clothCount; ++k)
                run((this->*step.clothes)[k], step);
        }
    }
}

void Cloth_dry::partice(float)
{
    const DesignGrid grid = DesignGrid::standard();
    particle_effect = playReward(this, {"yanhua.plist", grid.at(512, 384), {grid.sx, grid.sy}, 1000, true});
}

void Cloth_dry::setting_open(float)
{
    pressSettingsPanel();
    AdmobHelper::AppLovin_FullAd();
}

PictureList Cloth_dry::pictures()
{
    using namespace drying;
    PictureList list = sharedPictures();
    addPictures(list, skyNodes);
    addPicture(list, dropArea);
    addPictures(list, basketBackNodes);
    addPictures(list, basketFrontNodes);
    addPictures(list, characterParts);
    addPictures(list, assetSeries(wetPicture, clothCount));
    addPictures(list, assetSeries(dryPicture, clothCount));
    addPictures(list, {"Cloth_Dry_Clip.png"});
    return list;
}
