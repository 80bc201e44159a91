// Image buttons in button menus, driven by injected touches.
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Touch.h"
#include "engine/testing/Headless.h"
#include "scene_support.h"

namespace {

using namespace eng;

// The screen under the menu: it claims every touch that reaches it.
class Screen : public Layer {
public:
    // The base init must succeed before touches are switched on. Nothing calls init on its own
    // here, so SetUp calls it by hand after makeRef.
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    // Returning true claims the touch. Counting only the began phase means one full press and
    // release adds one, however often the finger moves.
    bool onTouchBegan(Touch*) override {
        ++touchesReached;
        return true;
    }
    int touchesReached = 0;
};

// Members are public because the Blocker functions get a Menus& and change its menu, item or
// container from outside the class.
class Menus : public ::testing::Test {
public:
    // Both statics are set up on the first call and shared by every test in the process, so the
    // pictures are written once. They exist before Headless is built, since its constructor takes
    // the folder's path.
    static eng::testing::Headless::Options options() {
        static scene_test::PictureFolder folder;
        static const bool filled = [] {
            folder.png("btn.png", 100, 50);
            folder.png("btn_on.png", 100, 50);
            return true;
        }();
        (void)filled;
        eng::testing::Headless::Options o;
        o.assetDir = folder.dir();
        return o;
    }
    Menus() : h(options()) {}
    void SetUp() override {
        auto scene = Scene::create();
        screen = makeRef<Screen>();
        ASSERT_TRUE(screen->init());
        scene->addChild(screen);
        // The sender handed to the callback must be the item itself, which is checked on each
        // press.
        item = MenuItemImage::create("btn.png", "btn_on.png", [this](Ref* sender) {
            ++presses;
            EXPECT_EQ(sender, item.get());
        });
        item->setPosition(200, 300); // covers x 150..250, y 275..325
        menu = Menu::create({item.get()});
        // This extra node between screen and menu gives the tests an ancestor to hide or remove
        // without touching the screen, which must go on counting touches.
        container = Node::create();
        container->addChild(menu);
        screen->addChild(container);
        h.run(scene);
        h.step();
    }
    // Both halves must hold, the selected picture shown and the normal one hidden, so a state with
    // both visible does not count as pressed.
    bool pressedLook() const {
        return item->getSelectedImage()->isVisible() && !item->getNormalImage()->isVisible();
    }
    // World (design) point to the view pixels the platform reports: origin top left.
    void down(float x, float y) { h.touchDown(x, 768 - y), h.step(); }
    // World y runs upwards and view y downwards, so y 320 is sent as 448. The step lets a frame
    // pass before the test looks at the result.
    void move(float x, float y) { h.touchMove(x, 768 - y), h.step(); }
    void up(float x, float y) { h.touchUp(x, 768 - y), h.step(); }

    // Declared first, so it is built before the node references below and destroyed after them.
    eng::testing::Headless h;
    RefPtr<Screen> screen;
    RefPtr<MenuItemImage> item;
    RefPtr<Menu> menu;
    RefPtr<Node> container;
    int presses = 0;
};

TEST_F(Menus, AnItemIsSizedByItsNormalPictureAndIsAChildOfTheMenu) {
    EXPECT_EQ(item->getContentSize(), Size(100, 50));
    EXPECT_EQ(item->getParent(), menu.get());
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(pressedLook());
}

TEST_F(Menus, PressedWhileTheFingerStaysAndRunsOnReleaseOverIt) {
    down(200, 300);
    EXPECT_TRUE(pressedLook());
    EXPECT_EQ(presses, 0);
    // Still inside the item, whose box ends at x 250 and y 325.
    move(240, 320);
    EXPECT_TRUE(pressedLook());
    up(240, 320);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(pressedLook());
    EXPECT_EQ(screen->touchesReached, 0); // the menu swallowed it
}

TEST_F(Menus, ReleasedElsewhereRunsNothing) {
    down(150, 275); // the corner counts
    EXPECT_TRUE(pressedLook());
    // x 400 is past the right edge at 250, so the look reverts while the finger is still down.
    move(400, 300);
    EXPECT_FALSE(pressedLook());
    up(400, 300);
    EXPECT_EQ(presses, 0);
    // Sliding back on before letting go still counts.
    down(200, 300);
    move(400, 300);
    // The second touch began on the item, left it and came back. Only the release position
    // decides, so the count goes from 0 to 1.
    move(210, 310);
    EXPECT_TRUE(pressedLook());
    up(210, 310);
    EXPECT_EQ(presses, 1);
}

TEST_F(Menus, TouchesThatMissEveryItemGoOnToTheScreen) {
    down(600, 600);
    up(600, 600);
    EXPECT_EQ(screen->touchesReached, 1);
    EXPECT_EQ(presses, 0);
}

TEST_F(Menus, ARoundItemTakesOnlyTouchesOnItsDiscAndLeavesItsCornersToTheScreen) {
    item->setRound(true); // the ellipse inside x 150..250, y 275..325
    struct Case {
        Vec2 at;
        bool onTheButton;
    };
    // The half axes are 50 and 25. For (155, 300) the sum is 0.9 squared, 0.81, which is inside;
    // for (152, 277) it is 0.92 + 0.85 = 1.77, outside the disc though inside the box.
    const Case cases[] = {
        {{200, 300}, true}, {{155, 300}, true}, {{200, 322}, true},  // centre, left end, top
        {{152, 277}, false}, {{248, 323}, false},                    // corners of the box
        {{400, 300}, false},                                         // beside it
    };
    int reached = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << ", " << c.at.y);
        const int before = presses;
        down(c.at.x, c.at.y);
        up(c.at.x, c.at.y);
        EXPECT_EQ(presses, before + (c.onTheButton ? 1 : 0));
        if (!c.onTheButton) ++reached;
        // Compared after each touch, hit or miss, so a press that also leaked through to the
        // screen would show at once.
        EXPECT_EQ(screen->touchesReached, reached);
    }
}

struct Blocker {
    const char* name;
    void (*apply)(Menus& t);
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const Blocker& b, std::ostream* os) { *os << b.name; }

class MenuBlocked : public Menus, public ::testing::WithParamInterface<Blocker> {};

TEST_P(MenuBlocked, ClaimsNothing) {
    GetParam().apply(*this);
    down(200, 300);
    EXPECT_FALSE(pressedLook());
    up(200, 300);
    EXPECT_EQ(presses, 0);
    // An item that cannot be pressed must not swallow the touch either, so the screen below gets
    // it.
    EXPECT_EQ(screen->touchesReached, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuBlocked,
                         ::testing::Values(Blocker{"DisabledMenu", [](Menus& t) { t.menu->setEnabled(false); }},
                                           Blocker{"DisabledItem", [](Menus& t) { t.item->setEnabled(false); }},
                                           Blocker{"InvisibleMenu", [](Menus& t) { t.menu->setVisible(false); }},
                                           Blocker{"InvisibleAncestor",
                                                   [](Menus& t) { t.container->setVisible(false); }},
                                           Blocker{"InvisibleItem", [](Menus& t) { t.item->setVisible(false); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menus, AHandlerMayRemoveItsOwnMenu) {
    // The callback runs while the item is still handling the release. The fixture's item reference
    // keeps the item alive, while the resets drop the fixture's own holds on the container and
    // menu.
    item->setCallback([this](Ref*) {
        ++presses;
        container->removeFromParent();
        container.reset();
        menu.reset();
    });
    Node* normal = item->getNormalImage();
    down(200, 300);
    up(200, 300);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_TRUE(normal->isVisible());
    // With the menu gone the same point now belongs to the screen. Its count is 1, not 2, because
    // the first touch was taken by the menu.
    down(200, 300);
    up(200, 300);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(screen->touchesReached, 1);
}

} // namespace
