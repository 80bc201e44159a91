#include "engine/scene/RenderTexture.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/NodeContext.h"
#include "engine/scene/Sprite.h"
#include "engine/services/TextureCache.h"

namespace eng {

namespace {
Renderer* currentRenderer() { return nodeContext().textures().renderer(); }
} // namespace

RefPtr<RenderTexture> RenderTexture::create(int width, int height) {
    auto rt = makeRef<RenderTexture>();
    rt->width_ = width > 0 ? width : 0;
    rt->height_ = height > 0 ? height : 0;
    TextureHandle handle = 0;
    if (Renderer* r = currentRenderer(); r && rt->width_ > 0 && rt->height_ > 0) handle = r->createTarget(rt->width_, rt->height_);
    // Without a renderer the picture has its size but no pixels, so whatever shows it is
    // still laid out as it would be on screen.
    rt->texture_ = makeRef<Texture>(&nodeContext().textures(), std::string(), handle, rt->width_, rt->height_, true);
    rt->sprite_ = Sprite::createWithTexture(rt->texture_.get());
    rt->setContentSize(Size(static_cast<float>(rt->width_), static_cast<float>(rt->height_)));
    return rt;
}

RenderTexture::RenderTexture() { setAnchorPoint({0.5f, 0.5f}); }

RenderTexture::~RenderTexture() {
    if (pass_) end();
}

void RenderTexture::begin() { begin(Size(static_cast<float>(width_), static_cast<float>(height_))); }

void RenderTexture::begin(Size worldArea) {
    if (pass_) return;
    Renderer* r = currentRenderer();
    if (!r || !texture_ || texture_->handle() == 0) return;
    // World (0, 0) lands on pixel (0, 0) with no flip, so the stored picture is upside down.
    const bool stretched = worldArea.width > 0 && worldArea.height > 0;
    const AffineTransform worldToPicture =
        stretched ? AffineTransform::scaling(float(width_) / worldArea.width, float(height_) / worldArea.height)
                  : AffineTransform::identity();
    pass_ = std::make_unique<DrawContext>(r, worldToPicture);
    r->setTarget(texture_->handle());
    r->clear(0, 0, 0, 0);
    nodeContext().beginDrawing(pass_.get());
}

void RenderTexture::end() {
    if (!pass_) return;
    pass_->flush();
    nodeContext().endDrawing();
    if (Renderer* r = currentRenderer()) r->setTarget(0);
    pass_.reset();
}

void RenderTexture::saveToFile(const std::string& fileName) {
    saveName_ = fileName;
    nodeContext().addPendingSave(this);
}

bool RenderTexture::writePendingSave(const std::string& folder) {
    if (saveName_.empty()) return false;
    const std::string name = std::move(saveName_);
    saveName_.clear();
    Renderer* r = currentRenderer();
    if (!r || !texture_ || texture_->handle() == 0) {
        logWarning("render texture: nothing to save as %s", name.c_str());
        return false;
    }
    // Stored upside down; the file is upright. Read in bands of rows, each row put in its place
    // at once: read whole, the picture would be held twice more, by the read and by SDL's
    // OpenGL renderer while it reads.
    constexpr int kBand = 32;
    const size_t row = size_t(width_) * 4;
    std::vector<uint8_t> upright(row * size_t(height_)), band;
    r->setTarget(texture_->handle());
    bool read = true;
    for (int y = 0; y < height_ && read; y += kBand) {
        const int rows = std::min(kBand, height_ - y);
        read = r->readPixels(0, y, width_, rows, band) && band.size() >= row * size_t(rows);
        for (int i = 0; read && i < rows; ++i)
            std::copy_n(band.begin() + static_cast<long>(size_t(i) * row), row,
                        upright.begin() + static_cast<long>(size_t(height_ - 1 - y - i) * row));
    }
    r->setTarget(0);
    if (!read) {
        logWarning("render texture: cannot read the picture for %s", name.c_str());
        return false;
    }
    // The renderer's writer has said what failed.
    return r->writePng(folder + name, width_, height_, upright);
}

void RenderTexture::draw(DrawContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    // Shown like a sprite of the picture, as stored.
    if (sprite_) sprite_->draw(ctx, nodeToWorld, displayedOpacity);
}

} // namespace eng
