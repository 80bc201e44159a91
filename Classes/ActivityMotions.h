#pragma once
// The small motions the activities share, each written once: a node shown after a while, and a
// to-and-fro for ever (the hand pointers', the iron's on the board).
#include "engine/action/Actions.h"
#include "engine/core/Math.h"

// Shows a node after `seconds`.
inline eng::ActionPtr showAfter(float seconds)
{
    using namespace eng;
    return sequence({delay(seconds), show()});
}

// Moves for ever `there` and back again, `leg` seconds each way, with `rest` seconds between.
inline eng::ActionPtr toAndFro(eng::Vec2 there, float leg, float rest = 0)
{
    using namespace eng;
    if (rest > 0)
        return repeatForever(sequence({moveBy(leg, there), delay(rest), moveBy(leg, -there)}));
    return repeatForever(sequence({moveBy(leg, there), moveBy(leg, -there)}));
}
