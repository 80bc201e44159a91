#pragma once
// A row of a screen's table of plain picture nodes, and adding it: the picture at its design
// place, z-order and scale, shown or hidden from the start, kept in its member of the screen.
// The washing and the ironing tables are made of these rows.
#include "Classes/DesignGrid.h"
#include "Classes/GridSprite.h"
#include "engine/scene/Sprite.h"

template <class Screen>
struct PictureRow {
    eng::Sprite* Screen::*member;
    const char* image;
    int z;
    float x, y;
    float scale; // times (sx, sy)
    bool visible;
};

// The row's node, added to `parent` (the screen itself or one of its layers).
template <class Screen>
eng::Sprite* addRow(Screen* screen, eng::Node* parent, const DesignGrid& grid, const PictureRow<Screen>& row)
{
    eng::Sprite* sprite = addSprite(parent, grid, row.image, row.z, {row.x, row.y}, row.scale);
    sprite->setVisible(row.visible);
    screen->*row.member = sprite;
    return sprite;
}
