#include "Classes/Highlight.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/View.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/TextureCache.h"

using namespace eng;

namespace {

// Over every picture of a screen, its popups included.
constexpr int ringZ = 20000;
// The ring stands this far outside what it shows, and is never smaller than a child's
// fingertip on the design grid.
constexpr float ringMargin = 36.0f;
constexpr float ringSmallest = 110.0f;
constexpr float ringLongest = 3.0f; // the ring is at most three times as long as it is high

// What a child sees of a node, in `screen`'s coordinates, wherever the node hangs: a picture
// without its transparent margins (where the backend knows them), any other node its box.
Rect boxIn(const Node* screen, const Node* node)
{
    const Size s = node->getContentSize();
    Rect seen(0, 0, s.width, s.height);
    if (auto* sprite = dynamic_cast<const Sprite*>(node); sprite && sprite->getTexture())
        seen = sprite->getTexture()->storedArea(seen, sprite->isFlippedX(), sprite->isFlippedY());
    const Vec2 corners[] = {{seen.minX(), seen.minY()}, {seen.maxX(), seen.minY()}, {seen.minX(), seen.maxY()},
                            {seen.maxX(), seen.maxY()}};
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (Vec2 c : corners) {
        const Vec2 p = screen->convertToNodeSpace(node->convertToWorldSpace(c));
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Rows of reading order, a band of this height each (screen layer units of 1024 x 768).
constexpr float rowHeight = 120.0f;

bool inputIsOn() { return Director::getInstance().getEventDispatcher().isEnabled(); }

bool sameThings(const std::vector<Usable>& a, const std::vector<Usable>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].node != b[i].node || a[i].kind != b[i].kind)
            return false;
    return true;
}

} // namespace

Usable spotOn(const Node* screen, Node* node, Usable::Kind kind, bool pointed)
{
    const Size s = node->getContentSize();
    const Vec2 at = screen->convertToNodeSpace(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    return {node, at, kind, pointed};
}

void Highlight::follow(Node* screen, std::function<std::vector<Usable>()> usable)
{
    usableNow_ = std::move(usable);
    // Until a key is first used the ring is not there, and nothing is worked out for it.
    screen->schedule("highlight", [this, screen](float dt) {
        if (shown_)
            update(screen, usableNow_(), dt, inputIsOn());
    });
}

void Highlight::create(Node* screen, bool scan, float scanSeconds)
{
    scan_ = scan;
    scanSeconds_ = scanSeconds > 0 ? scanSeconds : 1.5f;
    if (scan)
        show(screen);
}

void Highlight::show(Node* screen)
{
    shown_ = true;
    if (ring_)
        return;
    // Made when first wanted, so that a child who only drags has a screen without it.
    auto ring = Sprite::create("focus_ring.png");
    ring->setVisible(false);
    screen->addChild(ring, ringZ);
    ring->runAction(repeatForever(sequence({fadeTo(0.6f, 150), fadeTo(0.6f, 255)})));
    ring_ = ring.get();
}

Node* Highlight::current() const { return focus_ < usable_.size() ? usable_[focus_].node : nullptr; }

void Highlight::update(Node* screen, std::vector<Usable> usable, float dt, bool inputOn)
{
    // Reading order: rows from the top, each from the left.
    const float height = screen->getContentSize().height;
    const float band = rowHeight * (height > 0 ? height / 768.0f : 1.0f);
    std::stable_sort(usable.begin(), usable.end(), [band](const Usable& a, const Usable& b) {
        const int rowA = static_cast<int>(std::floor(-a.at.y / band));
        const int rowB = static_cast<int>(std::floor(-b.at.y / band));
        if (rowA != rowB)
            return rowA < rowB;
        return a.at.x < b.at.x;
    });
    const bool targets = !usable.empty() && usable.front().kind == Usable::Target;
    // The touch-down of a carry reaches the screen at the start of the next frame; until then
    // the things to take up are still listed.
    if (targets)
        awaitingCarry_ = 0;
    else if (awaitingCarry_ > 0)
        --awaitingCarry_;
    else
        carrying_ = false;
    if (!sameThings(usable, usable_)) {
        Node* was = current();
        usable_ = std::move(usable);
        focus_ = 0;
        bool found = false;
        for (size_t i = 0; i < usable_.size() && !found; ++i)
            if (usable_[i].pointed) {
                focus_ = i;
                found = true;
            }
        for (size_t i = 0; i < usable_.size() && !found; ++i)
            if (usable_[i].node == was) {
                focus_ = i;
                found = true;
            }
        scanClock_ = 0;
        // What the keys carry hangs over the place the ring shows.
        if (targets && carrying_)
            touch(screen, int(InputEvent::Type::TouchMove), usable_[focus_].at);
    } else {
        // The same things, perhaps moved a little (a basket sliding).
        for (size_t i = 0; i < usable_.size(); ++i)
            usable_[i].at = usable[i].at;
    }
    if (scan_ && shown_ && inputOn && !usable_.empty()) {
        scanClock_ += dt;
        if (scanClock_ >= scanSeconds_ - 1e-4f) {
            scanClock_ = 0;
            moveBy(screen, 1);
        }
    }
    inputOn_ = inputOn;
    place(screen);
}

void Highlight::place(Node* screen)
{
    Node* node = current();
    // While the screen takes no input nothing can be used, and the ring waits unseen.
    const bool visible = shown_ && node && !photo_ && inputOn_;
    if (!ring_)
        return;
    ring_->setVisible(visible);
    if (!visible)
        return;
    const Rect box = boxIn(screen, node);
    const Size ringSize = ring_->getContentSize();
    if (ringSize.width <= 0 || ringSize.height <= 0)
        return;
    float w = std::max(box.size.width + ringMargin, ringSmallest);
    float h = std::max(box.size.height + ringMargin, ringSmallest);
    w = std::min(w, h * ringLongest);
    h = std::min(h, w * ringLongest);
    ring_->setPosition({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    ring_->setScaleX(w / ringSize.width);
    ring_->setScaleY(h / ringSize.height);
}

void Highlight::moveBy(Node* screen, int step)
{
    if (usable_.empty())
        return;
    const int n = static_cast<int>(usable_.size());
    focus_ = static_cast<size_t>(((static_cast<int>(focus_) + step) % n + n) % n);
    if (carrying_)
        touch(screen, int(InputEvent::Type::TouchMove), usable_[focus_].at);
}

bool Highlight::key(Node* screen, int keyCode)
{
    if (!shown_ && usableNow_)
        update(screen, usableNow_(), 0, true);
    const bool wasShown = shown_;
    switch (keyCode) {
    case KeyCode::Left:
    case KeyCode::Up:
    case KeyCode::BackTab:
        show(screen);
        if (wasShown)
            moveBy(screen, -1);
        break;
    case KeyCode::Right:
    case KeyCode::Down:
    case KeyCode::Tab:
        show(screen);
        if (wasShown)
            moveBy(screen, 1);
        break;
    case KeyCode::Choose: {
        show(screen);
        if (usable_.empty())
            break;
        const Usable& u = usable_[focus_];
        using T = InputEvent::Type;
        if (u.kind == Usable::Target) {
            // A thing the keys took up is let go by the same touch; one a tap carries on is
            // let go by the next touch-down (EventDispatcher::setTapToCarry).
            if (!carrying_)
                touch(screen, int(T::TouchDown), u.at);
            touch(screen, int(T::TouchMove), u.at);
            touch(screen, int(T::TouchUp), u.at);
            carrying_ = false;
        } else if (u.kind == Usable::Carry) {
            touch(screen, int(T::TouchDown), u.at);
            carrying_ = true;
            awaitingCarry_ = 2;
        } else {
            touch(screen, int(T::TouchDown), u.at);
            touch(screen, int(T::TouchUp), u.at);
        }
        scanClock_ = 0;
        break;
    }
    default:
        return false;
    }
    place(screen);
    return true;
}

void Highlight::touch(Node* screen, int type, Vec2 at) const
{
    const Vec2 world = screen->convertToWorldSpace(at);
    Director& director = Director::getInstance();
    InputEvent e;
    e.type = static_cast<InputEvent::Type>(type);
    e.id = kNavigationFinger;
    if (View* view = director.getView())
        e.location = view->worldToView(world);
    else
        e.location = {world.x, director.getWinSize().height - world.y};
    director.queueEvent(e);
}

void Highlight::hideForPhoto()
{
    photo_ = true;
    if (ring_)
        ring_->setVisible(false);
}

void Highlight::showAfterPhoto() { photo_ = false; }
