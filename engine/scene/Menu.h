#pragma once
// This header holds the button menus and the image buttons.
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/scene/Layer.h"

namespace eng {

class Sprite;

// An image button: a normal and a pressed picture, an enabled switch, a tag, and a handler
// that receives the button as sender. Default anchor (0.5, 0.5); content size is the normal
// picture's size.
class MenuItemImage : public Node {
public:
    using Handler = std::function<void(Ref* sender)>;
    static RefPtr<MenuItemImage> create(const std::string& normalFile, const std::string& pressedFile,
                                        Handler handler);
    MenuItemImage();
    ~MenuItemImage() override;

    // Replace the pictures (the content size follows the normal one).
    void setNormalImage(RefPtr<Node> image);
    void setSelectedImage(RefPtr<Node> image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selected_.get(); }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setCallback(Handler h) { handler_ = std::move(h); }
    // A round button's picture is the disc inside its box: a finger on a corner of the box is
    // on whatever lies under it, not on the button.
    void setRound(bool round) { round_ = round; }
    bool isRound() const { return round_; }
    // Whether a world point lies on the button's visible picture.
    bool isUnder(Vec2 world) const;

    // The pressed look while a finger stays on the button, and the release over it.
    void selected();
    void unselected();
    bool isSelected() const { return isSelected_; }
    void activate();

    // Taken out of its screen, a button forgets its handler (which may hold the screen).
    void cleanup() override;

private:
    void showCurrentImage();
    RefPtr<Node> normal_, selected_;
    Handler handler_;
    bool enabled_ = true;
    bool isSelected_ = false;
    bool round_ = false;
};

// A container of image buttons. Placed by its lower-left corner (default position (0, 0));
// items sit at (0, 0) inside it unless moved. Claims and swallows a touch-down that falls on
// an enabled item of an enabled menu whose ancestors are all visible; the item shows its
// pressed picture while the finger stays on it and its handler runs on release over it.
class Menu : public Layer {
public:
    static RefPtr<Menu> create();
    static RefPtr<Menu> create(std::initializer_list<MenuItemImage*> items);
    Menu();
    ~Menu() override;
    bool init() override;
    // Keeps the menu's own listener.
    void cleanup() override;

    void addItem(MenuItemImage* item);
    // A disabled menu claims nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    MenuItemImage* itemAt(Vec2 world) const;
    bool enabled_ = true;
    RefPtr<MenuItemImage> tracked_; // the item the finger went down on
    RefPtr<TouchListener> menuListener_;
};

} // namespace eng
