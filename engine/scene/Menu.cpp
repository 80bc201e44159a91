/*
 * Turns touches into button presses. A menu's listener finds the item under a touch-down, holds it
 * in tracked_, switches its pressed look as the finger moves off and back, and runs its handler if
 * the finger lifts over it. Items add no listener of their own: they answer whether a point is on
 * them and swap two child pictures. Menu::init() must run before touches can arrive, as it makes
 * the listener.
 */
#include "engine/scene/Menu.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"

namespace eng {

// ---- MenuItemImage --------------------------------------------------------------------------

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalFile, const std::string& pressedFile,
                                            Handler handler) {
    auto item = makeRef<MenuItemImage>();
    item->setNormalImage(Sprite::create(normalFile));
    if (!pressedFile.empty()) item->setSelectedImage(Sprite::create(pressedFile));
    item->setCallback(std::move(handler));
    return item;
}

MenuItemImage::MenuItemImage() { setAnchorPoint({0.5f, 0.5f}); }

MenuItemImage::~MenuItemImage() = default;

void MenuItemImage::setNormalImage(RefPtr<Node> image) {
    // Setting the same picture again must stop here: removeChild() would clean it up, ending its
    // actions and timers.
    if (image == normal_) return;
    if (normal_) removeChild(normal_.get());
    normal_ = std::move(image);
    if (normal_) {
        normal_->setAnchorPoint({0, 0});
        normal_->setPosition(0, 0);
        addChild(normal_.get());
        setContentSize(normal_->getContentSize());
    } else {
        setContentSize(Size(0, 0));
    }
    showCurrentImage();
}

// The content size stays that of the normal picture, so the touch area does not change with the
// pressed look.
void MenuItemImage::setSelectedImage(RefPtr<Node> image) {
    if (image == selected_) return;
    if (selected_) removeChild(selected_.get());
    selected_ = std::move(image);
    if (selected_) {
        selected_->setAnchorPoint({0, 0});
        selected_->setPosition(0, 0);
        addChild(selected_.get());
    }
    showCurrentImage();
}

void MenuItemImage::showCurrentImage() {
    // Without a pressed picture the normal one stays shown.
    const bool pressedLook = isSelected_ && selected_;
    if (normal_) normal_->setVisible(!pressedLook);
    if (selected_) selected_->setVisible(pressedLook);
}

void MenuItemImage::selected() {
    isSelected_ = true;
    showCurrentImage();
}

void MenuItemImage::unselected() {
    isSelected_ = false;
    showCurrentImage();
}

void MenuItemImage::activate() {
    if (!enabled_ || !handler_) return;
    // The handler may remove this button (or its whole screen); keep both alive until it ends.
    RefPtr<MenuItemImage> keep(this);
    // A copy, because cleanup() clears handler_ and may be called from inside the handler.
    Handler h = handler_;
    h(this);
}

// The test runs in the button's own space, so scale and rotation count. In a round 100 by 100
// button, (5, 5) is in the box but about 64 from the centre, beyond the radius of 50.
bool MenuItemImage::isUnder(Vec2 world) const {
    const Vec2 local = convertToNodeSpace(world);
    const Size s = getContentSize();
    const Rect box(0, 0, s.width, s.height);
    if (!box.containsPoint(local)) return false;
    return !round_ || box.ellipseContainsPoint(local);
}

// A button put back on a screen needs setCallback() again; until then activate() does nothing.
void MenuItemImage::cleanup() {
    Node::cleanup();
    handler_ = nullptr;
}

// ---- Menu -----------------------------------------------------------------------------------

RefPtr<Menu> Menu::create() {
    auto m = makeRef<Menu>();
    if (!m->init()) return nullptr;
    return m;
}

RefPtr<Menu> Menu::create(std::initializer_list<MenuItemImage*> items) {
    auto m = create();
    if (!m) return nullptr;
    for (MenuItemImage* item : items) m->addItem(item);
    return m;
}

Menu::Menu() = default;

Menu::~Menu() {
    if (menuListener_) {
        menuListener_->enabled = false;
        menuListener_->onTouchBegan = nullptr;
        menuListener_->onTouchMoved = nullptr;
        menuListener_->onTouchEnded = nullptr;
        menuListener_->onTouchCancelled = nullptr;
    }
}

bool Menu::init() {
    if (!Layer::init()) return false;
    setPosition(0, 0);
    // A second init() must not register the listener twice.
    if (menuListener_) return true;
    menuListener_ = TouchListener::create();
    menuListener_->swallowTouches = true;
    menuListener_->onTouchBegan = [this](Touch* t) {
        if (!enabled_ || !isVisible() || !isRunning()) return false;
        for (Node* p = getParent(); p; p = p->getParent())
            if (!p->isVisible()) return false;
        MenuItemImage* item = itemAt(t->getLocation());
        if (!item) return false;
        tracked_ = item;
        item->selected();
        return true;
    };
    menuListener_->onTouchMoved = [this](Touch* t) {
        if (!tracked_) return;
        // itemAt() gives the topmost item, so sliding under another button counts as leaving this
        // one.
        const bool over = itemAt(t->getLocation()) == tracked_.get();
        if (over != tracked_->isSelected()) over ? tracked_->selected() : tracked_->unselected();
    };
    menuListener_->onTouchEnded = [this](Touch* t) {
        // Taken out first, so a handler that gets back into the menu finds no press in progress.
        RefPtr<MenuItemImage> item = std::move(tracked_);
        if (!item) return;
        // The handler may drop the menu, whose destructor clears this very function; that must
        // wait until activate() returns.
        RefPtr<Menu> keep(this);
        // An item disabled or hidden while held is skipped by itemAt(), so its handler does not
        // run.
        const bool over = itemAt(t->getLocation()) == item.get();
        item->unselected();
        if (over) item->activate();
    };
    menuListener_->onTouchCancelled = [this](Touch*) {
        RefPtr<MenuItemImage> item = std::move(tracked_);
        if (item) item->unselected();
    };
    addTouchListener(menuListener_);
    return true;
}

void Menu::cleanup() {
    // Empties the listener list and puts back the layer's own; the menu's must be added after
    // this.
    Layer::cleanup();
    tracked_.reset();
    if (menuListener_) addTouchListener(menuListener_);
}

void Menu::addItem(MenuItemImage* item) {
    if (item) addChild(item);
}

MenuItemImage* Menu::itemAt(Vec2 world) const {
    // What is drawn on top is asked first.
    const auto& kids = getChildren();
    // Children come sorted in drawing order, hence the walk from the back. Those that are not
    // buttons are passed over and block nothing.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->isUnder(world)) return item;
    }
    return nullptr;
}

} // namespace eng
