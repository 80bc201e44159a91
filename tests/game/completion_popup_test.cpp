// The completion popup, opened from the washing screen's camera button: what it shows, that
// every opening looks the same, closing (also twice in a row), its buttons, and the backdrop
// that keeps touches from the activity.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <tuple>

#include "Classes/Level_Screen.h"
#include "WashingPlay.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

using namespace washing_test;
using eng::Vec2;

namespace {

// One thing the popup draws, as the player sees it.
struct Drawn {
    std::string picture;
    int x, y, width, height; // world rectangle, rounded
    int rotation;
    bool flippedY;
    int opacity;
    auto key() const { return std::tie(picture, x, y, width, height, rotation, flippedY, opacity); }
    bool operator<(const Drawn& o) const { return key() < o.key(); }
    bool operator==(const Drawn& o) const { return key() == o.key(); }
};

void collect(eng::Node* node, std::set<Drawn>& out)
{
    if (!node->isVisible() || node->getDisplayedOpacity() == 0)
        return;
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) {
        const eng::Rect box = node->getParent()->getNodeToWorldTransform().applyToRect(node->getBoundingBox());
        out.insert({sprite->getFileName(), int(std::lround(box.minX())), int(std::lround(box.minY())),
                    int(std::lround(box.size.width)), int(std::lround(box.size.height)),
                    int(std::lround(node->getRotation())), sprite->isFlippedY(), node->getDisplayedOpacity()});
    }
    for (const auto& child : node->getChildren())
        collect(child.get(), out);
}

// What the open popup looks like: every picture drawn, where, how.
std::set<Drawn> pictureOf(eng::Node* popupLayer)
{
    std::set<Drawn> drawn;
    collect(popupLayer, drawn);
    return drawn;
}

int countPictures(eng::Node* node, const std::string& file)
{
    int n = 0;
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node); sprite && sprite->getFileName() == file)
        ++n;
    for (const auto& child : node->getChildren())
        n += countPictures(child.get(), file);
    return n;
}

class CompletionPopupTest : public gametest::ActivityTest<WashingScreen> {
protected:
    CompletionPopup& popup = v->popup;

    // The camera, then the popup's 1.0 s input freeze waited out: the popup is open.
    void openPopup()
    {
        s.tap(v->camera_button);
        h.stepSeconds(1.0f);
        ASSERT_FLOAT_EQ(popup.popup_layer->getScaleX(), 1.0f);
        ASSERT_TRUE(inputOn());
    }
    void closePopup()
    {
        s.tap(popup.popup_close_item);
        h.stepSeconds(0.7f);
    }
    int taps() { return h.audio().countEffect("Tap sound.mp3"); }
};

TEST_F(CompletionPopupTest, StartsClosed)
{
    ASSERT_NE(popup.popup_layer, nullptr);
    EXPECT_EQ(popup.popup_layer->getParent(), v);
    EXPECT_EQ(popup.popup_layer->getLocalZOrder(), 5000);
    EXPECT_EQ(popup.popup_layer->getScaleX(), 0.0f);
    EXPECT_TRUE(popup.popup_layer->getChildren().empty());
}

TEST_F(CompletionPopupTest, CameraTakesThePhotoAndSpringsThePopupOpen)
{
    const int ads = h.host().count("AppLovin_FullAd");
    h.touchDown(s.viewOf(v->camera_button).x, s.viewOf(v->camera_button).y);
    h.step();
    EXPECT_EQ(h.host().count("AppLovin_FullAd"), ads + 1);
    EXPECT_EQ(h.audio().countEffect("camera_Click.wav"), 1);
    EXPECT_FALSE(inputOn());
    EXPECT_TRUE(popup.popup_layer->getChildren().empty()); // next frame
    h.step();
    ASSERT_NE(popup.popup_photo, nullptr);
    EXPECT_TRUE(v->camera_button->isVisible());
    EXPECT_TRUE(setting_clothwash->isVisible());

    // The spring: 1.1 at 0.2 s, 0.9 at 0.4 s, 1.0 at 0.6 s.
    const uint64_t opened = h.frame();
    s.stepUntil(opened, 0.2f);
    EXPECT_NEAR(popup.popup_layer->getScaleX(), 1.1f, 0.01f);
    s.stepUntil(opened, 0.4f);
    EXPECT_NEAR(popup.popup_layer->getScaleX(), 0.9f, 0.01f);
    s.stepUntil(opened, 0.6f);
    EXPECT_NEAR(popup.popup_layer->getScaleX(), 1.0f, 0.01f);
    EXPECT_FALSE(inputOn()); // the camera's freeze lasts 1.0 s
    h.stepSeconds(0.5f);
    EXPECT_TRUE(inputOn());

    // The photo, upright inside the phone frame lying on its side.
    EXPECT_EQ(popup.popup_photo->getPosition(), Vec2(512, 430));
    EXPECT_FLOAT_EQ(popup.popup_photo->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(popup.popup_photo->getScaleY(), 0.5f);
    EXPECT_EQ(popup.popup_photo->getContentSize(), eng::Size(1024, 768));
    EXPECT_TRUE(popup.popup_photo->isFlippedY());
    EXPECT_EQ(popup.popup_frame->getFileName(), "IPhone_6S_Rose_Gold.png");
    EXPECT_EQ(popup.popup_frame->getRotation(), 90.0f);
    EXPECT_FLOAT_EQ(popup.popup_frame->getScaleX(), 0.55f);

    // Drawing order: backdrop, level, close (z 0), then photo, frame, Facebook, video, Twitter.
    std::vector<eng::Node*> expected = {popup.popup_bg_menu,       popup.popup_level_menu, popup.popup_close_menu,
                                        popup.popup_photo,         popup.popup_frame,      popup.popup_facebook_menu,
                                        popup.popup_video_menu,    popup.popup_twitter_menu};
    std::vector<eng::Node*> drawn;
    for (const auto& child : popup.popup_layer->getChildren())
        drawn.push_back(child.get());
    EXPECT_EQ(drawn, expected);

    struct Button {
        eng::Menu* menu;
        eng::MenuItemImage* item;
        const char* picture;
        Vec2 at;
        float scale;
    } buttons[] = {
        {popup.popup_bg_menu, popup.popup_bg_item, "black_bg.png", {512, 384}, 10.0f},
        {popup.popup_level_menu, popup.popup_level_item, "level.png", {100, 900}, 0.8f},
        {popup.popup_facebook_menu, popup.popup_facebook_item, "Setting_Facebook.png", {360, 280}, 0.8f},
        {popup.popup_video_menu, popup.popup_video_item, "Video_Ad.png", {510, 280}, 0.8f},
        {popup.popup_twitter_menu, popup.popup_twitter_item, "Twitter_sharing.png", {650, 280}, 0.8f},
        {popup.popup_close_menu, popup.popup_close_item, "Setting_close.png", {949, 630}, 0.5f},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.picture);
        EXPECT_EQ(b.menu->getPosition(), b.at);
        EXPECT_FLOAT_EQ(b.item->getScaleX(), b.scale);
        auto* normal = dynamic_cast<eng::Sprite*>(b.item->getNormalImage());
        auto* pressed = dynamic_cast<eng::Sprite*>(b.item->getSelectedImage());
        ASSERT_TRUE(normal && pressed);
        EXPECT_EQ(normal->getFileName(), b.picture);
        EXPECT_EQ(pressed->getFileName(), b.picture);
    }
    EXPECT_EQ(popup.popup_bg_item->getOpacity(), 200);
    // The level button stands above the screen.
    EXPECT_GT(popup.popup_level_menu->convertToWorldSpace({0, 0}).y, 768.0f);
}

TEST_F(CompletionPopupTest, EveryOpeningLooksTheSame)
{
    openPopup();
    const std::set<Drawn> first = pictureOf(popup.popup_layer);
    EXPECT_FALSE(first.empty());
    closePopup();
    EXPECT_EQ(popup.popup_layer->getScaleX(), 0.0f);
    EXPECT_EQ(countPictures(popup.popup_layer, "IPhone_6S_Rose_Gold.png"), 0);
    EXPECT_EQ(popup.popup_bg_item->getOpacity(), 0);

    // The activity goes on untouched, then a second photo at another moment.
    for (int k = 1; k <= 3; ++k)
        s.carry(v->image_cloths_pile[k], s.basketOf(k));
    EXPECT_EQ(v->sorted_count, 3);
    openPopup();
    EXPECT_EQ(pictureOf(popup.popup_layer), first);
    EXPECT_EQ(countPictures(popup.popup_layer, "IPhone_6S_Rose_Gold.png"), 1);
    // The first opening's buttons stay under the new ones: six menus each, one photo, one frame.
    EXPECT_EQ(popup.popup_layer->getChildren().size(), 14u);
    closePopup();
    EXPECT_EQ(v->sorted_count, 3);
}

TEST_F(CompletionPopupTest, ClosingTwiceQuicklyIsHarmless)
{
    openPopup();
    const std::set<Drawn> first = pictureOf(popup.popup_layer);
    const int before = taps();
    s.tap(popup.popup_close_item);
    h.step(4);
    // The close button is still there while the popup swells: the second tap closes again.
    s.tap(popup.popup_close_item);
    EXPECT_EQ(taps(), before + 2);
    h.stepSeconds(0.7f);
    EXPECT_EQ(popup.popup_layer->getScaleX(), 0.0f);
    EXPECT_EQ(countPictures(popup.popup_layer, "IPhone_6S_Rose_Gold.png"), 0);
    EXPECT_EQ(popup.popup_photo, nullptr);
    EXPECT_EQ(popup.popup_frame, nullptr);

    // Still whole: it opens again as before.
    openPopup();
    EXPECT_EQ(pictureOf(popup.popup_layer), first);
}

TEST_F(CompletionPopupTest, BackdropKeepsTouchesFromTheActivity)
{
    openPopup();
    const int releases = h.countLogged("image_cloths_inmachine[");
    const int effects = static_cast<int>(h.audio().effectsPlayed().size());
    s.tap(v->image_cloths_pile[1]);
    s.tap(v->camera_button);
    s.carry(v->image_cloths_pile[2], v->red_basket_target);
    EXPECT_EQ(v->selected_cloth, 0);
    EXPECT_TRUE(v->cloth_in_pile[2]);
    EXPECT_EQ(h.countLogged("image_cloths_inmachine["), releases);
    EXPECT_EQ(static_cast<int>(h.audio().effectsPlayed().size()), effects); // the backdrop is silent
    EXPECT_FLOAT_EQ(popup.popup_layer->getScaleX(), 1.0f);

    // Once closed, the activity reacts again.
    closePopup();
    s.carry(v->image_cloths_pile[1], v->blue_basket_target);
    EXPECT_EQ(v->sorted_count, 1);
}

TEST_F(CompletionPopupTest, ButtonsAskTheHostAndKeepThePopupOpen)
{
    openPopup();
    struct Case {
        eng::MenuItemImage* CompletionPopup::*item;
        const char* hostMethod;
        const char* logLine;
    } cases[] = {
        {&CompletionPopup::popup_facebook_item, "shareFb", "ShareFb"},
        {&CompletionPopup::popup_video_item, "displayVideoAds", "showVideo"},
        {&CompletionPopup::popup_twitter_item, "shareTwitter", "shareTwitter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostMethod);
        const int before = taps();
        s.tap(popup.*c.item);
        EXPECT_EQ(h.host().count(c.hostMethod), 1);
        EXPECT_EQ(taps(), before + 1);
        EXPECT_TRUE(h.logged(c.logLine));
        h.stepSeconds(0.5f);
        EXPECT_FLOAT_EQ(popup.popup_layer->getScaleX(), 1.0f);
    }

    // The level button, never on screen, leaves for the level selection screen.
    popup.popup_level_item->activate();
    h.stepSeconds(1.1f);
    EXPECT_NE(gametest::runningScreen<Level_Screen>(), nullptr);
}

TEST_F(CompletionPopupTest, PhotoFileIsReplacedAtEveryOpening)
{
    const auto file = std::filesystem::path(h.writableDir()) / "Image_Save.png";
    openPopup();
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
    closePopup();
    openPopup();
    EXPECT_TRUE(std::filesystem::exists(file));
}

} // namespace
