/*
 * Derives the scale factors from the director's window size on every call, so a grid already
 * stored doesn't follow a later resize.
 */
#include "Classes/DesignGrid.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"

namespace {
eng::Size winSize() { return eng::Director::getInstance().getWinSize(); }
} // namespace

DesignGrid DesignGrid::standard()
{
    const eng::Size w = winSize();
    return {w.width / 1024.0f, w.height / 768.0f};
}

DesignGrid DesignGrid::portrait()
{
    const eng::Size w = winSize();
    return {w.width / 768.0f, w.height / 1024.0f};
}

float DesignGrid::uniform()
{
    // On a 2048 x 768 window sx is 2 and sy is 1, giving 1.5.
    const DesignGrid g = standard();
    return (g.sx + g.sy) / 2.0f;
}

void DesignGrid::scaleNode(eng::Node* node, float extra) const
{
    node->setScale(sx * extra, sy * extra);
}
