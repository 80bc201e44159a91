#pragma once
// This header holds the screen layers and the colour layers.
#include "engine/platform/KeyCodes.h"
#include "engine/scene/Node.h"

namespace eng {

struct Touch;

// A full-window layer. Its lower-left corner goes to its position; its content size is the
// window size. It has its own single-touch listener (off until switched on) calling the
// virtual touch handlers below, and two key switches (back key, keyboard): while either is
// on, key releases reach onKeyReleased.
class Layer : public Node {
public:
    static RefPtr<Layer> create();
    Layer();
    ~Layer() override;
    // Builds the layer (content size, anchor placement). Screens override it, call it first
    // and return false when it fails.
    virtual bool init();

    // The layer's own touch listener: on, off.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    // Whether the layer's listener stops a claimed touch from reaching the listeners below.
    // Off by default.
    void setSwallowsTouches(bool swallow);
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypad_; }
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyboard_; }

    // Return true to claim the touch (then moves and the release follow).
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    // Key codes: KeyCode::Back (6) for the Android back key.
    virtual void onKeyReleased(int keyCode);
    // Whether a tap on the layer has left something carried (see EventDispatcher::setTapToCarry).
    virtual bool keepsTouchOnTap() const { return false; }

    // Keeps the layer's own listener, which only calls the handlers above.
    void cleanup() override;

private:
    RefPtr<TouchListener> touchListener_;
    bool keypad_ = false, keyboard_ = false;
};

// A layer filled with a colour with alpha, of a given size.
class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(Color4B color);              // window size
    static RefPtr<LayerColor> create(Color4B color, float width, float height);
    bool initWithColor(Color4B color, float width, float height);
    void setColor(Color4B c) { color_ = c; }
    Color4B getColor() const { return color_; }
    void draw(DrawContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

private:
    Color4B color_{0, 0, 0, 0};
};

// The root of a screen: window-sized, placed by its lower-left corner.
class Scene : public Node {
public:
    static RefPtr<Scene> create();
    Scene();
};

} // namespace eng
