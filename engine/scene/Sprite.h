#pragma once
// A sprite is a node that shows one picture.
#include <string>

#include "engine/scene/Node.h"

namespace eng {

class Texture;

class Sprite : public Node {
public:
    // An empty sprite (size 0) that shows nothing.
    static RefPtr<Sprite> create();
    // The picture is looked up by file name through the texture cache. A picture that cannot
    // be loaded gives an empty sprite and one warning in the log.
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> createWithTexture(Texture* texture);
    Sprite();
    ~Sprite() override;

    // Changes the picture (through the texture cache) and the content size to its size.
    void setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    // The file name the picture came from ("" for an empty sprite or a render texture).
    const std::string& getFileName() const;

    // Mirrors the drawing only, never the bounding box.
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    // Tint multiplied into the picture (white: unchanged).
    void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }

    void draw(DrawContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

private:
    RefPtr<Texture> texture_;
    bool flipX_ = false, flipY_ = false;
    Color3B color_;
};

} // namespace eng
