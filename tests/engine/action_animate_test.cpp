// Frame animations: which picture a sprite shows in which frame.
#include <gtest/gtest.h>

#include "engine/action/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Headless.h"
#include "scene_support.h"

namespace {

using namespace eng;

// Gives each test a headless engine whose assets come from a folder of generated pictures, and a
// sprite showing start.png. Each picture has its own size, so the content width also tells which
// one is shown.
class Animation : public ::testing::Test {
protected:
    // Shared by the whole run and filled on first use; the static initialiser writes the files
    // once, however many tests call this.
    static scene_test::PictureFolder& pictures() {
        static scene_test::PictureFolder folder;
        static const bool filled = [] {
            folder.png("start.png", 5, 5);
            folder.png("f1.png", 10, 10);
            folder.png("f2.png", 20, 20);
            folder.png("f3.png", 30, 30);
            return true;
        }();
        (void)filled;
        return folder;
    }
    // options() runs before h exists, so it is static, and the pictures are on disk by the time
    // the engine gets the folder.
    Animation() : h(options()) {}
    static eng::testing::Headless::Options options() {
        eng::testing::Headless::Options o;
        o.assetDir = pictures().dir();
        return o;
    }
    void SetUp() override {
        scene = Scene::create();
        h.run(scene);
        h.step();
        sprite = Sprite::create("start.png");
        scene->addChild(sprite);
    }

    eng::testing::Headless h;
    RefPtr<Scene> scene;
    RefPtr<Sprite> sprite;
};

TEST_F(Animation, EachPictureInTurnThenTheLastStays) {
    // 0.1 s a picture: six frames each.
    sprite->runAction(animate({"f1.png", "f2.png", "f3.png"}, 0.1f));
    EXPECT_EQ(sprite->getFileName(), "start.png");
    const struct {
        int frame;
        const char* picture;
        float width;
    } expected[] = {{1, "f1.png", 10}, {5, "f1.png", 10}, {6, "f2.png", 20}, {11, "f2.png", 20},
                    {12, "f3.png", 30}, {18, "f3.png", 30}, {60, "f3.png", 30}};
    // Frames stepped so far, so that the table can give absolute frame numbers.
    int at = 0;
    for (const auto& e : expected) {
        h.step(e.frame - at);
        at = e.frame;
        EXPECT_EQ(sprite->getFileName(), e.picture) << "frame " << e.frame;
        EXPECT_EQ(sprite->getContentSize().width, e.width) << "frame " << e.frame;
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

// A picture lasts 15 frames, so the changes fall at frames 15, 30 and 45, and frame 30 shows
// f1.png again.
TEST_F(Animation, RepeatedForEverStartsOverAfterTheLastPicture) {
    sprite->runAction(repeatForever(animate({"f1.png", "f2.png"}, 0.25f)));
    h.step(14);
    EXPECT_EQ(sprite->getFileName(), "f1.png");
    h.step();
    EXPECT_EQ(sprite->getFileName(), "f2.png");
    h.step(15);
    EXPECT_EQ(sprite->getFileName(), "f1.png");
    h.step(15);
    EXPECT_EQ(sprite->getFileName(), "f2.png");
}

// Two pictures of six frames end at frame 12, and the call runs in that same step.
TEST_F(Animation, InASequenceTheCallAfterItSeesTheLastPicture) {
    std::string seen;
    sprite->runAction(sequence({animate({"f1.png", "f3.png"}, 0.1f), callFunc([&] { seen = sprite->getFileName(); })}));
    h.step(12);
    EXPECT_EQ(seen, "f3.png");
}

TEST_F(Animation, OnAPlainNodeItDoesNothing) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(animate({"f1.png"}, 0.1f));
    h.step(10);
    EXPECT_EQ(node->getContentSize().width, 0);
}

} // namespace
