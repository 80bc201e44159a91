// Sprites and render textures.
#include <gtest/gtest.h>

#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NodeContext.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/services/TextureCache.h"
#include "engine/testing/Headless.h"
#include "scene_support.h"

namespace {

using namespace eng;

// One folder serves all tests in this program. It is filled on the first call and removed when the
// program ends.
scene_test::PictureFolder& pictures() {
    static scene_test::PictureFolder folder;
    static const bool filled = [] {
        folder.png("ball.png", 40, 30);
        folder.png("big.png", 90, 60);
        return true;
    }();
    (void)filled;
    return folder;
}

// Without a platform argument the option is set to null. A platform that is passed in must outlive
// the Headless built from these options.
eng::testing::Headless::Options withPictures(Platform* platform = nullptr) {
    eng::testing::Headless::Options o;
    o.assetDir = pictures().dir();
    o.platform = platform;
    return o;
}

TEST(Sprites, TakeTheirPicturesSizeAndChangeItByFileName) {
    eng::testing::Headless h(withPictures());
    auto s = Sprite::create("ball.png");
    EXPECT_EQ(s->getContentSize(), Size(40, 30));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getFileName(), "ball.png");
    s->setPosition(100, 100);
    s->setFlippedX(true);
    s->setFlippedY(true);
    // 40 x 30 centred on (100, 100) starts at (80, 85).
    EXPECT_EQ(s->getBoundingBox(), Rect(80, 85, 40, 30)); // flips mirror the drawing only
    s->setTexture("big.png");
    EXPECT_EQ(s->getContentSize(), Size(90, 60));
    // The new picture is held in the shared cache under its file name, and the sprite uses that
    // same texture object.
    EXPECT_EQ(s->getTexture(), Director::getInstance().getTextureCache().getTextureForKey("big.png"));
}

TEST(Sprites, AMissingPictureGivesAnEmptySpriteAndOneWarning) {
    eng::testing::Headless h(withPictures());
    h.clearLog();
    auto scene = Scene::create();
    auto s = Sprite::create("no_such_picture.png");
    scene->addChild(s);
    h.run(scene);
    // Three frames are drawn with the empty sprite in the scene, so a warning repeated on each
    // draw would be counted.
    h.step(3);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(h.countLogged("no_such_picture.png"), 1);
}

class RenderTextures : public ::testing::Test {
protected:
    RenderTextures() : h(withPictures(&platform)) {}
    // Declared before h, which is given its address, so the platform is built first and destroyed
    // last.
    scene_test::RecordingPlatform platform;
    eng::testing::Headless h;
};

TEST_F(RenderTextures, DrawsIntoItsOwnTargetWithWorldOriginAtPixelOrigin) {
    auto rt = RenderTexture::create(1024, 768);
    ASSERT_NE(rt->getTexture(), nullptr);
    EXPECT_TRUE(rt->getTexture()->isRenderTarget());
    const TextureHandle target = rt->getTexture()->handle();
    EXPECT_NE(target, 0u);
    EXPECT_EQ(rt->getSprite()->getContentSize(), Size(1024, 768));

    auto layer = Layer::create();
    auto ball = Sprite::create("ball.png");
    ball->setAnchorPoint({0, 0});
    ball->setPosition(10, 20);
    layer->addChild(ball);

    // Forgets calls made so far, leaving only what happens between begin and end.
    platform.recorder.calls.clear();
    rt->begin();
    EXPECT_NE(nodeContext().drawingInto(), nullptr);
    // The layer belongs to no running scene, so it is drawn by hand. Everything visited before end
    // goes to the picture.
    layer->visit();
    rt->end();
    ASSERT_EQ(platform.recorder.calls.size(), 1u);
    const auto& call = platform.recorder.calls[0];
    EXPECT_EQ(call.target, target);
    // Not flipped: world y 20 is pixel row 20, so the stored picture is upside down.
    EXPECT_FLOAT_EQ(call.vertices[0].x, 10);
    EXPECT_FLOAT_EQ(call.vertices[0].y, 20);
    // The ball is 30 high and its corner sits at 20, so the opposite edge lands at 50.
    EXPECT_FLOAT_EQ(call.vertices[2].y, 50);
    // Handle 0 is the recorder's starting target, the screen. If end did not set it again, later
    // drawing would still go into the picture.
    EXPECT_EQ(platform.recorder.targetsSet.back(), 0u); // back to the screen
}

TEST_F(RenderTextures, StretchesAWorldAreaOverTheWholePicture) {
    auto rt = RenderTexture::create(1024, 768);
    auto layer = Layer::create();
    auto ball = Sprite::create("ball.png");
    ball->setAnchorPoint({0, 0});
    ball->setPosition(10, 20);
    layer->addChild(ball);

    // For a 480 x 320 area, x is scaled by 1024 / 480 and y by 768 / 320 = 2.4, so the corner (10,
    // 20) lands at about (21.33, 48).
    struct Case {
        Size area;
        float x, y; // where the ball's corner lands in the picture
    } cases[] = {
        {{480, 320}, 10 * 1024 / 480.0f, 20 * 768 / 320.0f}, // a small window fills the picture
        {{1024, 768}, 10, 20},                              // one unit a pixel, as begin()
        {{0, 0}, 10, 20},                                   // no area: as begin()
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area.width);
        // The recorder keeps adding calls, so each case starts from an empty list to find its own
        // at index 0.
        platform.recorder.calls.clear();
        rt->begin(c.area);
        layer->visit();
        rt->end();
        ASSERT_EQ(platform.recorder.calls.size(), 1u);
        EXPECT_FLOAT_EQ(platform.recorder.calls[0].vertices[0].x, c.x);
        EXPECT_FLOAT_EQ(platform.recorder.calls[0].vertices[0].y, c.y);
    }
}

TEST_F(RenderTextures, ASaveIsWrittenAtTheNextFrameEvenWhenNobodyHoldsIt) {
    {
        // The only reference in the test ends with this scope, before any frame has run. The
        // pending save must therefore keep what it needs by itself.
        auto rt = RenderTexture::create(64, 32);
        rt->saveToFile("Image_Save.png");
    }
    h.step(2);
    ASSERT_EQ(platform.recorder.written.size(), 1u);
    // The bare file name is placed in the writable folder, and one request gives one file over the
    // two frames.
    EXPECT_EQ(platform.recorder.written[0], h.writableDir() + "Image_Save.png");
}

// Stands for a platform that cannot draw at all. Code that asks for the renderer gets null and has
// to cope with it.
class NoRendererPlatform : public scene_test::RecordingPlatform {
public:
    Renderer* renderer() override { return nullptr; }
};

TEST(RenderTextureWithoutRenderer, IsHarmless) {
    NoRendererPlatform platform;
    eng::testing::Headless h(withPictures(&platform));
    auto rt = RenderTexture::create(100, 50);
    // The sprite keeps the requested size even though no picture could be made.
    EXPECT_EQ(rt->getSprite()->getContentSize(), Size(100, 50));
    rt->begin();
    Layer::create()->visit();
    rt->end();
    rt->saveToFile("x.png");
    // A save is carried out at a later frame, so frames must run to show that it also copes
    // without a renderer.
    h.step(2);
    // begin and end must leave no drawing target behind, even when there was nothing to draw into.
    EXPECT_EQ(nodeContext().drawingInto(), nullptr);
}

} // namespace
