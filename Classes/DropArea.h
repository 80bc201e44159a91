#pragma once
// A DropArea is where a carried thing counts as let go on its target as the child sees it: the open
// drum's window, a whole basket, the clothes line along its length, the ironing board. It is an
// invisible node of the screen, so that its box is placed and scaled like every picture of the
// screen, on every window.
//
//     constexpr DropArea drumWindow = {535, 385, 216, 216};   // centre and size, design units
//     drum_window_area = addDropArea(this, grid, drumWindow);
#include "Classes/DesignGrid.h"

namespace eng {
class Node;
}

struct DropArea {
    float x, y;          // centre, design units
    float width, height; // design units
};

// The area's node, added hidden to `screen`.
eng::Node* addDropArea(eng::Node* screen, const DesignGrid& grid, const DropArea& area);
