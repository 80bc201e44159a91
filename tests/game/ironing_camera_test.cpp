// The camera of the ironing screen opens the completion popup in every state of the activity:
// the click, the input freeze, the photo, the advertisement asked for after the click; after
// closing, the ironing goes on where it was.
#include <filesystem>
#include <functional>
#include <memory>

#include "IroningPlay.h"

using namespace ironing_test;

namespace {

struct CameraCase {
    const char* name;
    // Plays a fresh screen up to the state in question; it must leave input on, which the test
    // asserts before it touches the camera.
    std::function<void(IroningScreen&)> reach;
};

// GoogleTest finds this by argument type and prints the name instead of the bytes of the struct.
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

const CameraCase cameraCases[] = {
    {"BeforeTheFirstCloth", [](IroningScreen&) {}},
    {"WhileAClothWaitsForItsSecondTap",
     [](IroningScreen& s) {
         // Waits 3.0 s from the drop, past the ironing and the slide, then counts one tap, which
         // leaves the cloth at stage 2 of 3.
         s.stepUntil(s.layOnBoard(), 3.0f);
         s.tapBoardCloth();
     }},
    {"BetweenClothes",
     [](IroningScreen& s) {
         s.ironCloth();
         s.ironCloth();
     }},
    {"WithAClothPickedAndPutBack",
     [](IroningScreen& s) { s.carry(s.viewOf(s.waitingCloth()), s.viewOfPoint(850, 300)); }},
    {"AfterTheFifthCloth",
     [](IroningScreen& s) {
         for (int k = 1; k <= 5; ++k)
             s.ironCloth();
     }},
};

class IroningCamera : public ::testing::TestWithParam<CameraCase> {};

TEST_P(IroningCamera, OpensThePopupAndLeavesTheIroningAsItWas)
{
    IroningScreen s;
    Ironing_view* v = s.view;
    GetParam().reach(s);
    ASSERT_TRUE(inputOn());

    // The advertisement is asked for after the click.
    auto clicksAtTheAd = std::make_shared<std::vector<int>>();
    auto* audio = &s.h.audio();
    // The handler stays with the host after this body's locals are gone, so it holds its own share
    // of the vector. Each call records how many clicks had sounded by then: {1} means one request,
    // made after the click.
    s.h.host().add(HostActivityClassName, "AppLovin_FullAd", "()V", [clicksAtTheAd, audio](int64_t) {
        clicksAtTheAd->push_back(audio->countEffect("camera_Click.wav"));
        return 0.0f;
    });

    const State before{v->cloth_no, v->iron_stage, v->cloth_pick_enable, v->cloth_drag, v->table_cloth_enable, true};
    const Pointers pointersBefore = s.pointersShown();
    const std::filesystem::path photo = std::filesystem::path(s.h.writableDir()) / "Image_Save.png";
    // A photo left by an earlier case would satisfy the exists check below.
    std::filesystem::remove(photo);

    const Vec2 camera = s.viewOf(v->camera_button);
    s.h.touchDown(camera.x, camera.y);
    s.h.step();
    // The freeze is timed from the frame that delivers the press, so the release does not shift
    // it.
    const uint64_t touched = s.h.frame();
    s.h.touchUp(camera.x, camera.y);
    EXPECT_EQ(s.h.audio().countEffect("camera_Click.wav"), 1);
    EXPECT_EQ(*clicksAtTheAd, std::vector<int>({1}));
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(v->popup.popup_photo, nullptr) << "the photo is taken on the next frame";

    s.h.step();
    ASSERT_NE(v->popup.popup_photo, nullptr);
    EXPECT_TRUE(v->camera_button->isVisible());
    EXPECT_TRUE(setting_Ironing->isVisible());
    // Asks for a draw before each of three steps, so that the photo has drawn frames to be taken
    // from before the file is looked for.
    for (int i = 0; i < 3; ++i) {
        eng::Director::getInstance().requestDraw();
        s.h.step();
    }
    EXPECT_TRUE(std::filesystem::exists(photo));

    // 0.98 s and 1.0 s lie little more than one frame apart at 60 frames a second, which pins the
    // end of the freeze.
    s.stepUntil(touched, 0.98f);
    EXPECT_FALSE(inputOn());
    s.stepUntil(touched, 1.0f);
    EXPECT_TRUE(inputOn());
    EXPECT_FLOAT_EQ(v->popup.popup_layer->getScaleX(), 1.0f);

    // Under the open popup the activity does not react.
    const int logged = s.h.countLogged("image_thumb_cloth[");
    s.tap(v->camera_button);
    // Picks whichever cloth would react without the popup. With all five done there may be
    // neither, hence the null check.
    if (v->table_cloth_enable)
        s.tap(s.boardCloth());
    else if (s.waitingCloth())
        s.tap(s.waitingCloth());
    EXPECT_EQ(s.h.audio().countEffect("camera_Click.wav"), 1);
    EXPECT_EQ(s.h.countLogged("image_thumb_cloth["), logged);
    EXPECT_TRUE(inState(v, before));

    s.tap(v->popup.popup_close_item);
    s.h.stepSeconds(0.7f);
    EXPECT_EQ(v->popup.popup_layer->getScaleX(), 0.0f);
    EXPECT_TRUE(inState(v, before));
    EXPECT_EQ(s.pointersShown(), pointersBefore);

    // The ironing goes on to its end.
    while (v->cloth_no <= 5) {
        // Finishes a cloth already on the board before starting another: from stage 2 that takes
        // two more taps. After the fifth cloth cloth_no is already past 5 and the loop does not
        // run, yet the totals below must still hold.
        if (v->table_cloth_enable)
            s.tapBoardCloth();
        else
            s.ironCloth();
    }
    EXPECT_TRUE(inState(v, complete()));
    EXPECT_EQ(s.h.host().count("moreGames"), 1);
    EXPECT_EQ(s.h.audio().countEffect("spa_glitter.mp3"), 5);
}

INSTANTIATE_TEST_SUITE_P(Ironing, IroningCamera, ::testing::ValuesIn(cameraCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
