// Timed actions against values worked out by hand at chosen frames (1/60 s each). An action
// started between frames takes its first step in the next one.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/testing/Headless.h"

namespace {

using namespace eng;

// An expected value, a number of frames after the action was started. Probes must be in ascending
// order, because the test steps by the difference from the one before.
struct Probe {
    int frame;
    float value;
};

// One row of the table: setUp puts the node in its starting state before make builds the action,
// and read picks the one property that the probes check.
struct IntervalCase {
    std::string name;
    std::function<void(Node&)> setUp;
    std::function<ActionPtr()> make;
    std::function<float(const Node&)> read;
    std::vector<Probe> probes;
};

// GoogleTest finds this by the argument's type and prints the name instead of raw bytes.
void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }

float posX(const Node& n) { return n.getPositionX(); }
float posY(const Node& n) { return n.getPositionY(); }
float scaleX(const Node& n) { return n.getScaleX(); }
float scaleY(const Node& n) { return n.getScaleY(); }
float rotation(const Node& n) { return n.getRotation(); }
float opacity(const Node& n) { return n.getOpacity(); }
void nothing(Node&) {}

// Taken from the engine's own curves, so the ease cases check how a curve is applied; EasingCurves
// below checks the curves themselves.
const float kBackOutHalf = backOutCurve(0.5f);      // 1.0877
const float kBackInOutQuarter = backInOutCurve(0.25f); // -0.0997

// Some of the sums: a jump of height 20 is at 4 * 20 * 0.25 * 0.75 = 15 after a quarter of its
// time. rotateTo from 10 to 350 turns by -20 rather than +340 and ends at -10; from -170 to 170 it
// ends at -190, not wrapped. scaleBy multiplies the starting scale, 2 * 3 = 6, and is at 4
// halfway. fadeOut after 20 of 60 frames has lost a third of 255, leaving 170. Probes past the
// end, such as frame 90 of a 60 frame move, check that the value holds.
const std::vector<IntervalCase>& cases() {
    static const std::vector<IntervalCase> table = {
        {"moveBy", nothing, [] { return moveBy(1.0f, {60, 0}); }, posX, {{0, 0}, {1, 1}, {30, 30}, {60, 60}, {90, 60}}},
        {"moveTo x", [](Node& n) { n.setPosition(10, 10); }, [] { return moveTo(0.5f, {100, 50}); }, posX,
         {{15, 55}, {30, 100}, {45, 100}}},
        {"moveTo y", [](Node& n) { n.setPosition(10, 10); }, [] { return moveTo(0.5f, {100, 50}); }, posY,
         {{15, 30}, {30, 50}}},
        {"jumpBy height", nothing, [] { return jumpBy(1.0f, {60, 0}, 20, 1); }, posY,
         {{15, 15}, {30, 20}, {45, 15}, {60, 0}}},
        {"jumpBy twice", nothing, [] { return jumpBy(1.0f, {0, 0}, 20, 2); }, posY, {{15, 20}, {30, 0}, {45, 20}}},
        {"jumpTo x", [](Node& n) { n.setPosition(40, 0); }, [] { return jumpTo(1.0f, {100, 0}, 20, 1); }, posX,
         {{30, 70}, {60, 100}}},
        {"scaleTo", nothing, [] { return scaleTo(0.5f, 2.0f); }, scaleX, {{15, 1.5f}, {30, 2}, {40, 2}}},
        {"scaleBy x", [](Node& n) { n.setScale(2); }, [] { return scaleBy(1.0f, 3, 0.5f); }, scaleX, {{30, 4}, {60, 6}}},
        {"scaleBy y", [](Node& n) { n.setScale(2); }, [] { return scaleBy(1.0f, 3, 0.5f); }, scaleY, {{30, 1.5f}, {60, 1}}},
        {"rotateTo the short way", [](Node& n) { n.setRotation(10); }, [] { return rotateTo(1.0f, 350); }, rotation,
         {{30, 0}, {60, -10}}},
        {"rotateTo forwards", [](Node& n) { n.setRotation(-170); }, [] { return rotateTo(1.0f, 170); }, rotation,
         {{30, -180}, {60, -190}}},
        {"rotateBy", nothing, [] { return rotateBy(1.0f, 90); }, rotation, {{30, 45}, {60, 90}}},
        {"fadeOut", nothing, [] { return fadeOut(1.0f); }, opacity, {{20, 170}, {60, 0}}},
        {"fadeIn", [](Node& n) { n.setOpacity(0); }, [] { return fadeIn(0.5f); }, opacity, {{10, 85}, {30, 255}}},
        {"fadeTo", [](Node& n) { n.setOpacity(200); }, [] { return fadeTo(0.5f, 100); }, opacity, {{15, 150}, {30, 100}}},
        {"easeBackOut overshoots", nothing, [] { return easeBackOut(moveBy(1.0f, {100, 0})); }, posX,
         {{30, 100 * kBackOutHalf}, {60, 100}, {61, 100}}},
        {"easeBackInOut undershoots first", nothing, [] { return easeBackInOut(moveBy(1.0f, {100, 0})); }, posX,
         {{15, 100 * kBackInOutQuarter}, {30, 50}, {60, 100}}},
        {"easeBackOut scale", nothing, [] { return easeBackOut(scaleTo(1.0f, 2.0f)); }, scaleX,
         {{30, 1 + kBackOutHalf}, {60, 2}}},
        {"delay changes nothing", nothing, [] { return delay(0.5f); }, posX, {{30, 0}}},
    };
    return table;
}

class IntervalActions : public ::testing::TestWithParam<IntervalCase> {};

// The node is added after the first step, so frame 0 of the probes is the moment the action is
// started.
TEST_P(IntervalActions, ValuesAtChosenFrames) {
    const IntervalCase& c = GetParam();
    eng::testing::Headless h;
    auto scene = Scene::create();
    h.run(scene);
    h.step();
    auto node = Node::create();
    scene->addChild(node);
    c.setUp(*node);
    node->runAction(c.make());
    int at = 0;
    for (const Probe& p : c.probes) {
        h.step(p.frame - at);
        at = p.frame;
        EXPECT_NEAR(c.read(*node), p.value, 1e-3f) << c.name << " at frame " << p.frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, IntervalActions, ::testing::ValuesIn(cases()),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in a case
                             // name, so "moveTo x" becomes "moveTo_x". Names must still differ
                             // after the change. The cast is needed because isalnum is undefined
                             // for negative char values.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(EasingCurves, EndPointsAndOvershoot) {
    EXPECT_FLOAT_EQ(backOutCurve(0), 0);
    EXPECT_FLOAT_EQ(backOutCurve(1), 1);
    EXPECT_FLOAT_EQ(backInOutCurve(0), 0);
    EXPECT_FLOAT_EQ(backInOutCurve(1), 1);
    EXPECT_NEAR(backInOutCurve(0.5f), 0.5f, 1e-6f);
    // The usual overshoot: about 10 % past the end for back-out, with s = 1.70158.
    float peak = 0;
    // Steps of 0.001 are fine enough to find the peak within the 0.01 allowed.
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, backOutCurve(i / 1000.0f));
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    // In-out uses s * 1.525, so it dips about 10 % below the start in its first half.
    float dip = 0;
    for (int i = 0; i <= 1000; ++i) dip = std::min(dip, backInOutCurve(i / 1000.0f));
    EXPECT_NEAR(dip, -0.1f, 0.01f);
}

} // namespace
