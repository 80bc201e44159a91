// Node geometry: where local points land, bounding boxes, and points that hit nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Layer.h"
#include "engine/testing/Headless.h"

namespace {

using namespace eng;

// Compares each axis with a small tolerance, as rotations leave rounding errors. The label tells
// which of a test's several points was off.
void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.minX(), want.minX(), 1e-3);
    EXPECT_NEAR(got.minY(), want.minY(), 1e-3);
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3);
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3);
}

TEST(AffineTransformMath, RotationIsClockwiseWithYUp) {
    expectNear(AffineTransform::rotation(90).apply({0, 1}), {1, 0}, "twelve o'clock to three");
    expectNear(AffineTransform::rotation(90).apply({1, 0}), {0, -1}, "three to six");
    expectNear(AffineTransform::rotation(-90).apply({0, 1}), {-1, 0}, "anticlockwise");
}

TEST(AffineTransformMath, InverseUndoesAndRectBoundsAreAxisAligned) {
    // The uneven scale together with a turn and a shift makes this a general matrix, so a shortcut
    // that only undoes plain rotations would not pass.
    const AffineTransform m =
        AffineTransform::translation(5, -3) * AffineTransform::rotation(30) * AffineTransform::scaling(2, 0.5f);
    const Vec2 p(7, 11);
    expectNear(m.inverted().apply(m.apply(p)), p, "round trip");
    // The corners of the 2 x 2 square turn to (0, 0), (1.41, -1.41), (1.41, 1.41) and (2.83, 0).
    // The box around them starts at y -1.41 and is 2.83 on each side.
    expectRect(AffineTransform::rotation(45).applyToRect(Rect(0, 0, 2, 2)),
               Rect(0, -std::sqrt(2.0f), std::sqrt(8.0f), std::sqrt(8.0f)));
    // A zero scale on one axis flattens the plane to a line, which cannot be undone.
    EXPECT_TRUE(AffineTransform::scaling(0, 1).isSingular());
}

TEST(NodeGeometry, ScalesAndRotatesAboutTheAnchorPlacedAtThePosition) {
    auto n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 100);
    expectNear(n->convertToWorldSpace({50, 25}), {200, 100}, "anchor sits at the position");
    n->setScale(2);
    n->setRotation(90);
    expectNear(n->convertToWorldSpace({50, 25}), {200, 100}, "anchor stays put");
    // The corner is (-50, -25) from the anchor. Doubled it is (-100, -50), a clockwise quarter
    // turn makes that (-50, 100), and adding (200, 100) gives (150, 200).
    expectNear(n->convertToWorldSpace({0, 0}), {150, 200}, "lower-left corner");
    // A quarter turn swaps the box's sides: 200 x 100 becomes 100 wide, 200 high.
    expectRect(n->getBoundingBox(), Rect(150, 0, 100, 200));
}

TEST(NodeGeometry, RotatedScaledParentWithStretchedChild) {
    auto parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({10, 10});
    child->setPosition(10, 0);
    child->setScale(3, 1);
    parent->addChild(child);
    // (1, 1) -> child scale (3, 1) -> +(10, 0) = (13, 1) -> parent x2 (26, 2) -> turn (2, -26) -> +(100, 100)
    expectNear(child->convertToWorldSpace({1, 1}), {102, 74}, "to the world");
    // The same chain run backwards, which needs the inverse of parent and child together.
    expectNear(child->convertToNodeSpace({102, 74}), {1, 1}, "and back");
    // The box is in the parent's space, so the parent's turn and doubling play no part: 10 x 3 =
    // 30 wide and 10 high, starting at (10, 0).
    expectRect(child->getBoundingBox(), Rect(10, 0, 30, 10));
}

TEST(NodeGeometry, BoundingBoxIgnoresVisibility) {
    auto n = Node::create();
    n->setContentSize({40, 20});
    n->setPosition(10, 10);
    n->setVisible(false);
    expectRect(n->getBoundingBox(), Rect(10, 10, 40, 20));
    EXPECT_TRUE(n->getBoundingBox().containsPoint({50, 30})); // edges are inside
}

// A scale of zero has no inverse, so the conversion answers with NaN. Comparisons with NaN are
// false, so the point lies in no rectangle, not even one that contains the origin.
TEST(NodeGeometry, UnderAParentOfScaleZeroNothingIsHit) {
    auto parent = Node::create();
    parent->setScale(0);
    auto child = Node::create();
    child->setContentSize({100, 100});
    parent->addChild(child);
    const Vec2 local = child->convertToNodeSpace({0, 0});
    EXPECT_TRUE(local.isNaN());
    EXPECT_FALSE(Rect(0, 0, 100, 100).containsPoint(local));
}

TEST(LayerGeometry, PlacedByItsCornerButScaledAboutItsAnchor) {
    eng::testing::Headless h;
    auto layer = Layer::create();
    // The figures below are worked out from this size, so the test stops here if it differs.
    ASSERT_EQ(layer->getContentSize(), Size(1024, 768));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    expectNear(layer->convertToWorldSpace({0, 0}), {0, 0}, "corner at the position");
    layer->setPosition(10, 20);
    expectNear(layer->convertToWorldSpace({0, 0}), {10, 20}, "moved corner");

    // A screen squeezed vertically about the middle of its top edge keeps that edge.
    layer->setPosition(0, 0);
    layer->setAnchorPoint({0.5f, 1.0f});
    layer->setScaleY(0.5f);
    // Only y changes, by 768 + (y - 768) x 0.5: 768 stays where it is and 0 moves up to 384.
    expectNear(layer->convertToWorldSpace({512, 768}), {512, 768}, "top edge stays");
    expectNear(layer->convertToWorldSpace({0, 0}), {0, 384}, "bottom comes up");
    expectRect(layer->getBoundingBox(), Rect(0, 384, 1024, 384));

    // The default anchor (0.5, 0.5) squeezes towards the centre.
    auto popup = Layer::create();
    popup->setScale(0.5f);
    // Each axis moves halfway to the centre (512, 384), so the corner lands at (256, 192).
    expectNear(popup->convertToWorldSpace({0, 0}), {256, 192}, "towards the centre");
}

TEST(LayerGeometry, ScenesAndColourLayersArePlacedByTheirCorner) {
    eng::testing::Headless h;
    auto scene = Scene::create();
    EXPECT_EQ(scene->getContentSize(), Size(1024, 768));
    auto colour = LayerColor::create({0, 0, 0, 128}, 200, 100);
    EXPECT_EQ(colour->getContentSize(), Size(200, 100));
    colour->setPosition(30, 40);
    // Placed by its corner, the box starts at (30, 40). Placed by its centre, it would have
    // started at (-70, -10).
    expectRect(colour->getBoundingBox(), Rect(30, 40, 200, 100));
}

} // namespace
