// The action runner when call-backs remove nodes, stop actions or start new ones mid-frame,
// and when nodes go away while their actions run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/ActionRunner.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/testing/Headless.h"

namespace {

using namespace eng;

// Each test starts with an empty running scene. Call-backs write to events, and what is missing
// from it matters as much as what is there.
class RunnerSafety : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        h.run(scene);
        h.step();
    }
    // The scene holds the node as well, so a test that keeps just the raw pointer from
    // child().get() leaves the scene as its owner, and removeFromParent can then really destroy
    // it.
    RefPtr<Node> child() {
        auto n = Node::create();
        scene->addChild(n);
        return n;
    }
    ActionRunner& runner() { return Director::getInstance().getActionRunner(); }

    eng::testing::Headless h;
    RefPtr<Scene> scene;
    std::vector<std::string> events;
};

TEST_F(RunnerSafety, ACallThatRemovesItsOwnNodeEndsItsSequence) {
    const long nodes = Node::liveNodeCount();
    Node* n = child().get();
    // The node loses its owner while its own sequence is being stepped. The second call must not
    // run, and the move on the same node must go too.
    n->runAction(sequence({callFunc([n] { n->removeFromParent(); }), callFunc([this] { events.push_back("after"); })}));
    n->runAction(moveBy(1.0f, {10, 0}));
    h.step(3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Node::liveNodeCount(), nodes);
    EXPECT_EQ(runner().totalCount(), 0u);
}

// The call fires at frame 6, before the other node's call is due at frame 12, so "after ran" must
// not appear. The killer finishes its own sequence and is the one node left over, hence nodes + 1.
TEST_F(RunnerSafety, ACallThatRemovesOtherNodesBeforeAndAfterItInTheFrame) {
    const long nodes = Node::liveNodeCount();
    Node* before = child().get();
    Node* killer = child().get();
    Node* after = child().get();
    before->runAction(repeatForever(moveBy(0.1f, {1, 0})));
    after->runAction(sequence({delay(0.2f), callFunc([this] { events.push_back("after ran"); })}));
    killer->runAction(sequence({delay(0.1f), callFunc([=] {
                                    before->removeFromParent();
                                    after->removeFromParent();
                                }),
                                callFunc([this] { events.push_back("killer goes on"); })}));
    h.step(30);
    EXPECT_EQ(events, (std::vector<std::string>{"killer goes on"}));
    EXPECT_EQ(Node::liveNodeCount(), nodes + 1);
    EXPECT_EQ(runner().totalCount(), 0u);
}

TEST_F(RunnerSafety, ACallMayStartActionsAndBuildNodes) {
    RefPtr<Node> built;
    Node* n = child().get();
    n->runAction(sequence({delay(0.1f), callFunc([&, n] {
                               n->runAction(moveBy(0.1f, {6, 0}));
                               built = Node::create();
                               scene->addChild(built);
                               built->runAction(moveBy(0.1f, {0, 6}));
                           })}));
    // The call fires in frame 6, but the actions it starts first move in frame 7. Each covers 6
    // units in 6 frames, so one frame gives 1.
    h.step(6);
    ASSERT_TRUE(built);
    EXPECT_EQ(n->getPositionX(), 0);
    h.step();
    EXPECT_NEAR(n->getPositionX(), 1, 1e-3);
    EXPECT_NEAR(built->getPositionY(), 1, 1e-3);
    h.step(10);
    EXPECT_NEAR(n->getPositionX(), 6, 1e-3);
    EXPECT_EQ(runner().totalCount(), 0u);
}

// The victim's call is due at frame 6 and the stop comes at frame 3, so nothing may be recorded.
TEST_F(RunnerSafety, ACallThatStopsAnotherNodesActionsCancelsThemAtOnce) {
    Node* victim = child().get();
    Node* n = child().get();
    victim->runAction(sequence({delay(0.1f), callFunc([this] { events.push_back("victim"); })}));
    n->runAction(sequence({delay(0.05f), callFunc([victim] { victim->stopAllActions(); })}));
    h.step(30);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(runner().count(victim), 0u);
}

TEST_F(RunnerSafety, ANodeRemovedBetweenFramesTakesItsActionsAlong) {
    const long nodes = Node::liveNodeCount();
    const size_t before = runner().totalCount();
    {
        // n is a counted pointer, so the block must end before the counts are compared.
        auto n = child();
        n->runAction(repeatForever(sequence({moveBy(0.1f, {1, 0}), scaleTo(0.1f, 2)})));
        n->runAction(sequence({delay(1.0f), callFunc([this] { events.push_back("late"); })}));
        h.step(10);
        n->removeFromParent();
    }
    EXPECT_EQ(Node::liveNodeCount(), nodes);
    EXPECT_EQ(runner().totalCount(), before);
    // Goes past the 60 frames of the delay, when the call would have come.
    h.step(90);
    EXPECT_TRUE(events.empty());
}

TEST_F(RunnerSafety, ActionsHoldingTheirOwnNodesAreReleasedWithTheScene) {
    // Each call-back keeps its neighbour alive: removing the scene must still free them all.
    const long refs = Ref::liveCount();
    {
        // next and prev are counted pointers too: left alive past this block they would hold the
        // second scene and its last node and spoil the final count.
        auto next = Scene::create();
        RefPtr<Node> prev;
        for (int i = 0; i < 50; ++i) {
            auto n = Node::create();
            next->addChild(n);
            // The first call-back holds a null prev, hence the check.
            n->runAction(repeatForever(sequence({delay(0.05f), callFunc([prev] { if (prev) prev->setTag(1); })})));
            prev = n;
        }
        Director::getInstance().replaceScene(next);
        h.step(10);
        Director::getInstance().replaceScene(Scene::create());
    }
    h.step(3);
    // Only the last empty scene is new: the fixture still holds its first one.
    EXPECT_EQ(Ref::liveCount(), refs + 1);
    EXPECT_EQ(runner().totalCount(), 0u);
}

} // namespace
