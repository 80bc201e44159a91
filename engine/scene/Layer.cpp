/*
 * Provides the touch-hearing layer that screens build on, a layer filled with one colour, and the
 * scene node. Each layer makes one listener in its constructor and forwards the listener's calls
 * to its own handlers. That listener is reference-counted but calls back through a bare pointer to
 * the layer, so the destructor has to unhook it.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/DrawContext.h"
#include "engine/scene/NodeContext.h"
#include "engine/scene/Touch.h"

namespace eng {

RefPtr<Layer> Layer::create() {
    // When init() fails the caller gets null, and the half-made layer is released with l.
    auto l = makeRef<Layer>();
    if (!l->init()) return nullptr;
    return l;
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(nodeContext().designSize());
    touchListener_ = TouchListener::create();
    // A new layer hears no touches until setTouchEnabled(true).
    touchListener_->enabled = false;
    // The handlers are virtual, so screens get their own touches through this one listener.
    touchListener_->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    touchListener_->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    touchListener_->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    touchListener_->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    // The answer is asked for at each call, not stored here, so it can change during the layer's
    // life.
    touchListener_->holdsOnTap = [this] { return keepsTouchOnTap(); };
    addTouchListener(touchListener_);
}

Layer::~Layer() {
    // Someone may still hold the listener (a touch in progress); it must not call into us.
    touchListener_->enabled = false;
    // A handler added in the constructor must be cleared here too.
    touchListener_->onTouchBegan = nullptr;
    touchListener_->onTouchMoved = nullptr;
    touchListener_->onTouchEnded = nullptr;
    touchListener_->onTouchCancelled = nullptr;
    touchListener_->holdsOnTap = nullptr;
}

bool Layer::init() {
    setContentSize(nodeContext().designSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) { touchListener_->enabled = enabled; }
bool Layer::isTouchEnabled() const { return touchListener_->enabled; }
void Layer::setSwallowsTouches(bool swallow) { touchListener_->swallowTouches = swallow; }
void Layer::setKeypadEnabled(bool enabled) { keypad_ = enabled; }
void Layer::setKeyboardEnabled(bool enabled) { keyboard_ = enabled; }

void Layer::cleanup() {
    Node::cleanup();
    // This comes after the base class's cleanup, so the layer ends up with its listener whatever
    // that step removed. When a scene leaves for good, dismantle() runs later and drops it again.
    addTouchListener(touchListener_);
}

bool Layer::onTouchBegan(Touch*) { return false; }
void Layer::onTouchMoved(Touch*) {}
void Layer::onTouchEnded(Touch*) {}
void Layer::onTouchCancelled(Touch*) {}
void Layer::onKeyReleased(int) {}

// ---- LayerColor -----------------------------------------------------------------------------

RefPtr<LayerColor> LayerColor::create(Color4B color) {
    // The size is read once, so a later change of design size does not resize the layer.
    const Size s = nodeContext().designSize();
    return create(color, s.width, s.height);
}

RefPtr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    auto l = makeRef<LayerColor>();
    if (!l->initWithColor(color, width, height)) return nullptr;
    return l;
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    if (!Layer::init()) return false;
    color_ = color;
    // Layer::init() has just set the design size, so the requested size must be set after it.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(DrawContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    const Size s = getContentSize();
    Color4B c = color_;
    // The two alphas multiply as fractions of 255, rounded down: 128 under a displayed opacity of
    // 200 gives 25600 / 255 = 100.
    c.a = static_cast<uint8_t>(unsigned(c.a) * displayedOpacity / 255);
    ctx.drawQuad(nullptr, Rect(0, 0, s.width, s.height), nodeToWorld, 0, 0, 1, 1, c, Blend::Alpha);
}

// ---- Scene ----------------------------------------------------------------------------------

RefPtr<Scene> Scene::create() { return makeRef<Scene>(); }

// The design size is read during construction, so it should be settled before a scene is made.
Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(nodeContext().designSize());
}

} // namespace eng
