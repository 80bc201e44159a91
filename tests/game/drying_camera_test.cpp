// The drying screen's camera: the photo popup opens on the next frame, the photo is saved, the
// full-screen advertisement is asked for after the click and the freeze, and the activity goes
// on where it was once the popup is closed, in the middle of hanging as in taking down.
#include <filesystem>

#include "DryingPlay.h"

using namespace drying_test;

namespace {

class DryingCameraTest : public gametest::ActivityTest<DryingScreen> {
protected:
    CompletionPopup& popup = v->popup;

    // What had happened when the host was asked for the advertisement.
    struct AtTheAd {
        int clicks;
        bool input;
    };
    std::vector<AtTheAd> ads;

    void SetUp() override
    {
        for (const auto& m : AdmobHelper::hostMethods())
            if (std::string(m.method) == "AppLovin_FullAd")
                h.host().add(HostActivityClassName, m.method, m.signature, [this](int64_t) {
                    ads.push_back({h.audio().countEffect("camera_Click.wav"), inputOn()});
                    return 0.0f;
                });
    }

    // The camera, the popup open and the 1.0 s freeze over; then closed again.
    void photoAndClose()
    {
        s.tap(v->camera_button);
        h.stepSeconds(1.0f);
        ASSERT_FLOAT_EQ(popup.popup_layer->getScaleX(), 1.0f);
        ASSERT_TRUE(inputOn());
        s.tap(popup.popup_close_item);
        h.stepSeconds(0.7f);
        ASSERT_EQ(popup.popup_layer->getScaleX(), 0.0f);
    }
};

TEST_F(DryingCameraTest, PhotoOpensOnTheNextFrameAndTheAdComesLast)
{
    EXPECT_TRUE(near(v->camera_button->getPosition(), {950, 360}));
    EXPECT_EQ(v->camera_button->getLocalZOrder(), 1000);
    EXPECT_EQ(popup.popup_layer->getLocalZOrder(), 5000);
    EXPECT_EQ(popup.popup_layer->getScaleX(), 0.0f);
    const auto photo = std::filesystem::path(h.writableDir()) / CompletionPopup::photoFile;
    EXPECT_FALSE(std::filesystem::exists(photo));

    const eng::Vec2 camera = s.viewOf(v->camera_button);
    h.touchDown(camera.x, camera.y);
    h.step();
    const uint64_t touched = h.frame();
    h.touchUp(camera.x, camera.y); // lost: input is off
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].clicks, 1);     // after the click
    EXPECT_FALSE(ads[0].input);      // and after the freeze
    EXPECT_EQ(popup.popup_photo, nullptr);
    h.step();
    ASSERT_NE(popup.popup_photo, nullptr);
    EXPECT_EQ(popup.popup_photo->getParent(), popup.popup_layer);
    EXPECT_TRUE(v->camera_button->isVisible());
    EXPECT_TRUE(setting_Dry->isVisible());
    h.step();
    EXPECT_TRUE(std::filesystem::exists(photo));

    s.stepUntil(touched, 0.95f);
    EXPECT_FALSE(inputOn());
    s.stepUntil(touched, 1.05f);
    EXPECT_TRUE(inputOn());
    EXPECT_FLOAT_EQ(popup.popup_layer->getScaleX(), 1.0f);
    EXPECT_EQ(stateOf(v), State::pick(1));
    EXPECT_EQ(s.releases(), 0);
}

TEST_F(DryingCameraTest, ActivityGoesOnAfterAPhotoInTheMiddle)
{
    s.hangAndWait();
    s.hangAndWait();
    photoAndClose();
    EXPECT_EQ(stateOf(v), State::pick(3));
    s.hang();
    EXPECT_EQ(stateOf(v), State::hang(3));
    h.stepSeconds(3.1f);
    s.hang();
    h.stepSeconds(3.1f);
    s.hang();
    h.stepSeconds(11.5f);

    photoAndClose();
    EXPECT_EQ(stateOf(v), State::take(1));
    s.takeDown(1);
    EXPECT_EQ(stateOf(v), State::down(1));
    EXPECT_EQ(ads.size(), 2u);
}

} // namespace
