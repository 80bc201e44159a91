#pragma once
// addSprite adds a picture node as the activities add them: it places the node at a design
// position through the screen's grid, scales it (sx, sy) times its own factor and adds it to its
// parent at a z-order.
//
//     addSprite(this, grid, "Machine_11.png", 5, {470, 440}, 1.3f);       // "scale 1.3 f"
//     addSprite(this, grid, "Cloth_Dry_String.png", 0, {480, 640}, 2, 1); // twice as wide
#include <string>

#include "Classes/DesignGrid.h"
#include "engine/core/Math.h"

namespace eng {
class Node;
class Sprite;
}

// Scaled (sx, sy) times `scale`.
eng::Sprite* addSprite(eng::Node* parent, const DesignGrid& grid, const std::string& image, int z, eng::Vec2 at,
                       float scale = 1.0f);
// Scaled (sx * scaleX, sy * scaleY).
eng::Sprite* addSprite(eng::Node* parent, const DesignGrid& grid, const std::string& image, int z, eng::Vec2 at,
                       float scaleX, float scaleY);
