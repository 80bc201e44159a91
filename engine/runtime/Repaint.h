#pragma once
// What of an off-screen picture must be drawn again for it to show a new draw list, when it
// shows an older one: nothing, a few rectangles, or all of it. Drawing the new list under each
// rectangle's clip leaves the picture as if it had been drawn whole.
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/scene/DrawList.h"

namespace eng {

struct Repaint {
    bool whole = true;
    std::vector<PixelBox> rects; // target pixels, apart from one another; none: nothing changed
};

// `before` null: the picture shows nothing known yet.
Repaint repaintBetween(const DrawList* before, const DrawList& now, int width, int height);

} // namespace eng
