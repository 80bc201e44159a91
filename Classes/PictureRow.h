#pragma once
// A PictureRow is a row of a screen's table of plain picture nodes. Adding one puts the picture at
// its design place and z-order, scaled (sx, sy) times its own factors, shown or hidden, at its
// opacity and anchor from the start, and keeps it in its member of the screen. Every screen's
// picture tables are made of these rows:
//
//     {&ClothWash_view::machine, "Machine_11.png", 5, 470, 440, 1.3f, 1.3f},  // "scale 1.3 f"
//     {&Cloth_dry::night_bg, "Cloth_Dry_bg.png", 0, 512, 384, .opacity = 0},  // transparent
#include <cstdint>

#include "Classes/DesignGrid.h"
#include "Classes/GridSprite.h"
#include "engine/core/Math.h"
#include "engine/scene/Sprite.h"

template <class Screen>
struct PictureRow {
    eng::Sprite* Screen::*member;
    const char* image;
    int z;
    float x, y;                   // design units
    float scaleX = 1, scaleY = 1; // times (sx, sy)
    bool visible = true;
    uint8_t opacity = 255;
    eng::Vec2 anchor = {0.5f, 0.5f};
};

// The row's node, added to `parent` (the screen itself or one of its layers).
template <class Screen>
eng::Sprite* addRow(Screen* screen, eng::Node* parent, const DesignGrid& grid, const PictureRow<Screen>& row)
{
    eng::Sprite* sprite = addSprite(parent, grid, row.image, row.z, {row.x, row.y}, row.scaleX, row.scaleY);
    sprite->setVisible(row.visible);
    sprite->setOpacity(row.opacity);
    sprite->setAnchorPoint(row.anchor);
    screen->*row.member = sprite;
    return sprite;
}
