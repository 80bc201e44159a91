// The ironing screen as built, on the three design resolutions: where the nodes stand (the
// settings panel and the pointer's step after a drop with the window factors too), which
// values are not scaled (the far-away y of the drag copies and the probe's reset after a
// drop), the drawing order of the clothes, and the fitting to the host's squeeze.
#include <algorithm>
#include <string>
#include <vector>

#include "IroningPlay.h"
#include "engine/scene/Layer.h"

using namespace ironing_test;

namespace {

struct Window {
    const char* name;
    float width, height;
};

void PrintTo(const Window& c, std::ostream* os) { *os << c.name; }

// The tablet has both factors at 1, so it cannot tell scaled values from unscaled ones. The phones
// can: 480 x 320 gives 0.46875 and about 0.4167, 568 x 320 about 0.5547 and 0.4167, and unequal
// factors also expose swapped axes.
const Window windows[] = {{"Tablet1024x768", 1024, 768}, {"Phone480x320", 480, 320}, {"WidePhone568x320", 568, 320}};

using Member = eng::Sprite* Ironing_view::*;

// A node of the screen as the layout puts it, in design units scaled by (sx, sy).
struct Placed {
    // A pointer to member lets the table name a field before any screen exists; expectPlaced
    // resolves it with v->*p.member.
    Member member;
    const char* picture;
    int z;
    float x, y;
    float scale; // times f
    float rotation;
    bool visible;
};

const Placed screenNodes[] = {
    {&Ironing_view::ironing_bg, "Ironing_bageround.png", 0, 512, 384, 1, 0, true},
    {&Ironing_view::ironing_table, "Ironing_table.png", 100, 510, 83, 1, 0, true},
    {&Ironing_view::complete_girl, "Complete_ironing_girl.png", 99, 358, 354, 1, 0, false},
    {&Ironing_view::hand_pointer_1, "handPointer.png", 10, 600, 600, 1, 210, true},
    {&Ironing_view::hand_pointer_2, "handPointer.png", 1000, 256, 175, 1, 210, false},
    {&Ironing_view::hand_pointer_3, "handPointer.png", 1000, 155, 360, 1, -40, false},
    {&Ironing_view::camera_button, "Camera-Button.png", 100, 950, 210, 1, 0, true},
    {&Ironing_view::iron_hand, "Ironing_hand_1.png", 200, 272, 308, 1, 0, false},
    {&Ironing_view::iron_down, "Ironing_iron_down_1.png", 199, 400, 230, 1, 0, false},
    {&Ironing_view::iron_up, "Ironing_iron_up.png", 199, 840, 280, 1, 0, true},
};

// Inside the girl's layer, in its own coordinates.
const Placed girlParts[] = {
    {&Ironing_view::character_hand, "Ironing_hand.png", 0, 3, 283, 1, 0, true},
    {&Ironing_view::character_hand_2, "Ironing_hand_2.png", 0, -28, 300, 1, 0, false},
    {&Ironing_view::character_body, "Ironing_Body.png", 0, 45, 175, 0.9f, 0, true},
    {&Ironing_view::character_face, "Ironing_face_1.png", 0, 63, 477, 1, 0, true},
};

// Entry 0 is a filler, so that cloth numbers 1 to 5 index the table directly.
constexpr Vec2 rackPlaces[] = {{}, {672, 571}, {729, 533}, {776, 579}, {863, 572}, {952, 544}};

class IroningLayout : public ::testing::TestWithParam<Window> {
protected:
    IroningLayout()
    {
        // Set before the test body runs, because the window size must be known when Headless or
        // IroningScreen is built from these options.
        options.frame = {GetParam().width, GetParam().height};
    }
    float sx() const { return GetParam().width / 1024.0f; }
    float sy() const { return GetParam().height / 768.0f; }

    ::testing::AssertionResult placed(const eng::Node* node, float x, float y)
    {
        return at(node, {x, y}, 0.01f);
    }
    void expectPlaced(const Ironing_view* v, const Placed& p, const eng::Node* parent)
    {
        const eng::Sprite* node = v->*p.member;
        // A failed ASSERT leaves only this helper; the calling loop goes on to the next node.
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getParent(), parent);
        EXPECT_EQ(node->getFileName(), p.picture);
        EXPECT_EQ(node->getLocalZOrder(), p.z);
        EXPECT_TRUE(placed(node, p.x * sx(), p.y * sy()));
        // The node's own scale multiplies the window factor: the body's 0.9 becomes 0.421875
        // across on the 480-wide window.
        EXPECT_FLOAT_EQ(node->getScaleX(), p.scale * sx());
        EXPECT_FLOAT_EQ(node->getScaleY(), p.scale * sy());
        EXPECT_FLOAT_EQ(node->getRotation(), p.rotation);
        EXPECT_EQ(node->isVisible(), p.visible);
    }

    eng::testing::Headless::Options options;
};

TEST_P(IroningLayout, EveryNodeWhereTheLayoutPutsIt)
{
    // The scene is created but never run or stepped, so the pointers have not begun to bob and the
    // positions are those of the layout itself. The globals are reset and the host installed
    // before createScene, so the build does not start from what an earlier test left.
    eng::testing::Headless h(options);
    resetGameGlobals();
    gametest::installHost(h.host());
    auto scene = Ironing_view::createScene();
    auto* v = static_cast<Ironing_view*>(scene->getChildren().at(0).get());
    EXPECT_EQ(v->getAnchorPoint(), Vec2(0.5f, 1.0f));

    for (const Placed& p : screenNodes) {
        SCOPED_TRACE(p.picture);
        expectPlaced(v, p, v);
    }
    EXPECT_EQ(v->iron_hand->getAnchorPoint(), Vec2(0.1f, 0.8f));

    ASSERT_NE(v->character_layer, nullptr);
    EXPECT_EQ(v->character_layer->getParent(), v);
    EXPECT_EQ(v->character_layer->getLocalZOrder(), 10);
    EXPECT_TRUE(placed(v->character_layer, 332 * sx(), 50 * sy()));
    EXPECT_FLOAT_EQ(v->character_layer->getContentSize().width, 300 * sx());
    EXPECT_FLOAT_EQ(v->character_layer->getContentSize().height, 600 * sy());
    EXPECT_EQ(v->character_layer->getColor().a, 0);
    for (const Placed& p : girlParts) {
        SCOPED_TRACE(p.picture);
        expectPlaced(v, p, v->character_layer);
    }

    // The panel at the top left on every grid; not scaled: the far-away y of the drag copies.
    ASSERT_NE(setting_Ironing, nullptr);
    EXPECT_EQ(setting_Ironing->getParent(), v);
    EXPECT_EQ(setting_Ironing->getLocalZOrder(), 200);
    EXPECT_TRUE(placed(setting_Ironing, -30 * sx(), 600 * sy()));
    EXPECT_EQ(setting_panel_open_mode, 3);
    // On the 480-wide window this x is 56250. It is scaled here, unlike the value the probe gets
    // after a drop.
    EXPECT_TRUE(placed(v->drag_probe, 120000 * sx(), 105 * sy()));
    EXPECT_FALSE(v->drag_probe->isVisible());
    EXPECT_EQ(v->drag_probe->getFileName(), "nirma.png");

    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i);
        EXPECT_EQ(v->image_thumb_cloth[i]->getFileName(), "Ironing_CompleteCloth_" + n + ".png");
        EXPECT_TRUE(placed(v->image_thumb_cloth[i], rackPlaces[i].x * sx(), rackPlaces[i].y * sy()));
        EXPECT_TRUE(v->image_thumb_cloth[i]->isVisible());
        EXPECT_EQ(v->image_drag_cloth[i]->getFileName(), "Ironing_CompleteCloth_" + n + ".png");
        // Only x carries a factor: on the 480-wide window the copy waits at (56250, 120000).
        EXPECT_TRUE(placed(v->image_drag_cloth[i], 120000 * sx(), 120000));
        EXPECT_EQ(v->image_table_cloth[i]->getFileName(), "Ironing_Cloth_" + n + "_1.png");
        EXPECT_TRUE(placed(v->image_table_cloth[i], 409 * sx(), 154 * sy()));
        EXPECT_FALSE(v->image_table_cloth[i]->isVisible());
        for (eng::Sprite* cloth : {v->image_thumb_cloth[i], v->image_drag_cloth[i], v->image_table_cloth[i]}) {
            EXPECT_EQ(cloth->getLocalZOrder(), 100);
            EXPECT_FLOAT_EQ(cloth->getScaleX(), sx());
            EXPECT_FLOAT_EQ(cloth->getScaleY(), sy());
        }
    }
    // The arrays are longer than the five clothes; the entries beside the used range and one far
    // beyond it must stay null.
    for (int i : {0, 6, 49}) {
        EXPECT_EQ(v->image_thumb_cloth[i], nullptr);
        EXPECT_EQ(v->image_drag_cloth[i], nullptr);
        EXPECT_EQ(v->image_table_cloth[i], nullptr);
    }

    // At z 100 the board, the probe, cloth by cloth its waiting picture, drag copy and board
    // cloth, and last the camera: a drag copy passes over lower numbers, under higher ones.
    std::vector<const eng::Node*> atZ100;
    // Compares the whole list and its order, so an extra, missing or moved child at this z fails
    // too.
    for (const auto& child : v->getChildren())
        if (child->getLocalZOrder() == 100)
            atZ100.push_back(child.get());
    std::vector<const eng::Node*> expected = {v->ironing_table, v->drag_probe};
    for (int i = 1; i <= 5; ++i)
        expected.insert(expected.end(), {v->image_thumb_cloth[i], v->image_drag_cloth[i], v->image_table_cloth[i]});
    expected.push_back(v->camera_button);
    EXPECT_EQ(atZ100, expected);

    ASSERT_NE(v->popup.popup_layer, nullptr);
    EXPECT_EQ(v->popup.popup_layer->getLocalZOrder(), 5000);
    // Hidden by a scale of zero, which opening raises to 1, and not by its visibility flag.
    EXPECT_EQ(v->popup.popup_layer->getScaleX(), 0.0f);
    EXPECT_EQ(v->popup.popup_layer->getScaleY(), 0.0f);

    // The state at the end of building.
    EXPECT_TRUE(inState(v, waiting(1)));
    // Starts at 1, so the number of releases logged is this count minus one.
    EXPECT_EQ(v->touch_log_count, 1);
}

// The pointer's step and the slide are scaled; the probe's reset is not.
TEST_P(IroningLayout, ADropMovesThePointerFiftyUnitsAndSlidesTheClothTowardsTheChild)
{
    IroningScreen s(options);
    Ironing_view* v = s.view;
    float before = 0;
    s.carry(s.viewOf(s.waitingCloth()), s.viewOf(v->iron_down),
            [&] { before = v->hand_pointer_1->getPositionX(); });
    const uint64_t dropped = s.h.frame();
    ASSERT_TRUE(inState(v, ironing(1)));
    // On the 480-wide window the step is 23.4375; the tolerance of about one design unit leaves
    // room for the bobbing within the frame of the drop.
    EXPECT_NEAR(v->hand_pointer_1->getPositionX() - before, 50.0f * sx(), 1.01f * sx());
    // Exactly 120000 on every window, whereas the layout put the probe at 120000 * sx.
    EXPECT_FLOAT_EQ(v->drag_probe->getPositionX(), 120000);
    // The slide ends 2.5 s after the drop. It covers 250 design units, so on the 480-wide window
    // the cloth stops at x 74.53.
    s.stepUntil(dropped, 2.6f);
    EXPECT_TRUE(at(v->image_table_cloth[1], {159 * sx(), 154 * sy()}, 0.01f));
    s.tap(v->image_table_cloth[1]);
    EXPECT_EQ(v->iron_stage, 2);
}

INSTANTIATE_TEST_SUITE_P(Ironing, IroningLayout, ::testing::ValuesIn(windows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- fitting ------------------------------------------------------------------------------

std::vector<std::string> fittingLinesOf(eng::testing::Headless& h)
{
    // Remembers the length of the log, steps one frame and keeps only the fitting lines added
    // since, so each call stands for exactly one frame.
    const size_t before = h.logLines().size();
    h.step();
    std::vector<std::string> lines;
    for (size_t i = before; i < h.logLines().size(); ++i)
        if (h.logLines()[i].find("call=") != std::string::npos ||
            h.logLines()[i].find("VIEW_SCALE") != std::string::npos)
            lines.push_back(h.logLines()[i]);
    return lines;
}

using Lines = std::vector<std::string>;

class IroningFitting : public gametest::GameTest {};

TEST_F(IroningFitting, AsksTheHostOnceAFrameThenSqueezesOverOneSecond)
{
    eng::testing::Headless h;
    // The answers the host gives in turn: two of 1.0 keep the screen asking, and 0.9 ends the
    // asking.
    gametest::installHost(h.host(), {1.0f, 1.0f, 0.9f});
    auto scene = Ironing_view::createScene();
    auto* v = static_cast<Ironing_view*>(scene->getChildren().at(0).get());
    h.run(scene);
    EXPECT_EQ(fittingLinesOf(h), Lines({"continues call= 1.000000"}));
    EXPECT_EQ(fittingLinesOf(h), Lines({"continues call= 1.000000"}));
    EXPECT_EQ(fittingLinesOf(h), Lines({"continues call= 0.900000"}));
    // The fourth frame works with the answer it has; the host's count stays at 3 and the view is
    // not squeezed yet.
    EXPECT_EQ(fittingLinesOf(h), Lines({"not zero call= 0.900000"}));
    EXPECT_EQ(v->getScaleY(), 1.0f);
    EXPECT_EQ(fittingLinesOf(h), Lines({"zarvel_VIEW_SCALE= 0.900000"}));
    EXPECT_EQ(h.host().count("getScaleLevel"), 3);
    // Half of the second: an even squeeze from 1.0 to 0.9 stands near 0.95, and the bounds allow
    // for a few frames either way.
    h.step(30);
    EXPECT_GT(v->getScaleY(), 0.92f);
    EXPECT_LT(v->getScaleY(), 0.98f);
    // Together 61 frames, one more than the second needs, so the end value is reached.
    h.step(31);
    EXPECT_FLOAT_EQ(v->getScaleY(), 0.9f);
    EXPECT_FLOAT_EQ(v->getScaleX(), 1.0f);
    // Another second shows that the end is final: no new question to the host and no second
    // squeeze.
    h.step(60);
    EXPECT_EQ(h.host().count("getScaleLevel"), 3);
    EXPECT_EQ(h.countLogged("zarvel_VIEW_SCALE="), 1);
}

TEST_F(IroningFitting, AnEarlierAnswerSqueezesItFromTheStartAndTouchesStillHit)
{
    IroningScreen s;
    // Built again once the host has answered on an earlier screen.
    scale_view = 0.8f;
    eng::Director::getInstance().replaceScene(Ironing_view::createScene());
    s.h.step();
    // The helpers of s work through s.view, which must point to the new screen before they are
    // used again.
    s.view = gametest::runningScreen<Ironing_view>();
    ASSERT_NE(s.view, nullptr);
    EXPECT_FLOAT_EQ(s.view->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(s.view->getScaleX(), 1.0f);
    // Drops what the first screen asked and logged, so the zero count below speaks for the second
    // one alone.
    s.h.host().clear();
    s.h.clearLog();
    s.h.stepSeconds(2.0f);
    EXPECT_EQ(s.h.host().count("getScaleLevel"), 0);
    EXPECT_FALSE(s.h.logged("zarvel_VIEW_SCALE="));
    EXPECT_FLOAT_EQ(s.view->getScaleY(), 0.8f);

    // The squeezed screen still takes its touches where its pictures are.
    const uint64_t dropped = s.layOnBoard();
    EXPECT_TRUE(inState(s.view, ironing(1)));
    s.stepUntil(dropped, 3.0f);
    // The tap is aimed at the slid cloth through the squeezed view; reaching stage 2 proves that
    // the touch was converted with the same 0.8.
    s.tap(s.boardCloth());
    EXPECT_EQ(s.view->iron_stage, 2);
}

} // namespace
