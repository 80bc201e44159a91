/*
 * Builds a hand pointer by placing its picture through addSprite, then turning it and starting its
 * bob.
 */
#include "Classes/HandPointer.h"

#include "Classes/ActivityMotions.h"
#include "Classes/GridSprite.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr float pointerLeg = 0.5f; // each way
} // namespace

eng::Sprite* addHandPointer(eng::Node* parent, const DesignGrid& grid, const HandPointer& pointer)
{
    eng::Sprite* hand = addSprite(parent, grid, "handPointer.png", pointer.z, pointer.at);
    hand->setRotation(pointer.rotation);
    hand->setVisible(pointer.visible);
    // The bob starts even on a hidden pointer, so showing one later takes no restart.
    hand->runAction(toAndFro(grid.at(pointer.travel.x, pointer.travel.y), pointerLeg));
    if (pointer.flipped)
        hand->setFlippedX(true);
    return hand;
}
