#pragma once
// These are the small motions the activities share, each written once: a node is shown after a
// while (if it is still wanted then), and a node goes to and fro for ever (the hand pointers, the
// iron on the board).
#include <functional>

#include "engine/action/Actions.h"
#include "engine/core/Math.h"
#include "engine/scene/Node.h"

// Shows a node after `seconds`.
inline eng::ActionPtr showAfter(float seconds)
{
    using namespace eng;
    return sequence({delay(seconds), show()});
}

// Shows a node after `seconds`, if by then `stillNext` holds: a pointer shown late must not
// point at a step the child has already done.
inline eng::ActionPtr showAfterIf(float seconds, eng::Node* node, std::function<bool()> stillNext)
{
    using namespace eng;
    return sequence({delay(seconds), callFunc([node, stillNext = std::move(stillNext)] {
                         if (stillNext())
                             node->setVisible(true);
                     })});
}

// Moves for ever `there` and back again, `leg` seconds each way, with `rest` seconds between.
inline eng::ActionPtr toAndFro(eng::Vec2 there, float leg, float rest = 0)
{
    using namespace eng;
    if (rest > 0)
        return repeatForever(sequence({moveBy(leg, there), delay(rest), moveBy(leg, -there)}));
    return repeatForever(sequence({moveBy(leg, there), moveBy(leg, -there)}));
}
