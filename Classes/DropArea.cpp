/*
 * Builds a hidden, centred node whose design-unit size is brought to window units by its scale.
 */
#include "Classes/DropArea.h"

#include "engine/scene/Node.h"

eng::Node* addDropArea(eng::Node* screen, const DesignGrid& grid, const DropArea& area)
{
    auto node = eng::Node::create();
    node->setContentSize({area.width, area.height});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setScale(grid.sx, grid.sy);
    node->setPosition(grid.at(area.x, area.y));
    node->setVisible(false);
    // The screen keeps the node alive once the local pointer goes; the returned pointer doesn't
    // own it.
    screen->addChild(node.get());
    return node.get();
}
