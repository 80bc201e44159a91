/*
 * Keeps one shared texture per file name and picks which ones leave when memory runs short.
 * addImage answers from the map first; otherwise it works out a path, has the renderer load it and
 * stores the result with a rising use number. That number sets the order of eviction in
 * keepWithinBudget, which takes just the textures whose single reference is the map's own.
 * Textures reach the renderer through a raw pointer back to the cache, so the cache has to outlive
 * them.
 */
#include "engine/services/TextureCache.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"

namespace eng {

Texture::Texture(const TextureCache* cache, std::string file, TextureHandle handle, int width, int height, bool isTarget)
    : cache_(cache), file_(std::move(file)), handle_(handle), width_(width), height_(height), isTarget_(isTarget)
{
}

Rect Texture::storedArea(const Rect& whole, bool flipX, bool flipY) const
{
    // The flag is set before the question is put, so a missing renderer or an empty answer is not
    // asked about again.
    if (!storedKnown_) {
        storedKnown_ = true;
        if (Renderer* r = cache_ ? cache_->renderer() : nullptr; r && handle_ != 0) stored_ = r->storedPart(handle_);
    }
    if (stored_.empty() || width_ <= 0 || height_ <= 0) return whole;
    const float kx = whole.size.width / float(width_), ky = whole.size.height / float(height_);
    // The stored box counts from the top left, the result from the bottom left. In a 100 x 50
    // picture with a box at (10, 5) of 60 x 20, left is 10, or 100 - 10 - 60 = 30 when flipped;
    // bottom is 50 - 5 - 20 = 25, or 5 when flipped.
    const int left = flipX ? width_ - stored_.x - stored_.width : stored_.x;
    const int bottom = flipY ? stored_.y : height_ - stored_.y - stored_.height;
    return Rect(whole.origin.x + float(left) * kx, whole.origin.y + float(bottom) * ky, float(stored_.width) * kx,
                float(stored_.height) * ky);
}

Texture::~Texture()
{
    if (handle_ == 0) return;
    if (Renderer* r = cache_ ? cache_->renderer() : nullptr) r->destroyTexture(handle_);
}

void TextureCache::use(Renderer* renderer, const FileSystem* files)
{
    renderer_ = renderer;
    files_ = files;
}

Texture* TextureCache::addImage(const std::string& file)
{
    if (file.empty()) return nullptr;
    if (Texture* t = getTextureForKey(file)) return t;
    Renderer* renderer = renderer_;
    if (!renderer) {
        // Nothing draws: the picture exists but has no size.
        auto t = makeRef<Texture>(this, file, 0, 0, 0);
        // Cached like a loaded picture, so later requests get this same sizeless object until it
        // is removed.
        textures_[file] = Cached{t, ++uses_};
        return t.get();
    }
    std::string path = files_ ? files_->fullPathForAsset(file) : std::string();
    // When the look-up finds nothing, an absolute name, or any name without a file system, is
    // tried as it stands; others are tried in the asset folder.
    if (path.empty()) path = file.front() == '/' || !files_ ? file : files_->assetDir() + file;
    int width = 0, height = 0;
    const TextureHandle handle = renderer->loadTexture(path, width, height);
    // The size decides, not the handle. A failure is not cached, so the next request tries the
    // load again.
    if (width <= 0 || height <= 0) {
        if (handle) renderer->destroyTexture(handle);
        logWarning("cannot load picture %s", file.c_str());
        return nullptr;
    }
    auto t = makeRef<Texture>(this, file, handle, width, height);
    textures_[file] = Cached{t, ++uses_};
    return t.get();
}

Texture* TextureCache::getTextureForKey(const std::string& file) const
{
    auto it = textures_.find(file);
    if (it == textures_.end()) return nullptr;
    it->second.used = ++uses_; // asked for again: the last to go
    return it->second.texture.get();
}

namespace {
// Widened before multiplying, so large pictures do not overflow int. 100 x 50 gives 20000 bytes.
size_t bytesOf(const Texture& t) { return size_t(t.width()) * size_t(t.height()) * 4; }
} // namespace

std::vector<RefPtr<Texture>> TextureCache::loadAhead(const std::vector<std::string>& files)
{
    std::vector<RefPtr<Texture>> held;
    for (const std::string& file : files) {
        if (std::any_of(held.begin(), held.end(), [&](const RefPtr<Texture>& t) { return t->file() == file; })) continue;
        // Has to be read before addImage, which puts the file in the map. A known picture adds no
        // bytes and needs no budget check.
        const bool known = textures_.count(file) > 0;
        RefPtr<Texture> t(addImage(file));
        if (!t) continue;
        if (!known) {
            // Made room for by pictures nothing holds; one that does not fit goes again before
            // its pixels are ever decoded, and so do the rest.
            if (keepWithinBudget() > budget_) {
                // The reference in `t` kept the new picture out of keepWithinBudget's reach, so it
                // is taken out by hand.
                t.reset();
                textures_.erase(file);
                break;
            }
        }
        held.push_back(std::move(t));
    }
    return held;
}

size_t TextureCache::bytes() const
{
    size_t total = 0;
    for (const auto& [file, cached] : textures_) total += bytesOf(*cached.texture);
    return total;
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.texture->referenceCount() == 1) it = textures_.erase(it);
        else ++it;
    }
}

size_t TextureCache::keepWithinBudget()
{
    size_t total = bytes();
    if (total <= budget_ && budget_ > 0) return total;
    // Erasing from a std::map leaves iterators to its other entries valid, so they can be
    // collected, sorted and then erased one by one.
    std::vector<std::map<std::string, Cached>::iterator> unused;
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second.texture->referenceCount() == 1) unused.push_back(it);
    std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) { return a->second.used < b->second.used; });
    for (const auto& it : unused) {
        // A budget of 0 keeps nothing unused, pictures without pixels included.
        if (total <= budget_ && budget_ > 0) break;
        total -= bytesOf(*it->second.texture);
        textures_.erase(it);
    }
    // Can still be above the budget when held pictures alone exceed it; loadAhead relies on seeing
    // that.
    return total;
}

std::vector<std::string> TextureCache::files() const
{
    std::vector<std::string> names;
    for (const auto& [file, cached] : textures_) names.push_back(file);
    return names;
}

void TextureCache::removeAll() { textures_.clear(); }

} // namespace eng
