#include "engine/scene/Sprite.h"

#include "engine/scene/DrawContext.h"
#include "engine/scene/NodeContext.h"
#include "engine/services/TextureCache.h"

namespace eng {

RefPtr<Sprite> Sprite::create() { return makeRef<Sprite>(); }

RefPtr<Sprite> Sprite::create(const std::string& file) {
    auto s = makeRef<Sprite>();
    s->setTexture(file);
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture) {
    auto s = makeRef<Sprite>();
    s->setTexture(texture);
    return s;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite::~Sprite() = default;

void Sprite::setTexture(const std::string& file) {
    // The cache reports a picture it cannot load; the sprite then shows nothing.
    setTexture(nodeContext().textures().addImage(file));
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    if (texture_)
        setContentSize(Size(static_cast<float>(texture_->width()), static_cast<float>(texture_->height())));
    else
        setContentSize(Size(0, 0));
}

const std::string& Sprite::getFileName() const {
    static const std::string none;
    return texture_ ? texture_->file() : none;
}

void Sprite::draw(DrawContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    // Handle 0: a picture with a size but no pixels (a render texture nothing can draw into).
    if (!texture_ || texture_->handle() == 0) return;
    const Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0) return;
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(v0, v1);
    const Color4B c{color_.r, color_.g, color_.b, displayedOpacity};
    // A picture with actions running is mostly on the move, or changing as it stands.
    const DrawContext::ChangingEveryFrame changing(ctx, ctx.recording() && getNumberOfRunningActions() > 0);
    ctx.drawQuad(texture_.get(), texture_->storedArea(Rect(0, 0, s.width, s.height), flipX_, flipY_), nodeToWorld, u0,
                 v0, u1, v1, c, Blend::Alpha);
}

} // namespace eng
