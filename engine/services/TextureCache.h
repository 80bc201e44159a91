#pragma once
// The texture cache holds pictures by file name, decoded once by the backend and shared.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/Platform.h"

namespace eng {

class FileSystem;
class TextureCache;

class Texture : public Ref {
public:
    // `cache`: the cache whose renderer made the picture, and lets go of it while it is still
    // the renderer in use.
    Texture(const TextureCache* cache, std::string file, TextureHandle handle, int width, int height,
            bool isTarget = false);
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
    const TextureCache* cache_;
    std::string file_;
    TextureHandle handle_;
    int width_, height_;
    mutable PixelBox stored_;
    mutable bool storedKnown_ = false;
    bool isTarget_;
};

// Pictures nothing holds any more are kept, the most recently used first, while all the
// pictures in the cache together stay within a memory budget: coming back to a screen just
// left finds its pictures ready instead of decoding them all again.
class TextureCache {
public:
    // The default budget: the pictures of the two screens a player goes to and fro between
    // (the level selection and an activity).
    static constexpr size_t kDefaultBudget = 24u << 20;

    // The renderer that makes the pictures (null: nothing draws, pictures have no size) and
    // the files they are read from; neither is owned.
    void use(Renderer* renderer, const FileSystem* files);
    Renderer* renderer() const { return renderer_; }

    // The picture of an asset file; null (and one warning per attempt) when it cannot be loaded.
    Texture* addImage(const std::string& file);
    Texture* getTextureForKey(const std::string& file) const;
    // Pictures a screen may show next, loaded now so that they are ready when it does: a
    // backend that decodes ahead starts on them at once, and a window makes them into textures
    // between frames. Taken in the order given while all the cache holds stays within its
    // budget (pictures nothing holds going first, the longest unused first); those past it are
    // left to be loaded when shown. They stay while the caller holds what it is given.
    std::vector<RefPtr<Texture>> loadAhead(const std::vector<std::string>& files);
    // Lets go of every picture nothing holds.
    void removeUnusedTextures();
    // Lets go of the pictures nothing holds, the longest unused first, until the cache is
    // within its budget.
    size_t keepWithinBudget(); // the bytes the cache holds after it
    void removeAll();
    size_t count() const { return textures_.size(); }
    // The files of the pictures in the cache, in the order of their names.
    std::vector<std::string> files() const;
    // Bytes of picture memory: 4 a pixel, a picture's whole size.
    void setBudget(size_t bytes) { budget_ = bytes; }
    size_t budget() const { return budget_; }
    size_t bytes() const;

private:
    struct Cached {
        RefPtr<Texture> texture;
        mutable uint64_t used = 0; // when it was last asked for
    };
    std::map<std::string, Cached> textures_;
    mutable uint64_t uses_ = 0;
    size_t budget_ = kDefaultBudget;
    Renderer* renderer_ = nullptr;
    const FileSystem* files_ = nullptr;
};

} // namespace eng
