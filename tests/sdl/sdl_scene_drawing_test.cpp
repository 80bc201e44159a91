// Scenes drawn by the director through the SDL backend, checked at chosen pixels.
#include <gtest/gtest.h>

#include <functional>

#include "SdlTestSupport.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/services/TextureCache.h"
#include "engine/testing/Headless.h"

using namespace eng;
using sdltest::near;
using sdltest::RendererKind;

namespace {

// Runs sprites, opacity, render textures and picture trimming through a real SDL renderer, once
// per renderer kind, and checks the result pixel by pixel. The fixture starts a headless engine on
// its own platform and puts a grey layer in a scene; a test writes any further pictures it needs,
// adds sprites to that scene, draws a frame and reads back colours. The trimming tests draw the
// same sprites twice in fresh scenes, with trimming on and then off, and compare the two screens.
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
constexpr Color4B kGrey{60, 60, 60, 255};

class SceneDrawingTest : public ::testing::TestWithParam<RendererKind> {
protected:
    void SetUp() override {
        platform_ = sdltest::headlessPlatform(GetParam());
        ASSERT_NE(platform_, nullptr);
        // When OpenGL was asked for and the platform came up with the software renderer, the run
        // would only repeat the Software one. TearDown still follows a skip, with headless_ still
        // null, and resetting that does nothing.
        if (GetParam() == RendererKind::OpenGL && sdl::rendererName(*platform_) == "software")
            GTEST_SKIP() << "no OpenGL here";
        // The colours go top left, top right, bottom left, bottom right.
        sdltest::writeQuadrantPng(assets_.file("quadrants.png"), 40, 20, kRed, kGreen, kBlue, kWhite);
        sdltest::writeSolidPng(assets_.file("red.png"), 100, 100, kRed);
        eng::testing::Headless::Options options;
        options.assetDir = assets_.path();
        // This is a bare pointer, so platform_ has to outlive headless_.
        options.platform = platform_.get();
        headless_ = std::make_unique<eng::testing::Headless>(options);
        Director::getInstance().setDrawEveryFrame(true);
        scene_ = Scene::create();
        // Where no sprite lands, the screen reads kGrey, which the tests use as their sign that
        // nothing was drawn.
        scene_->addChild(LayerColor::create(kGrey).get());
    }
    void TearDown() override { headless_.reset(); }

    // Draws one frame of the scene; then reads the screen at a world point (y up).
    void show() {
        headless_->run(scene_);
        headless_->step();
    }
    // Screen rows count down from the top of a 768 high screen, so world (310, 380) is read at row
    // 388. A y of 0 would ask for row 768, one past the last, so keep y at 1 or more.
    Color4B worldPixel(float x, float y) {
        return sdltest::pixelAt(*platform_->renderer(), int(x), int(768 - y));
    }
    // The screen of a new scene over grey with pictures trimmed or kept whole, each loaded anew;
    // `build` adds the sprites and may check them once drawn (`drawnNow` is called after the
    // frame).
    std::vector<uint8_t> drawnTrimming(bool trims, const std::function<void()>& build,
                                       const std::function<void()>& drawnNow = {}) {
        // The setting has to change before the cache is emptied and build() loads pictures. With
        // textures left over from the previous call, both screens would come from the same stored
        // pictures and the comparison would prove nothing.
        static_cast<sdl::SdlRenderer*>(platform_->renderer())->setTrimsPictures(trims);
        Director::getInstance().getTextureCache().removeAll();
        scene_ = Scene::create();
        scene_->addChild(LayerColor::create(kGrey).get());
        build();
        show();
        if (drawnNow) drawnNow();
        std::vector<uint8_t> pixels;
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this
        // function returns the pixels.
        EXPECT_TRUE(platform_->renderer()->readPixels(0, 0, 1024, 768, pixels));
        return pixels;
    }
    // How many pixels of two screens differ by more than `tolerance` in any channel.
    static long differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
        EXPECT_EQ(a.size(), b.size());
        long differing = 0;
        for (size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4) {
            int most = 0;
            for (size_t c = 0; c < 4; ++c) most = std::max(most, std::abs(int(a[i + c]) - int(b[i + c])));
            if (most > tolerance) ++differing;
        }
        return differing;
    }

    // Members are destroyed from the last to the first, so the platform outlives the scene and the
    // engine. Keep platform_ above headless_, also for a test that ends early.
    sdltest::TempDir assets_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<eng::testing::Headless> headless_;
    RefPtr<Scene> scene_;
};

TEST_P(SceneDrawingTest, RotatedScaledFlippedSpriteLandsWhereItsTransformSays) {
    auto sprite = Sprite::create("quadrants.png");
    sprite->setPosition(300, 400);
    sprite->setScale(2);
    sprite->setRotation(90); // clockwise
    sprite->setFlippedX(true);
    scene_->addChild(sprite.get());
    show();
    // 80 x 40 after scaling, mirrored left to right, then turned a quarter clockwise about its
    // centre: 40 wide and 80 tall. The top left quadrant (red) is mirrored to the top right,
    // which the turn takes to the lower right.
    EXPECT_TRUE(near(worldPixel(310, 380), kRed));
    // A quarter clockwise takes an offset (x, y) from the centre to (y, -x). Green, mirrored to
    // the top left at (-20, 10), goes to (10, 20), which is world (310, 420).
    EXPECT_TRUE(near(worldPixel(310, 420), kGreen));
    EXPECT_TRUE(near(worldPixel(290, 380), kBlue));
    EXPECT_TRUE(near(worldPixel(290, 420), kWhite));
    // The turned sprite spans 280 to 320 across and 360 to 440 up, so these points lie 5 beyond
    // its sides. Without the turn it would span 260 to 340 across and colour the first two.
    for (Vec2 outside : {Vec2(325, 400), Vec2(275, 400), Vec2(300, 445), Vec2(300, 355)})
        EXPECT_TRUE(near(worldPixel(outside.x, outside.y), kGrey)) << outside.x << "," << outside.y;
}

struct OpacityCase {
    const char* name;
    uint8_t own, parent;
};

TEST_P(SceneDrawingTest, OpacityBlendsOwnAndInherited) {
    const OpacityCase cases[] = {{"own", 150, 255}, {"parent's", 255, 150}};
    float x = 100;
    for (const OpacityCase& c : cases) {
        auto parent = Node::create();
        parent->setOpacity(c.parent);
        auto sprite = Sprite::create("red.png");
        sprite->setOpacity(c.own);
        sprite->setPosition(x, 300);
        parent->addChild(sprite.get());
        scene_->addChild(parent.get());
        // The picture is 100 wide, so sprites 200 apart don't overlap and each blends with plain
        // grey.
        x += 200;
    }
    show();
    // 150/255 of red over grey.
    const int rest = std::lround(60 * (105.0 / 255.0));
    // The grey left over is 60 * 105 / 255, rounded to 25, so the expected colour is (175, 25, 25)
    // whichever of the two nodes carries the 150.
    const Color4B expected{uint8_t(150 + rest), uint8_t(rest), uint8_t(rest), 255};
    EXPECT_TRUE(near(worldPixel(100, 300), expected)) << cases[0].name;
    EXPECT_TRUE(near(worldPixel(300, 300), expected)) << cases[1].name;
}

// The sprite's own scale of 5 would make it 500 wide if the parent's zero were ignored, covering
// the centre. The second point, near the origin, catches a sprite drawn without its parent's
// transform at all.
TEST_P(SceneDrawingTest, SpriteUnderAScaleZeroParentDrawsNothing) {
    auto parent = Node::create();
    parent->setPosition(512, 384);
    parent->setScale(0);
    auto sprite = Sprite::create("red.png");
    sprite->setScale(5);
    parent->addChild(sprite.get());
    scene_->addChild(parent.get());
    show();
    EXPECT_TRUE(near(worldPixel(512, 384), kGrey));
    EXPECT_TRUE(near(worldPixel(5, 5), kGrey));
}

TEST_P(SceneDrawingTest, RenderTexturePhotoIsUprightWithAlpha) {
    sdltest::writeQuadrantPng(assets_.file("see-through.png"), 64, 32, kRed, kGreen, {0, 0, 255, 128},
                              {0, 0, 0, 0});
    show();
    auto photo = RenderTexture::create(64, 32);
    auto sprite = Sprite::create("see-through.png");
    sprite->setPosition(32, 16);
    // The sprite is not in the scene, so visiting it between begin and end is what draws it into
    // the photo. At (32, 16) its centre is the photo's, and it fills the 64 x 32 exactly.
    photo->begin();
    sprite->visit();
    photo->end();
    photo->saveToFile("photo.png");
    photo = nullptr; // the pending save keeps it alive
    // The save is still pending after saveToFile; this step lets it finish before the file is
    // read.
    headless_->step();

    int w = 0, h = 0;
    bool alpha = false;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(sdltest::readPng(headless_->writableDir() + "photo.png", w, h, rgba, &alpha));
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 32);
    EXPECT_TRUE(alpha);
    // Rows run from the top, four bytes to a pixel, so red at (8, 4) shows the photo is upright;
    // upside down, the half transparent blue would be there.
    auto at = [&](int x, int y) {
        const uint8_t* p = &rgba[(size_t(y) * 64 + size_t(x)) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(near(at(8, 4), kRed));
    EXPECT_TRUE(near(at(56, 4), kGreen));
    EXPECT_NEAR(at(8, 28).a, 128, 3);
    // The bound of 100 accepts blue stored as 255 and also blue already multiplied by its alpha,
    // about 128.
    EXPECT_GT(at(8, 28).b, 100);
    EXPECT_EQ(at(56, 28).a, 0);
}

// A photo taller than the bands it is read in has every row in its place.
TEST_P(SceneDrawingTest, RenderTexturePhotoKeepsEveryRowInPlace) {
    constexpr int kW = 40, kH = 150;
    // Red holds the row number and green its complement. With 150 rows neither leaves the range of
    // a byte, so no two rows share a colour.
    sdltest::writePng(assets_.file("rows.png"), kW, kH,
                      [](int, int y) { return Color4B{uint8_t(y), uint8_t(255 - y), 90, 255}; });
    show();
    auto photo = RenderTexture::create(kW, kH);
    auto sprite = Sprite::create("rows.png");
    sprite->setPosition(kW / 2.f, kH / 2.f);
    photo->begin();
    sprite->visit();
    photo->end();
    photo->saveToFile("rows-photo.png");
    photo = nullptr;
    headless_->step();

    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(sdltest::readPng(headless_->writableDir() + "rows-photo.png", w, h, rgba));
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    // Counting gives one failure with a total in place of up to 450, one for each of three columns
    // in 150 rows.
    int misplaced = 0;
    for (int y = 0; y < kH; ++y)
        for (int x : {0, kW / 2, kW - 1}) {
            const uint8_t* p = &rgba[(size_t(y) * kW + size_t(x)) * 4];
            if (!near(Color4B{p[0], p[1], p[2], p[3]}, Color4B{uint8_t(y), uint8_t(255 - y), 90, 255}))
                ++misplaced;
        }
    EXPECT_EQ(misplaced, 0);
}

// A picture with wide fully transparent margins around a pattern with soft edges.
void writeFramedPicture(const std::string& path) {
    sdltest::writePng(path, 120, 80, [](int x, int y) -> Color4B {
        if (x < 30 || x >= 90 || y < 20 || y >= 60) return {0, 0, 0, 0};
        const bool edge = x == 30 || x == 89 || y == 20 || y == 59;
        // The colour changes from pixel to pixel, so a picture sampled from a shifted place shows
        // up in the comparison. The outermost ring has alpha 110, which makes blending at the cut
        // matter.
        return {uint8_t(x * 2), uint8_t(y * 3), uint8_t((x * y) % 256), uint8_t(edge ? 110 : 255)};
    });
}

TEST_P(SceneDrawingTest, PicturesWithoutTheirTransparentMarginsDrawTheSame) {
    writeFramedPicture(assets_.file("framed.png"));
    auto* renderer = dynamic_cast<sdl::SdlRenderer*>(platform_->renderer());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->trimsPictures(), GetParam() == RendererKind::OpenGL);
    if (!renderer->trimsPictures()) GTEST_SKIP() << "this renderer keeps whole pictures";
    const auto build = [&](bool trims) {
        // `trims` is captured by value because the returned function runs after the outer call has
        // ended.
        return [this, trims] {
            auto plain = Sprite::create("framed.png");
            plain->setPosition(200, 600);
            auto mirrored = Sprite::create("framed.png");
            mirrored->setPosition(520, 580);
            mirrored->setScale(1.7f);
            mirrored->setFlippedX(true);
            auto turned = Sprite::create("framed.png");
            turned->setPosition(800, 400);
            turned->setScaleX(1.3f);
            turned->setScaleY(0.6f);
            turned->setRotation(33);
            turned->setFlippedY(true);
            turned->setOpacity(200);
            auto stretched = Sprite::create("framed.png");
            stretched->setAnchorPoint({0, 0});
            stretched->setPosition(100, 100);
            for (auto* sprite : {plain.get(), mirrored.get(), turned.get(), stretched.get()}) {
                EXPECT_EQ(sprite->getContentSize(), Size(120, 80)) << "the whole picture's size";
                scene_->addChild(sprite);
            }
            // Stretching comes after the size check above, which expects 120 x 80 of this sprite
            // too. It then draws 2.5 times as wide and 1.5 times as high.
            stretched->setContentSize(Size(300, 120));
            const Rect stored = plain->getTexture()->storedArea(Rect(0, 0, 120, 80));
            if (trims) {
                // The pattern covers 60 x 40 from (30, 20); one more pixel on each side gives 62 x
                // 42 from (29, 19).
                EXPECT_EQ(stored.size, Size(62, 42)); // the pattern and a transparent pixel around it
                EXPECT_EQ(stored.origin, Vec2(29, 19));
            } else {
                EXPECT_EQ(stored.size, Size(120, 80));
            }
        };
    };
    const std::vector<uint8_t> trimmed = drawnTrimming(true, build(true)), whole = drawnTrimming(false, build(false));
    // Two blank screens would also be equal, so this makes sure the sprites were drawn. The four
    // patterns cover about 20000 pixels, and those whose red or green differs from the grey are
    // counted.
    long drawnPixels = 0;
    for (size_t i = 0; i < whole.size(); i += 4)
        if (whole[i] != 60 || whole[i + 1] != 60) ++drawnPixels;
    EXPECT_GT(drawnPixels, 10000); // the sprites are on the screen
    EXPECT_EQ(differingPixels(whole, trimmed, 2), 0);
}

// A picture of one colour, such as a translucent backdrop, draws the same from the few texels
// kept of it: whole, stretched over the screen ten times over, turned and faded.
TEST_P(SceneDrawingTest, APictureOfOneColourDrawsTheSameFromAFewTexels) {
    sdltest::writeSolidPng(assets_.file("backdrop.png"), 200, 150, {29, 24, 55, 184});
    auto* renderer = dynamic_cast<sdl::SdlRenderer*>(platform_->renderer());
    ASSERT_NE(renderer, nullptr);
    if (!renderer->trimsPictures()) GTEST_SKIP() << "this renderer keeps whole pictures";
    // It lives outside `build` so that the texel check can reach the sprite of the latest drawing;
    // the second build replaces it.
    RefPtr<Sprite> plain;
    const auto build = [&] {
        auto backdrop = Sprite::create("backdrop.png");
        backdrop->setPosition(512, 384);
        backdrop->setScale(10);
        backdrop->setOpacity(200);
        plain = Sprite::create("backdrop.png");
        plain->setPosition(200, 600);
        auto turned = Sprite::create("backdrop.png");
        turned->setPosition(700, 300);
        turned->setScale(1.37f, 0.61f);
        turned->setRotation(29);
        for (auto* sprite : {backdrop.get(), plain.get(), turned.get()}) {
            EXPECT_EQ(sprite->getContentSize(), Size(200, 150)) << "the whole picture's size";
            scene_->addChild(sprite);
        }
    };
    // Makes the check that drawnTrimming calls after the frame. It asks SDL for the real size of
    // the texture behind `plain`, and compares only the product, so any shape with 16 texels
    // passes.
    const auto texels = [&](int expected) {
        return [&, expected] {
            int w = 0, h = 0;
            SDL_QueryTexture(renderer->sdlTexture(plain->getTexture()->handle()), nullptr, nullptr, &w, &h);
            EXPECT_EQ(w * h, expected);
        };
    };
    const std::vector<uint8_t> few = drawnTrimming(true, build, texels(16));
    const std::vector<uint8_t> whole = drawnTrimming(false, build, texels(200 * 150));
    EXPECT_EQ(differingPixels(whole, few, 1), 0);
    // The backdrop darkens the whole screen, the sprites over it darker still.
    EXPECT_LT(worldPixel(5, 5).r, 50);
    // The backdrop's alpha of 184 faded by 200 covers about 57 percent, taking red from 60 to
    // about 42. A sprite over it, at 72 percent, brings that to about 33.
    EXPECT_LT(worldPixel(200, 600).r, worldPixel(5, 5).r);
    EXPECT_LT(worldPixel(700, 300).r, worldPixel(5, 5).r);
}

INSTANTIATE_TEST_SUITE_P(Renderers, SceneDrawingTest,
                         ::testing::Values(RendererKind::OpenGL, RendererKind::Software),
                         [](const auto& info) { return sdltest::toString(info.param); });

} // namespace
