// Nodes entering and leaving the running scene: actions and timers pause, resume and go,
// and a whole screen is released without leaks.
#include <gtest/gtest.h>

#include "BusyScreen.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/testing/Headless.h"

namespace {

using namespace eng;

// Each test puts nodes into a running scene, steps whole frames and checks what leaving the scene
// does to them. A frame is a sixtieth of a second, so a move of 60 units in one second advances
// one unit a frame and the position counts the frames the action has run. Exit alone pauses
// actions and timers, while removal from the parent ends them. The last test compares live object
// counts before and after a whole screen.
TEST(NodeLife, LeavingTheTreePausesAndComingBackResumes) {
    eng::testing::Headless h;
    auto scene = Scene::create();
    h.run(scene);
    h.step();
    auto holder = Node::create();
    scene->addChild(holder);
    auto n = Node::create();
    holder->addChild(n);
    int ticks = 0;
    n->schedule("count", [&](float) { ++ticks; });
    n->runAction(moveBy(1.0f, {60, 0}));
    EXPECT_TRUE(n->isRunning());
    h.step(10);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    const int before = ticks;
    // One tick of slack for the timer's first frame; later checks compare with this count instead
    // of a fixed number.
    EXPECT_GE(before, 9);

    // Taken out without cleaning up: paused, nothing lost.
    holder->onExit();
    // Only the holder was told to exit, so the call has reached its child.
    EXPECT_FALSE(n->isRunning());
    h.step(10);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    EXPECT_EQ(ticks, before);
    holder->onEnter();
    h.step(10);
    EXPECT_NEAR(n->getPositionX(), 20, 1e-3);
    EXPECT_EQ(ticks, before + 10);
}

TEST(NodeLife, RemovingANodeStopsItsActionsAndTimersForGood) {
    eng::testing::Headless h;
    auto scene = Scene::create();
    h.run(scene);
    h.step();
    auto n = Node::create();
    scene->addChild(n);
    auto kid = Node::create();
    n->addChild(kid);
    // 0.1 seconds is six frames: still pending when the node is removed after three, and long
    // overdue by the end of the test.
    kid->scheduleOnce("later", [](float) { FAIL() << "ran after removal"; }, 0.1f);
    n->runAction(moveBy(1.0f, {60, 0}));
    h.step(3);
    n->removeFromParent();
    EXPECT_FALSE(kid->isScheduled("later"));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // The local reference kept the node alive, so it can go back in. It stays at 3, as entering
    // again has nothing left to resume.
    scene->addChild(n);
    h.step(30);
    EXPECT_NEAR(n->getPositionX(), 3, 1e-3);
}

TEST(SceneLife, ADeepBusyTreeIsReleasedWithoutLeaks) {
    eng::testing::Headless h;
    h.run(Scene::create());
    h.step(2);
    // Counted with an empty scene running, and compared later with another empty scene in its
    // place, so the two states match.
    const long refs = Ref::liveCount();
    const long nodes = Node::liveNodeCount();
    // The test keeps no reference to the busy screen, which would hold the counts up.
    Director::getInstance().replaceScene(scene_test::busyScreen(300));
    h.step(30);
    EXPECT_GT(Node::liveNodeCount(), nodes + 300);
    Director::getInstance().replaceScene(Scene::create());
    h.step(3);
    EXPECT_EQ(Node::liveNodeCount(), nodes);
    EXPECT_EQ(Ref::liveCount(), refs);
}

} // namespace
