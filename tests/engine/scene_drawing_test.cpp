// What a tree draws, in which order, how faded, and how quads are batched.
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/Director.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NodeContext.h"
#include "engine/scene/Sprite.h"
#include "engine/services/TextureCache.h"
#include "engine/testing/Headless.h"
#include "scene_support.h"

namespace {

using namespace eng;
using scene_test::RecordingRenderer;

// These tests draw small node trees into a recording renderer and compare its draw calls with what
// the tree should give. marked() builds a sprite whose texture handle doubles as its name, so
// drawnTextures() reads back as the drawing order. draw() starts at the root with full opacity and
// an identity transform. Its context batches quads and hands over the last batch when it goes out
// of scope, so calls are complete once draw() returns. Tests that keep a context of their own
// alive must flush it before they look. Calls pile up in the renderer until a test clears them.
class Drawing : public ::testing::Test {
protected:
    // A sprite of a 10 x 10 picture whose texture handle names it in the draw calls.
    RefPtr<Sprite> marked(TextureHandle id) {
        textures.push_back(makeRef<Texture>(&nodeContext().textures(), "t" + std::to_string(id), id, 10, 10));
        auto s = Sprite::createWithTexture(textures.back().get());
        s->setAnchorPoint({0, 0});
        return s;
    }
    std::vector<TextureHandle> drawnTextures() const {
        std::vector<TextureHandle> out;
        for (auto& c : renderer.calls) out.push_back(c.texture);
        return out;
    }
    void draw(Node& root) {
        DrawContext ctx(&renderer, AffineTransform::identity());
        root.visit(ctx, AffineTransform::identity(), 255);
    }

    // Declared first, so it is built before the textures and outlives them; they are made with a
    // pointer obtained through nodeContext().
    eng::testing::Headless h;
    RecordingRenderer renderer;
    std::vector<RefPtr<Texture>> textures;
};

// Sprites 3 and 6 share z -1 and come before the parent, in the order they were added; then the
// parent, 4 and 5 at z 0, and 2 at z 2.
TEST_F(Drawing, ChildrenDrawByZThenByOrderOfAddingNegativeBeforeTheParent) {
    auto parent = marked(1);
    parent->addChild(marked(2), 2);
    parent->addChild(marked(3), -1);
    parent->addChild(marked(4), 0);
    parent->addChild(marked(5), 0);
    parent->addChild(marked(6), -1);
    draw(*parent);
    EXPECT_EQ(drawnTextures(), (std::vector<TextureHandle>{3, 6, 1, 4, 5, 2}));

    std::vector<int> zs;
    for (auto& c : parent->getChildren()) zs.push_back(c->getLocalZOrder());
    EXPECT_EQ(zs, (std::vector<int>{-1, -1, 0, 0, 2}));

    // Raising one of the z-0 pair puts it last.
    parent->getChildren()[2]->setLocalZOrder(5);
    // Without this the second drawing would be appended to the first one's calls.
    renderer.calls.clear();
    draw(*parent);
    EXPECT_EQ(drawnTextures(), (std::vector<TextureHandle>{3, 6, 1, 5, 2, 4}));
}

// Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64, and the grandchild, itself
// fully opaque, stays at 64. Three different textures keep the nodes in separate calls, so the
// call index is the depth in the tree.
TEST_F(Drawing, OpacityMultipliesDownTheTree) {
    auto parent = marked(1);
    auto child = marked(2);
    auto grandchild = marked(3);
    parent->setOpacity(128);
    child->setOpacity(128);
    parent->addChild(child);
    child->addChild(grandchild);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    draw(*parent);
    ASSERT_EQ(renderer.calls.size(), 3u);
    EXPECT_EQ(renderer.calls[0].vertices[0].a, 128);
    EXPECT_EQ(renderer.calls[1].vertices[0].a, 64);
    EXPECT_EQ(renderer.calls[2].vertices[0].a, 64);
}

TEST_F(Drawing, AnInvisibleNodeHidesItsWholeSubtree) {
    auto root = Node::create();
    auto hidden = marked(1);
    hidden->addChild(marked(2));
    hidden->setVisible(false);
    root->addChild(hidden);
    root->addChild(marked(3));
    draw(*root);
    EXPECT_EQ(drawnTextures(), (std::vector<TextureHandle>{3}));
}

// Only neighbours in drawing order are merged. The colour layer splits four sprites of one texture
// into runs of three and one, since joining them would change what lies on top.
TEST_F(Drawing, QuadsOfOneTextureInARowShareOneCall) {
    auto root = Node::create();
    auto tex = makeRef<Texture>(&nodeContext().textures(), "same", 9, 10, 10);
    for (int i = 0; i < 3; ++i) root->addChild(Sprite::createWithTexture(tex.get()));
    auto colour = LayerColor::create({255, 0, 0, 255}, 5, 5);
    root->addChild(colour);
    root->addChild(Sprite::createWithTexture(tex.get()));
    DrawContext ctx(&renderer, AffineTransform::identity());
    root->visit(ctx, AffineTransform::identity(), 255);
    // The context is still alive, and the last sprite's quad waits in it until this flush.
    ctx.flush();
    ASSERT_EQ(renderer.calls.size(), 3u);
    EXPECT_EQ(renderer.calls[0].texture, 9u);
    // Three quads at four vertices and six indices each.
    EXPECT_EQ(renderer.calls[0].vertices.size(), 12u);
    EXPECT_EQ(renderer.calls[0].indices, 18);
    EXPECT_EQ(renderer.calls[1].texture, 0u); // the colour layer: vertex colour only
    EXPECT_EQ(renderer.calls[1].vertices[0].r, 255);
    EXPECT_EQ(renderer.calls[2].texture, 9u);
    EXPECT_EQ(ctx.quads(), 5);
    EXPECT_EQ(ctx.drawCalls(), 3);
}

TEST_F(Drawing, WorldToTargetAndPictureRowsAndFlips) {
    // The screen: y grows downwards in pixels.
    const AffineTransform toScreen{1, 0, 0, -1, 0, 768};
    auto s = marked(1);
    s->setPosition(100, 100);
    {
        // The inner block ends the context, which sends its quads before the calls are read.
        // Flipping between the visits leaves the first quad as it was, because its vertices were
        // worked out during its own visit.
        DrawContext ctx(&renderer, toScreen);
        s->visit(ctx, AffineTransform::identity(), 255);
        s->setFlippedY(true);
        s->setFlippedX(true);
        s->visit(ctx, AffineTransform::identity(), 255);
    }
    // Both visits use one texture and so share a call: vertices 0 to 3 are the plain quad, 4 to 7
    // the flipped one.
    ASSERT_EQ(renderer.calls.size(), 1u);
    const auto& v = renderer.calls[0].vertices;
    ASSERT_EQ(v.size(), 8u);
    // Lower-left corner of the picture: world (100, 100), pixel (100, 668), bottom row v = 1.
    EXPECT_FLOAT_EQ(v[0].x, 100);
    EXPECT_FLOAT_EQ(v[0].y, 668);
    EXPECT_FLOAT_EQ(v[0].u, 0);
    EXPECT_FLOAT_EQ(v[0].v, 1);
    EXPECT_FLOAT_EQ(v[2].y, 658); // upper right
    EXPECT_FLOAT_EQ(v[2].v, 0);
    // Flipped both ways: same place, mirrored picture.
    EXPECT_FLOAT_EQ(v[4].x, 100);
    EXPECT_FLOAT_EQ(v[4].u, 1);
    EXPECT_FLOAT_EQ(v[4].v, 0);
    EXPECT_EQ(s->getBoundingBox(), Rect(100, 100, 10, 10));
}

// The child is visited directly, yet its parent's place and opacity count: x is 50 + 10 = 60 and
// alpha is 51.
TEST_F(Drawing, VisitWithoutArgumentsDrawsIntoTheCurrentContextUnderItsParent) {
    auto parent = Node::create();
    parent->setPosition(50, 0);
    parent->setOpacity(51);
    auto s = marked(1);
    s->setPosition(10, 0);
    parent->addChild(s);

    s->visit(); // nothing is being drawn: nothing happens
    EXPECT_EQ(nodeContext().drawingInto(), nullptr);

    DrawContext ctx(&renderer, AffineTransform::identity());
    nodeContext().beginDrawing(&ctx);
    s->visit();
    nodeContext().endDrawing();
    ctx.flush();
    // A single call also shows that the earlier visit, made with no context, left nothing behind
    // to be drawn later.
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.calls[0].vertices[0].x, 60);
    EXPECT_EQ(renderer.calls[0].vertices[0].a, 51);
}

} // namespace
