// The rate-us popup over the level selection screen: rating stores the unlock for good,
// cancel stores nothing, and while open the popup keeps taps from the screen under it.
#include "Classes/ClothWash_view.h"
#include "Classes/Level_Screen.h"
#include "Classes/Rate_Us_Popup_screen.h"
#include "engine/services/Settings.h"
#include "menus_support.h"

namespace {

using menus_test::frames;
using menus_test::MenusTest;

class RateUsPopup : public MenusTest {
public:
    // The level screen after a finished wash, with a popup opened from the drying picture.
    Rate_Us_Popup_screen* openPopup()
    {
        Level_no = 2;
        level = show<Level_Screen>(Level_Screen::createScene());
        h.stepSeconds(2.5f);
        h.tapNode(level->dry_view);
        Rate_Us_Popup_screen* popup = nullptr;
        for (const auto& child : level->getChildren())
            if (auto* p = dynamic_cast<Rate_Us_Popup_screen*>(child.get())) popup = p;
        return popup;
    }

    // What a new start of the game would read from the settings file.
    int storedUnlock() const { return eng::Settings(settingsPath).getIntegerForKey("chack_lock_level"); }

    std::vector<eng::Node*> partsOf(Rate_Us_Popup_screen* p)
    {
        return {p->blocker_menu, p->popup_picture, p->title_picture, p->rate_btn, p->cancel_btn};
    }

    Level_Screen* level = nullptr;
    std::string settingsPath = h.settings().path();
};

TEST_F(RateUsPopup, SitsInTheMiddleOfTheWindow)
{
    auto* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->popup_picture->getPosition(), eng::Vec2(512, 384));
    EXPECT_NEAR(popup->rate_menu->getPositionX(), 293.14389f * 1024 / 768, 0.01f);
    EXPECT_NEAR(popup->rate_menu->getPositionY(), 391.198425f * 768 / 1024, 0.01f);
    EXPECT_EQ(popup->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
}

TEST_F(RateUsPopup, RateStoresTheUnlockForGoodAndLeavesASecondLater)
{
    auto* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    const int taps = h.audio().countEffect("Tap sound.mp3");
    h.tapNode(popup->rate_btn);
    EXPECT_EQ(h.host().count("rateUs"), 1);
    EXPECT_EQ(h.audio().countEffect("Tap sound.mp3"), taps + 1);
    EXPECT_EQ(storedUnlock(), 2) << "written and flushed at the press";
    EXPECT_EQ(get_rateus_item, 2);

    // For a second the popup still covers the screen, and the rate button still works.
    h.step(frames(0.5f));
    for (auto* part : partsOf(popup)) EXPECT_NE(part->getPosition(), eng::Vec2(3000, 3000));
    h.tapNode(popup->rate_btn);
    EXPECT_EQ(h.host().count("rateUs"), 2);
    h.stepSeconds(1.1f);
    for (auto* part : partsOf(popup)) EXPECT_EQ(part->getPosition(), eng::Vec2(3000, 3000));

    // A new run of the game: the lock is gone in the first frame of the level screen.
    resetGameGlobals();
    auto* again = show<Level_Screen>(Level_Screen::createScene());
    EXPECT_EQ(again->lock->getPosition(), eng::Vec2(2000, 2000));
    EXPECT_EQ(get_rateus_item, 2);
    EXPECT_EQ(again->dry_view->getOpacity(), 150) << "drying still needs a wash in this run";
}

TEST_F(RateUsPopup, CancelClosesAtOnceAndStoresNothing)
{
    auto* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    h.tapNode(popup->cancel_btn);
    for (auto* part : partsOf(popup)) EXPECT_EQ(part->getPosition(), eng::Vec2(2000, 2000));
    EXPECT_EQ(storedUnlock(), 0);
    EXPECT_EQ(get_rateus_item, 0);
    EXPECT_EQ(h.host().count("rateUs"), 0);
    h.stepSeconds(0.5f);
    EXPECT_NE(level->lock->getPosition(), eng::Vec2(2000, 2000));
}

TEST_F(RateUsPopup, KeepsTapsFromTheLevelScreenOnlyWhileOpen)
{
    auto* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    h.tapNode(level->wash_view);
    h.step(3);
    EXPECT_FALSE(director().isInTransition()) << "the open popup covers the washing picture";

    h.tapNode(popup->cancel_btn);
    h.tapNode(level->wash_view);
    ASSERT_TRUE(transitionStarts()) << "a closed popup must not deaden the screen";
    transitionFrames();
    EXPECT_NE(running<ClothWash_view>(), nullptr);
}

TEST_F(RateUsPopup, SqueezesTowardsItsCentreOnTopOfTheScreensSqueeze)
{
    scale_view = 0.9f;
    auto* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(level->getScaleY(), 0.9f);
    h.stepSeconds(1.2f);
    EXPECT_FLOAT_EQ(popup->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(popup->getScaleY(), 0.9f);
    EXPECT_TRUE(h.logged("zarvel_VIEW_SCALE="));
}

} // namespace
