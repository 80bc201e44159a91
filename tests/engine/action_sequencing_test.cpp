// Sequences, spawns and repeats: when their parts run, how moves add up, and what stopping
// does to parts still waiting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/testing/Headless.h"

namespace {

using namespace eng;

// Gives each test a running scene with one node at the origin, and events as the record of which
// calls ran and in what order. A move of 60 units in a second goes 1 unit a frame.
class ActionSequencing : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        h.run(scene);
        h.step();
        node = Node::create();
        scene->addChild(node);
    }
    ActionPtr note(const std::string& what) {
        return callFunc([this, what] { events.push_back(what); });
    }

    eng::testing::Headless h;
    RefPtr<Scene> scene;
    RefPtr<Node> node;
    std::vector<std::string> events;
};

// After 15 frames the first move has done 15 of its 60 units and the second half of its 30; the
// second ends at frame 30 and its result stays.
TEST_F(ActionSequencing, TwoMovesOnOneNodeAddUp) {
    node->runAction(moveBy(1.0f, {60, 0}));
    node->runAction(moveBy(0.5f, {0, 30}));
    h.step(15);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 15, 1e-3);
    h.step(45);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
}

TEST_F(ActionSequencing, MoveToAddsItsChangeToAnotherMove) {
    // moveTo works out its whole change when it starts, then adds like any move.
    node->runAction(moveTo(1.0f, {60, 0}));
    // Both start from 0 and each adds 60, so the end is 120 although moveTo was given 60.
    node->runAction(moveBy(1.0f, {60, 0}));
    h.step(60);
    EXPECT_NEAR(node->getPositionX(), 120, 1e-3);
}

TEST_F(ActionSequencing, PositionSetFromCodeDuringAMoveIsKept) {
    node->runAction(moveBy(1.0f, {60, 0}));
    h.step(30);
    // The move adds its share each frame instead of setting a position worked out from its start,
    // so the 30 units left are added to 100.
    node->setPosition(100, 5);
    h.step(30);
    EXPECT_NEAR(node->getPositionX(), 130, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 5, 1e-3);
}

TEST_F(ActionSequencing, NothingRunsInTheFrameAnActionIsStarted) {
    node->runAction(sequence({note("a"), hide()}));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(node->isVisible());
    h.step();
    EXPECT_EQ(events, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionSequencing, InstantPartsInARowRunInTheStepThatReachesThem) {
    // The delay ends at frame 30, and the four instant parts after it run in that same step. The
    // second delay starts there as well, so show comes at frame 60.
    node->runAction(sequence({delay(0.5f), note("a"), hide(), note("b"), place({7, 8}), delay(0.5f), show()}));
    h.step(29);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(node->isVisible());
    h.step();
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    h.step(29);
    EXPECT_FALSE(node->isVisible());
    h.step();
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionSequencing, ActionStartedByACallTakesItsFirstStepNextFrame) {
    node->runAction(sequence({delay(0.5f), callFunc([this] { node->runAction(moveBy(1.0f, {60, 0})); })}));
    h.step(30);
    EXPECT_EQ(node->getPositionX(), 0);
    h.step();
    EXPECT_NEAR(node->getPositionX(), 1, 1e-3);
}

TEST_F(ActionSequencing, StopAllActionsCancelsWhatWasPending) {
    node->runAction(sequence({delay(0.5f), note("late"), hide()}));
    node->runAction(moveBy(1.0f, {60, 0}));
    h.step(10);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Runs well past the end of both actions; the node keeps the 10 units moved before the stop.
    h.step(120);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(node->isVisible());
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
}

TEST_F(ActionSequencing, StopAllFromInsideASequenceStopsItsRemainingParts) {
    // The stop comes from inside the sequence being stepped: the parts after it are dropped, and
    // so is the second sequence on the node.
    node->runAction(sequence({note("a"), callFunc([this] { node->stopAllActions(); }), note("b"), hide()}));
    node->runAction(sequence({delay(0.1f), note("other")}));
    h.step(30);
    EXPECT_EQ(events, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionSequencing, EqualSequencesStartedTogetherFinishTogetherInStartOrder) {
    // The later hide wins over the earlier show when both fall in one frame.
    node->setVisible(false);
    node->runAction(sequence({delay(0.5f), show(), note("show")}));
    // The leading hide takes no time, so both delays end in frame 30 and start order decides which
    // call is last.
    node->runAction(sequence({hide(), delay(0.5f), hide(), note("hide")}));
    h.step(29);
    EXPECT_TRUE(events.empty());
    h.step();
    EXPECT_EQ(events, (std::vector<std::string>{"show", "hide"}));
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionSequencing, SpawnRunsItsPartsTogether) {
    // A spawn lasts as long as its longest part, here the 1 s move, and counts as one running
    // action.
    node->runAction(spawn({moveBy(1.0f, {60, 0}), sequence({delay(0.25f), note("quarter")}), scaleTo(0.5f, 3)}));
    h.step(15);
    EXPECT_EQ(events, (std::vector<std::string>{"quarter"}));
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    EXPECT_NEAR(node->getScaleX(), 2, 1e-3);
    h.step(15);
    EXPECT_NEAR(node->getScaleX(), 3, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.step(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A round of 0.025 s is a frame and a half, so each round ends inside a frame and the rest of
// that frame belongs to the next round.
TEST_F(ActionSequencing, RepeatCarriesLeftoverTimeIntoTheNextRound) {
    // Four rounds take 0.1 s, six frames, at 10 / 1.5 = 6.6667 units a frame. Dropping the
    // leftover would leave the node behind from the second frame on; the seventh value shows that
    // it stops at 40.
    node->runAction(repeat(moveBy(0.025f, {10, 0}), 4));
    const float expected[] = {6.6667f, 13.3333f, 20, 26.6667f, 33.3333f, 40, 40};
    for (float x : expected) {
        h.step();
        EXPECT_NEAR(node->getPositionX(), x, 1e-2);
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionSequencing, RepeatForeverCarriesLeftoverTimeAndNeverEnds) {
    node->runAction(repeatForever(moveBy(0.025f, {10, 0})));
    h.step(3);
    EXPECT_NEAR(node->getPositionX(), 20, 1e-2);
    h.step(57);
    EXPECT_NEAR(node->getPositionX(), 400, 1e-2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionSequencing, RepeatedSequenceRunsItsCallOncePerRound) {
    int calls = 0;
    // 0.05 s is three frames, so 60 frames hold 20 rounds.
    node->runAction(repeatForever(sequence({delay(0.05f), callFunc([&] { ++calls; })})));
    h.step(60);
    EXPECT_EQ(calls, 20);
    node->runAction(repeat(sequence({note("x"), delay(0.1f)}), 3));
    h.step(60);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(ActionSequencing, TheBobbingPointerComesBackToItsPlace) {
    // To and fro for ever: after whole periods the node is where it started.
    node->setPosition(100, 100);
    node->runAction(repeatForever(sequence({moveBy(0.5f, {30, 0}), moveBy(0.5f, {-30, 0})})));
    h.step(30);
    EXPECT_NEAR(node->getPositionX(), 130, 1e-3);
    // Ten periods of 1 s in total; rounding can build up over 600 frames, hence the wider
    // tolerance.
    h.step(600 - 30);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-2);
}

TEST_F(ActionSequencing, ActionsOfANodeOutsideTheRunningSceneWait) {
    auto loose = Node::create();
    // Time does not count while the node is outside the scene: the 30 frames before addChild move
    // it nowhere and the 30 after it give 30 units.
    loose->runAction(moveBy(1.0f, {60, 0}));
    h.step(30);
    EXPECT_EQ(loose->getPositionX(), 0);
    scene->addChild(loose);
    h.step(30);
    EXPECT_NEAR(loose->getPositionX(), 30, 1e-3);
}

TEST_F(ActionSequencing, TagsFindAndStopOneAction) {
    // runAction returns the running action, so the tag can be set after the start. Stopping tag 7
    // at frame 30 leaves the other move to finish.
    Action* a = node->runAction(moveBy(1.0f, {60, 0}));
    a->setTag(7);
    node->runAction(moveBy(1.0f, {0, 60}));
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    h.step(30);
    node->stopActionByTag(7);
    h.step(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 60, 1e-3);
}

TEST_F(ActionSequencing, CloneRunsTheSameActionAfreshOnAnotherNode) {
    ActionPtr bob = sequence({moveBy(0.5f, {30, 0}), note("done")});
    node->runAction(bob);
    h.step(15);
    auto other = Node::create();
    scene->addChild(other);
    // Cloned when the original is halfway, yet the copy starts from its beginning: at frame 30 the
    // original has moved 30 and the copy 15.
    other->runAction(bob->clone());
    h.step(15);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(other->getPositionX(), 15, 1e-3);
    h.step(15);
    EXPECT_EQ(events, (std::vector<std::string>{"done", "done"}));
}

} // namespace
