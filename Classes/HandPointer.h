#pragma once
// The activities' hand pointers show the child what to touch next. Each is the picture
// "handPointer.png" at scale f, turned to point (and flipped, on the drying screen), and it bobs
// from the start: `travel` and back, half a second each way, for ever. The activities' pointer
// tables are made of PointerRows.
#include "Classes/DesignGrid.h"
#include "engine/core/Math.h"

namespace eng {
class Node;
class Sprite;
}

struct HandPointer {
    int z;
    eng::Vec2 at;     // design units
    float rotation;   // degrees
    eng::Vec2 travel; // design units
    bool visible;
    bool flipped = false; // mirrored left to right
};

// A row of a screen's table of hand pointers: the pointer, kept in its member of the screen.
template <class Screen>
struct PointerRow {
    eng::Sprite* Screen::*member;
    HandPointer pointer;
};

// The pointer added to `parent`.
eng::Sprite* addHandPointer(eng::Node* parent, const DesignGrid& grid, const HandPointer& pointer);

// The row's pointer, added to the screen.
template <class Screen>
eng::Sprite* addPointerRow(Screen* screen, const DesignGrid& grid, const PointerRow<Screen>& row)
{
    return screen->*row.member = addHandPointer(screen, grid, row.pointer);
}
