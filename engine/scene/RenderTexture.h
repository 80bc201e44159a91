#pragma once
// A render texture is an off-screen picture that a node tree is drawn into.
#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace eng {

class Sprite;
class Texture;

class RenderTexture : public Node {
public:
    static RefPtr<RenderTexture> create(int width, int height);
    RenderTexture();
    ~RenderTexture() override;

    // Between begin() and end(), Node::visit() draws into this picture (cleared to transparent
    // at begin()) instead of the screen; world point (0, 0) is its lower-left corner.
    void begin();
    // As begin(), with the world rectangle from (0, 0) to `worldArea` stretched over the whole
    // picture: a window of any size drawn into a picture of a fixed size. An empty area draws
    // as begin() does.
    void begin(Size worldArea);
    void end();

    // Asks for the picture to be written as a PNG with alpha, upright, into the writable
    // folder under `fileName`, when the engine next renders. It is written to a new file that
    // is then renamed into place. The render texture stays alive until the file is written,
    // even if nobody holds it.
    void saveToFile(const std::string& fileName);

    // The stored picture is upside down (as in the engines this mirrors): a sprite showing it
    // must be flipped vertically to look upright.
    Texture* getTexture() const { return texture_.get(); }
    // A sprite showing the picture (not flipped).
    Sprite* getSprite() const { return sprite_.get(); }

    // ---- for the runtime, which writes the saves asked for ---------------------------------
    // The file name asked for by saveToFile, "" when no save is waiting.
    const std::string& getPendingSaveName() const { return saveName_; }
    // Writes the waiting save as an upright PNG with alpha into `folder` (ending with '/')
    // through the platform renderer, and forgets the request. False when nothing was
    // waiting, there is no renderer, or the write failed; a failure is logged as one warning.
    bool writePendingSave(const std::string& folder);

    // Drawn in a tree, it shows its picture as stored.
    void draw(DrawContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

private:
    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
    int width_ = 0, height_ = 0;
    std::unique_ptr<DrawContext> pass_; // between begin() and end()
    std::string saveName_;
};

} // namespace eng
