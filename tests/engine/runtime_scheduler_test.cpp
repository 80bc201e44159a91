// Timers: in which frame they first fire, how often, in what order, and what pausing,
// rescheduling and unscheduling from inside a callback do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/services/Scheduler.h"
#include "engine/testing/Headless.h"

namespace {

using eng::Director;
using eng::Node;
using eng::RefPtr;
using eng::Scene;

// A running scene whose frame count is 1 when the test starts scheduling.
struct Stage {
    eng::testing::Headless h;
    RefPtr<Scene> scene = Scene::create();
    Stage()
    {
        h.run(scene);
        h.step();
    }
    uint64_t frame() const { return h.frame(); }
};

enum class Kind { EveryFrame, Interval, Once };
struct FireCase {
    const char* name;
    Kind kind;
    float seconds; // interval or delay
    std::vector<uint64_t> firstFrames; // frames it fires in, scheduled during frame 1
};

void PrintTo(const FireCase& c, std::ostream* os) { *os << c.name; }

class FirstFire : public ::testing::TestWithParam<FireCase> {};

TEST_P(FirstFire, FiresInTheExpectedFrames)
{
    const FireCase& c = GetParam();
    Stage s;
    ASSERT_EQ(s.frame(), 1u);
    std::vector<uint64_t> fired;
    auto record = [&](float) { fired.push_back(Director::getInstance().getFrameCount()); };
    switch (c.kind) {
    case Kind::EveryFrame: s.scene->schedule("t", record); break;
    case Kind::Interval: s.scene->schedule("t", record, c.seconds); break;
    case Kind::Once: s.scene->scheduleOnce("t", record, c.seconds); break;
    }
    const uint64_t last = c.firstFrames.back();
    s.h.step(static_cast<int>(last + 5 - s.frame()));
    fired.resize(std::min(fired.size(), c.firstFrames.size() + (c.kind == Kind::Once ? 1 : 0)));
    EXPECT_EQ(fired, c.firstFrames);
}

INSTANTIATE_TEST_SUITE_P(Timers, FirstFire,
                         ::testing::Values(FireCase{"every_frame", Kind::EveryFrame, 0, {2, 3, 4, 5}},
                                           FireCase{"once_no_delay", Kind::Once, 0, {2}},
                                           FireCase{"once_one_frame", Kind::Once, 1.0f / 60, {2}},
                                           FireCase{"once_tenth", Kind::Once, 0.1f, {7}},
                                           FireCase{"once_one_second", Kind::Once, 1.0f, {61}},
                                           FireCase{"once_ten_seconds", Kind::Once, 10.0f, {601}},
                                           FireCase{"every_twentieth", Kind::Interval, 0.05f, {4, 7, 10, 13}},
                                           FireCase{"every_second", Kind::Interval, 1.0f, {61, 121}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Scheduler, TimersOfOneFrameFireInTheOrderTheyWereScheduled)
{
    Stage s;
    std::vector<std::string> calls;
    auto node = Node::create();
    s.scene->addChild(node);
    s.scene->schedule("a", [&](float) { calls.push_back("a"); });
    node->schedule("b", [&](float) { calls.push_back("b"); });
    s.scene->schedule("c", [&](float) { calls.push_back("c"); });
    // Scheduling "b" again updates it: same place, still once per frame.
    node->schedule("b", [&](float) { calls.push_back("B"); });
    s.h.step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "B", "c", "a", "B", "c"}));
}

TEST(Scheduler, ATimerScheduledInsideACallbackCountsFromTheNextFrame)
{
    Stage s;
    std::vector<uint64_t> onceFrames;
    s.scene->scheduleOnce("first", [&](float) {
        // Frame 2: "second" with no delay runs in frame 3, not now.
        s.scene->scheduleOnce("second", [&](float) { onceFrames.push_back(s.frame()); }, 0);
    }, 0);
    s.h.step(4);
    EXPECT_EQ(onceFrames, (std::vector<uint64_t>{3}));
}

TEST(Scheduler, UnschedulingInsideCallbacksIsSafe)
{
    Stage s;
    int selfCalls = 0, victimCalls = 0, onceAgain = 0;
    s.scene->schedule("self", [&](float) {
        if (++selfCalls == 3) s.scene->unschedule("self");
    });
    s.scene->schedule("killer", [&](float) {
        if (s.frame() == 3) s.scene->unschedule("victim"); // later in the same frame
    });
    s.scene->schedule("victim", [&](float) { ++victimCalls; });
    // A one-shot that asks for itself again from its own callback runs once per frame.
    std::function<void(float)> again = [&](float) {
        if (++onceAgain < 3) s.scene->scheduleOnce("again", again, 0);
    };
    s.scene->scheduleOnce("again", again, 0);
    s.h.step(10);
    EXPECT_EQ(selfCalls, 3);
    EXPECT_EQ(victimCalls, 1); // frame 2 only
    EXPECT_EQ(onceAgain, 3);
    EXPECT_FALSE(s.scene->isScheduled("self"));
    EXPECT_TRUE(s.scene->isScheduled("killer"));
}

TEST(Scheduler, TimersOfNodesThatAreNotRunningDoNotCountTime)
{
    Stage s;
    auto node = Node::create(); // not in the scene yet
    std::vector<uint64_t> fired;
    node->scheduleOnce("t", [&](float) { fired.push_back(s.frame()); }, 0.1f);
    s.h.step(30);
    EXPECT_TRUE(fired.empty());
    s.scene->addChild(node); // after frame 31: counts from frame 32, 0.1 s later is frame 37
    s.h.step(10);
    EXPECT_EQ(fired, (std::vector<uint64_t>{37}));
}

TEST(Scheduler, CallbacksGetTheTimeSinceTheirLastCall)
{
    Stage s;
    std::vector<float> passed;
    s.scene->schedule("t", [&](float dt) { passed.push_back(dt); }, 0.5f);
    s.h.step(61);
    ASSERT_EQ(passed.size(), 2u);
    EXPECT_NEAR(passed[0], 0.5f, 1e-4);
    EXPECT_NEAR(passed[1], 0.5f, 1e-4);
}

} // namespace
