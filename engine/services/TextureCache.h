#pragma once
// Pictures by file name, decoded once by the backend and shared.
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/platform/Platform.h"

namespace eng {

class Texture : public Ref {
public:
    Texture(std::string file, TextureHandle handle, int width, int height, bool isTarget = false);
    ~Texture() override;
    const std::string& file() const { return file_; }
    TextureHandle handle() const { return handle_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool isRenderTarget() const { return isTarget_; }
    // Where the texture's pixels go when the whole picture is drawn over `whole` (node space,
    // y up), mirrored as asked: all of `whole`, or the part the stored pixels cover when the
    // backend left out transparent margins.
    // The backend is asked at the first draw, when it has the pixels.
    Rect storedArea(const Rect& whole, bool flipX = false, bool flipY = false) const;

private:
    std::string file_;
    TextureHandle handle_;
    int width_, height_;
    mutable PixelBox stored_;
    mutable bool storedKnown_ = false;
    bool isTarget_;
};

class TextureCache {
public:
    // The picture of an asset file; null (and one warning per attempt) when it cannot be loaded.
    Texture* addImage(const std::string& file);
    Texture* getTextureForKey(const std::string& file) const;
    void removeUnusedTextures();
    void removeAll();
    size_t count() const { return textures_.size(); }

private:
    std::map<std::string, RefPtr<Texture>> textures_;
};

} // namespace eng
