/*
 * Creates picture nodes and hangs them on a parent; the form with one factor passes it on twice to
 * the form with two, which does the work.
 */
#include "Classes/GridSprite.h"

#include "engine/scene/Sprite.h"

eng::Sprite* addSprite(eng::Node* parent, const DesignGrid& grid, const std::string& image, int z, eng::Vec2 at,
                       float scale)
{
    return addSprite(parent, grid, image, z, at, scale, scale);
}

eng::Sprite* addSprite(eng::Node* parent, const DesignGrid& grid, const std::string& image, int z, eng::Vec2 at,
                       float scaleX, float scaleY)
{
    auto sprite = eng::Sprite::create(image);
    sprite->setScale(grid.sx * scaleX, grid.sy * scaleY);
    sprite->setPosition(grid.at(at.x, at.y));
    parent->addChild(sprite, z);
    // The caller gets a plain pointer and owns nothing.
    return sprite;
}
