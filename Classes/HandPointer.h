#pragma once
// The hand pointers of the activities, which show the child what to touch next: the picture
// "handPointer.png" at scale f, turned to point, bobbing from the start: `travel` and back,
// half a second each way, for ever.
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
};

// The pointer added to `parent`.
eng::Sprite* addHandPointer(eng::Node* parent, const DesignGrid& grid, const HandPointer& pointer);
