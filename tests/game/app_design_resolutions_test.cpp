// Every screen, panel and popup on every design resolution the game picks: launched on a
// window of each row of the start-up table, a screen shows what it shows on 1024 x 768, in the
// same places relative to the window. For each screen and state, the buttons and the main
// figures are looked at: shown or not as on 1024 x 768, each button inside the window (and
// each figure too where it is inside on 1024 x 768), the centre of each at the same place of
// the window and its width and height the same share of the window's, within a tolerance that
// lets the buttons keep their uniform factor (W/1024 + H/768) / 2.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <utility>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Classes/ActivityLayer.h"
#include "Classes/Baby_setting_panel.h"
#include "Classes/ClothWash_view.h"
#include "Classes/Cloth_dry.h"
#include "Classes/GameApplication.h"
#include "Classes/Globals.h"
#include "Classes/Ironing_view.h"
#include "Classes/Level_Screen.h"
#include "Classes/Loading_Screen.h"
#include "Classes/MOREGAMES.h"
#include "Classes/Main_screen.h"
#include "Classes/Rate_Us_Popup_screen.h"
#include "Classes/FoldOutPanel.h"
#include "Classes/Setting_Playarea.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/game/GameTestSupport.h"

namespace {

using eng::Node;
using eng::Rect;
using eng::Size;
using eng::Vec2;
using eng::testing::Headless;

// ---- what a player sees of a node ----------------------------------------------------------

enum class Kind {
    Button, // must lie inside the window
    Figure, // inside wherever it is inside on 1024 x 768
};

struct Seen {
    std::string what; // "moment: node"
    Kind kind;
    bool shown;
    Rect share; // the node's box on screen, as shares of the window (0 to 1 each way)
};

// The box of a node's picture on screen (rotation and all), in shares of the window.
Rect shareOfWindow(const Node* node)
{
    const Size s = node->getContentSize();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (Vec2 corner : {Vec2(0, 0), Vec2(s.width, 0), Vec2(0, s.height), Vec2(s.width, s.height)}) {
        const Vec2 w = node->convertToWorldSpace(corner);
        x0 = std::fmin(x0, w.x), y0 = std::fmin(y0, w.y), x1 = std::fmax(x1, w.x), y1 = std::fmax(y1, w.y);
    }
    const Size win = eng::Director::getInstance().getWinSize();
    return {x0 / win.width, y0 / win.height, (x1 - x0) / win.width, (y1 - y0) / win.height};
}

// One game run on one window, launched as the device would launch it, and what it showed.
class Stage {
public:
    // `squeeze`: the host's answer to the squeeze question, known from the second frame on.
    explicit Stage(Size window, float squeeze = 1.0f) : h(onWindow(window))
    {
        gametest::installHost(h.host(), {squeeze});
        h.launch(app);
        h.step();
    }
    ~Stage() { resetGameGlobals(); }

    // A screen run in place of the loading screen, one frame on.
    template <class Screen>
    Screen* show()
    {
        auto scene = Screen::createScene();
        auto* screen = gametest::findNode<Screen>(scene.get());
        h.run(scene);
        h.step();
        return screen;
    }

    void wait(float seconds) { h.stepSeconds(seconds); }
    void tap(const Node* node) { gametest::tap(h, gametest::viewCentre(h, node)); }
    void carry(const Node* from, const Node* to)
    {
        gametest::carry(h, gametest::viewCentre(h, from), gametest::viewCentre(h, to));
    }

    // Names the moment of the looks that follow.
    void at(std::string moment) { moment_ = std::move(moment); }
    void look(const char* what, const Node* node, Kind kind = Kind::Figure)
    {
        const std::string name = moment_ + ": " + what;
        if (!node) {
            ADD_FAILURE() << name << " does not exist";
            return;
        }
        seen.push_back({name, kind, gametest::isShown(node), shareOfWindow(node)});
    }
    void lookAtButton(const char* what, const Node* node) { look(what, node, Kind::Button); }

    // The five buttons of a fold-out settings panel; `second` is its home or rate button.
    void lookAtPanel(const FoldOutPanel* panel, const Node* second)
    {
        lookAtButton("settings toggle", panel->setting_btn);
        lookAtButton("home or rate button", second);
        lookAtButton("sound button", panel->sound_btn);
        lookAtButton("more-games button", panel->more_btn);
        lookAtButton("share button", panel->share_btn);
    }
    void lookAtPanel(const Setting_Playarea* panel) { lookAtPanel(panel, panel->home_btn); }

    // The photo popup of an activity, opened by its camera button.
    void openPhotoPopup(ActivityLayer* activity)
    {
        tap(activity->camera_button);
        wait(1.2f);
        at("photo popup");
        const CompletionPopup& p = activity->popup;
        look("photo", p.popup_photo);
        look("phone frame", p.popup_frame);
        lookAtButton("facebook button", p.popup_facebook_item);
        lookAtButton("video button", p.popup_video_item);
        lookAtButton("twitter button", p.popup_twitter_item);
        lookAtButton("close button", p.popup_close_item);
    }

    std::vector<Seen> seen;
    Headless h;

private:
    static Headless::Options onWindow(Size window)
    {
        resetGameGlobals();
        Headless::Options o;
        o.frame = window;
        return o;
    }
    GameApplication app;
    std::string moment_;
};

// ---- the screens and their states ----------------------------------------------------------

void loading(Stage& s)
{
    s.wait(7.0f); // the loading picture has grown to its full size
    auto* v = gametest::runningScreen<Loading_Screen>();
    ASSERT_NE(v, nullptr);
    s.at("grown");
    s.look("background", v->background);
    s.look("loading picture", v->loading_picture);
    s.look("first bird", v->birds[0]);
}

void title(Stage& s)
{
    auto* v = s.show<Main_screen>();
    // The play and video buttons breathe: smallest at 0.8 s, back to their size at 1.3 s.
    struct Moment {
        const char* name;
        float after;
    };
    for (const Moment& m : {Moment{"breathing in", 0.8f}, Moment{"breathing out", 0.5f}}) {
        s.wait(m.after);
        s.at(m.name);
        s.look("background", v->main_bg);
        s.lookAtButton("play button", v->play_btn);
        s.lookAtButton("video button", v->video_btn);
        s.look("title", v->title);
        s.lookAtButton("settings toggle", setting_main->setting_btn);
    }
    // A tap on the title: a nod, three hops, a nod.
    s.tap(v->title);
    s.wait(0.3f);
    s.at("title nodding");
    s.look("title", v->title);
    s.wait(0.8f);
    s.at("title hopping");
    s.look("title", v->title);
}

void titlePanelOpen(Stage& s)
{
    s.show<Main_screen>();
    s.wait(1.0f);
    s.tap(setting_main->setting_btn);
    s.wait(1.5f);
    s.at("panel open");
    s.lookAtPanel(setting_main, setting_main->rate_btn);
}

void levels(Stage& s)
{
    auto* v = s.show<Level_Screen>();
    s.wait(2.5f);
    s.at("slid in");
    s.look("background", v->level_bg);
    s.look("washing picture", v->wash_view);
    s.look("drying picture", v->dry_view);
    s.look("ironing picture", v->ironing_view);
    s.look("lock", v->lock);
    s.lookAtButton("home button", v->home_btn);
    s.lookAtButton("next arrow", v->next_arrow);
    // The washing picture's hop as the activity starts.
    s.tap(v->wash_view);
    s.wait(0.2f);
    s.at("washing picture hopping");
    s.look("washing picture", v->wash_view);
}

void rateUs(Stage& s)
{
    Level_no = 2; // a washing cycle is done: the drying picture asks for a rating
    auto* v = s.show<Level_Screen>();
    s.wait(2.5f);
    s.tap(v->dry_view);
    s.wait(1.5f);
    auto* popup = gametest::findNode<Rate_Us_Popup_screen>(v);
    ASSERT_NE(popup, nullptr);
    s.at("open");
    s.look("popup", popup->popup_picture);
    s.look("title", popup->title_picture);
    s.lookAtButton("rate button", popup->rate_btn);
    s.lookAtButton("cancel button", popup->cancel_btn);
}

void moreGames(Stage& s)
{
    auto* v = s.show<MOREGAMES>();
    s.wait(2.5f);
    s.at("slid in");
    for (int i = 0; i < MOREGAMES::GameCount; ++i)
        s.lookAtButton(("game " + std::to_string(i + 1)).c_str(), v->game_picture[i]);
    s.lookAtButton("back button", v->back_btn);
}

// An activity with its settings panel opened by a tap on the toggle; `panel` is the global
// that holds the activity's panel.
template <class Activity, Setting_Playarea** panel>
void panelOpen(Stage& s)
{
    s.show<Activity>();
    s.wait(1.0f);
    s.tap((*panel)->setting_btn);
    s.wait(1.5f);
    s.at("panel open");
    s.lookAtPanel(*panel);
}

// An activity's photo popup.
template <class Activity>
void photoPopup(Stage& s)
{
    auto* v = s.show<Activity>();
    s.wait(1.0f);
    s.openPhotoPopup(v);
}

void lookAtWashing(Stage& s, ClothWash_view* v)
{
    s.look("machine", v->machine);
    s.lookAtButton("start button", v->start_button);
    s.look("character", v->character_body);
    s.look("character's face", v->character_face);
    s.look("character's arm", v->character_hand);
    s.look("blue basket", v->blue_basket_front);
    s.look("red basket", v->red_basket_front);
    s.lookAtButton("camera button", v->camera_button);
    s.lookAtButton("settings toggle", setting_clothwash->setting_btn);
}

void washing(Stage& s)
{
    auto* v = s.show<ClothWash_view>();
    s.wait(1.0f);
    s.at("start");
    lookAtWashing(s, v);
    s.look("cloth 1 in the pile", v->image_cloths_pile[1]);
    s.look("powder", v->powder);
    s.look("liquid", v->liquid);
    s.look("hand pointer", v->hand_pointer_1);
}

void washingClock(Stage& s)
{
    auto* v = s.show<ClothWash_view>();
    s.wait(1.0f);
    constexpr int blue[] = {1, 4, 6, 7, 9};
    auto isBlue = [&](int k) { return std::find(std::begin(blue), std::end(blue), k) != std::end(blue); };
    for (int k = 1; k <= 10; ++k)
        s.carry(v->image_cloths_pile[k], isBlue(k) ? v->blue_basket_target : v->red_basket_target);
    s.wait(1.1f);
    for (int k : blue) {
        s.carry(v->image_cloths_inbasket[k], v->machine_target);
        s.wait(1.5f);
    }
    s.carry(v->powder, v->machine_target);
    s.wait(2.0f);
    s.carry(v->liquid, v->machine_target);
    s.wait(2.0f);
    s.tap(v->door_open);
    s.wait(2.0f);
    s.tap(v->start_button);
    s.wait(2.0f);
    ASSERT_TRUE(v->door_closed);
    s.at("washing");
    lookAtWashing(s, v);
    s.look("clock", v->clock_bg);
    s.look("clock hand", v->clock_hand);
    s.look("drum", v->machine_inside);
}

void lookAtDrying(Stage& s, Cloth_dry* v)
{
    s.look("character", v->character_body);
    s.look("character's head", v->character_face);
    s.look("clothes line", v->cloth_line);
    s.look("basket", v->basket_front);
    s.lookAtButton("camera button", v->camera_button);
    s.lookAtButton("settings toggle", setting_Dry->setting_btn);
}

void hangAll(Stage& s, Cloth_dry* v)
{
    for (int k = 1; k <= 5; ++k) {
        s.carry(v->basket_touch_area, v->drop_target);
        if (k < 5) s.wait(3.1f);
    }
}

void drying(Stage& s)
{
    auto* v = s.show<Cloth_dry>();
    s.wait(1.0f);
    s.at("start");
    lookAtDrying(s, v);
    s.look("character's arm", v->character_back_hand);
    s.look("sun", v->sun);
    s.look("cloth 1 in the basket", v->image_thumb_cloth[1]);
    s.look("hand pointer", v->hand_pointer_1);
    // The first cloth hung: the character under it, the raised arm at the line.
    s.carry(v->basket_touch_area, v->drop_target);
    s.wait(0.9f);
    s.at("hanging cloth 1");
    lookAtDrying(s, v);
    s.look("raised arm", v->character_hand_anim);
    s.look("cloth 1 on the line", v->image_wet_cloth[1]);
    s.look("peg", v->cloth_clip[1]);
}

void dryingNight(Stage& s)
{
    auto* v = s.show<Cloth_dry>();
    s.wait(1.0f);
    hangAll(s, v);
    s.wait(7.5f); // the moon came down at 6 s to 7 s and leaves at 8 s
    s.at("night");
    lookAtDrying(s, v);
    s.look("moon", v->moon);
    s.look("night sky", v->night_bg);
    s.look("cloth 5 on the line", v->image_wet_cloth[5]);
}

void dryingDone(Stage& s)
{
    auto* v = s.show<Cloth_dry>();
    s.wait(1.0f);
    hangAll(s, v);
    s.wait(11.5f);
    for (int k = 1; k <= 5; ++k) {
        s.tap(v->image_wet_cloth[k]);
        s.wait(3.0f);
    }
    s.wait(0.5f); // the panel has opened by itself
    s.at("all taken down");
    lookAtDrying(s, v);
    s.look("cloth 5 in the basket", v->image_thumb_cloth[5]);
    s.lookAtPanel(setting_Dry);
}

void lookAtIroning(Stage& s, Ironing_view* v)
{
    s.look("ironing board", v->ironing_table);
    s.look("girl", v->character_body);
    s.look("girl's face", v->character_face);
    s.lookAtButton("camera button", v->camera_button);
    s.lookAtButton("settings toggle", setting_Ironing->setting_btn);
    s.look("hand pointer", v->hand_pointer_1);
}

void ironCloth(Stage& s, Ironing_view* v)
{
    s.carry(v->image_thumb_cloth[v->cloth_no], v->iron_down);
    s.wait(2.6f);
    for (int tap = 0; tap < 3; ++tap) {
        s.tap(v->image_table_cloth[v->cloth_no]);
        s.wait(0.5f);
    }
}

void ironing(Stage& s)
{
    auto* v = s.show<Ironing_view>();
    s.wait(1.0f);
    s.at("start");
    lookAtIroning(s, v);
    s.look("iron", v->iron_up);
    s.look("girl's arm", v->character_hand);
    for (int i = 1; i <= 5; ++i)
        s.lookAtButton(("cloth " + std::to_string(i) + " on the shelf").c_str(), v->image_thumb_cloth[i]);
    // She irons the first cloth.
    s.carry(v->image_thumb_cloth[1], v->iron_down);
    s.wait(1.0f);
    s.at("ironing cloth 1");
    lookAtIroning(s, v);
    s.look("iron on the board", v->iron_down);
    s.look("ironing arm", v->iron_hand);
    s.look("cloth on the board", v->image_table_cloth[1]);
}

void ironingLastCloth(Stage& s)
{
    auto* v = s.show<Ironing_view>();
    s.wait(1.0f);
    for (int k = 1; k <= 4; ++k)
        ironCloth(s, v);
    s.wait(0.5f);
    ASSERT_EQ(v->cloth_no, 5);
    s.at("the last cloth waiting");
    lookAtIroning(s, v);
    s.lookAtButton("cloth 5 on the shelf", v->image_thumb_cloth[5]);
    ironCloth(s, v);
    s.wait(1.0f);
    s.at("done");
    s.look("girl, done", v->complete_girl);
    s.look("ironing board", v->ironing_table);
}

struct Screen {
    const char* name;
    void (*play)(Stage&);
};
const Screen screens[] = {
    {"loading", loading},
    {"title", title},
    {"title_panel_open", titlePanelOpen},
    {"levels", levels},
    {"rate_us_popup", rateUs},
    {"more_games", moreGames},
    {"washing", washing},
    {"washing_panel_open", panelOpen<ClothWash_view, &setting_clothwash>},
    {"washing_clock", washingClock},
    {"washing_photo_popup", photoPopup<ClothWash_view>},
    {"drying", drying},
    {"drying_panel_open", panelOpen<Cloth_dry, &setting_Dry>},
    {"drying_night", dryingNight},
    {"drying_done", dryingDone},
    {"drying_photo_popup", photoPopup<Cloth_dry>},
    {"ironing", ironing},
    {"ironing_panel_open", panelOpen<Ironing_view, &setting_Ironing>},
    {"ironing_last_cloth", ironingLastCloth},
    {"ironing_photo_popup", photoPopup<Ironing_view>},
};

// ---- the rows of the start-up table --------------------------------------------------------

struct Row {
    const char* name;
    Size window; // the device's window
    Size design; // what start-up picks for it
    float squeeze = 1.0f; // the host's squeeze answer
};
// The small phones at both sizes, and a tablet window stretched over the 1024 x 768 grid.
const Row rows[] = {
    {"960x640", {960, 640}, {480, 320}},   {"480x320", {480, 320}, {480, 320}},
    {"1136x640", {1136, 640}, {568, 320}}, {"568x320", {568, 320}, {568, 320}},
    {"1280x720", {1280, 720}, {1024, 768}},
    // Squeezed by the host: compared with 1024 x 768 squeezed alike.
    {"960x640_squeezed", {960, 640}, {480, 320}, 0.9f}, {"1136x640_squeezed", {1136, 640}, {568, 320}, 0.85f},
};
const Size reference{1024, 768};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }
void PrintTo(const Screen& screen, std::ostream* os) { *os << screen.name; }

// What a screen shows, played on one window.
std::vector<Seen> watch(const Screen& screen, Size window, float squeeze)
{
    Stage s(window, squeeze);
    screen.play(s);
    return std::move(s.seen);
}

// The design resolution start-up picks for a window.
Size designFor(Size window)
{
    Stage s(window);
    return eng::Director::getInstance().getWinSize();
}

// On 1024 x 768, played once per screen and squeeze.
const std::vector<Seen>& onReference(const Screen& screen, float squeeze)
{
    static std::map<std::pair<std::string, float>, std::vector<Seen>> played;
    const auto key = std::make_pair(std::string(screen.name), squeeze);
    auto found = played.find(key);
    if (found == played.end()) found = played.emplace(key, watch(screen, reference, squeeze)).first;
    return found->second;
}

constexpr float edgeSlack = 0.002f;  // of the window, for rounding
constexpr float placeSlack = 0.03f;  // of the window, for a centre
constexpr float shareSlack = 0.3f;   // relative, for a width or height

bool inside(const Rect& r)
{
    return r.minX() >= -edgeSlack && r.minY() >= -edgeSlack && r.maxX() <= 1 + edgeSlack && r.maxY() <= 1 + edgeSlack;
}

std::string text(const Rect& r)
{
    std::ostringstream os;
    os << "x " << r.minX() << ".." << r.maxX() << ", y " << r.minY() << ".." << r.maxY();
    return os.str();
}

::testing::AssertionResult sameShare(float actual, float expected)
{
    if (expected <= 0 ? actual <= 0 : std::fabs(actual / expected - 1) <= shareSlack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " of the window, " << expected << " on 1024 x 768";
}

class DesignResolutions : public ::testing::TestWithParam<std::tuple<Row, Screen>> {};

TEST_P(DesignResolutions, EveryScreenLooksAsOn1024x768)
{
    const auto& [row, screen] = GetParam();
    ASSERT_EQ(designFor(row.window), row.design);
    const std::vector<Seen>& expected = onReference(screen, row.squeeze);
    const std::vector<Seen> seen = watch(screen, row.window, row.squeeze);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        const Seen& a = seen[i];
        const Seen& e = expected[i];
        SCOPED_TRACE(a.what + ": " + text(a.share) + "; on 1024 x 768 " + text(e.share));
        ASSERT_EQ(a.what, e.what);
        EXPECT_EQ(a.shown, e.shown);
        if (!e.shown) continue;
        if (a.kind == Kind::Button) {
            EXPECT_TRUE(inside(e.share)) << "a button outside the window on 1024 x 768";
        }
        if (inside(e.share)) {
            EXPECT_TRUE(inside(a.share)) << "outside the window";
        }
        EXPECT_NEAR(a.share.midX(), e.share.midX(), placeSlack);
        EXPECT_NEAR(a.share.midY(), e.share.midY(), placeSlack);
        EXPECT_TRUE(sameShare(a.share.size.width, e.share.size.width)) << "width";
        EXPECT_TRUE(sameShare(a.share.size.height, e.share.size.height)) << "height";
    }
}

// ---- motions measured in design units --------------------------------------------------------

// How high `node` rises above where it stands while `frames` frames pass, as a share of the
// window's height.
float riseOver(Stage& s, const Node* node, int frames)
{
    const float base = node->getPositionY();
    float top = base;
    for (int i = 0; i < frames; ++i) {
        s.h.step();
        top = std::fmax(top, node->getPositionY());
    }
    return (top - base) / eng::Director::getInstance().getWinSize().height;
}

struct Motions {
    float pictureHop; // a tapped picture of the level selection screen
    float titleDance; // the tapped title's three hops
    Vec2 playBurstScale;
};

Motions motionsOn(Size window, float squeeze)
{
    Motions m;
    {
        Stage s(window, squeeze);
        auto* v = s.show<Level_Screen>();
        s.wait(2.5f);
        gametest::tap(s.h, gametest::viewCentre(s.h, v->wash_view));
        m.pictureHop = riseOver(s, v->wash_view, 30);
    }
    {
        Stage s(window, squeeze);
        auto* v = s.show<Main_screen>();
        s.wait(1.0f);
        s.tap(v->title);
        m.titleDance = riseOver(s, v->title, 150);
        s.tap(v->play_btn);
        auto* burst = gametest::findNode<eng::ParticleSystem>(v);
        if (burst) m.playBurstScale = {burst->getScaleX(), burst->getScaleY()};
    }
    return m;
}

class DesignResolutionMotions : public ::testing::TestWithParam<Row> {};

TEST_P(DesignResolutionMotions, HopsRiseByDesignUnitsAndTheBurstKeepsItsSize)
{
    const Row& row = GetParam();
    const Motions expected = motionsOn(reference, row.squeeze);
    const Motions m = motionsOn(row.window, row.squeeze);
    ASSERT_GT(expected.pictureHop, 0.0f);
    ASSERT_GT(expected.titleDance, 0.0f);
    EXPECT_TRUE(sameShare(m.pictureHop, expected.pictureHop)) << "the picture's hop";
    EXPECT_TRUE(sameShare(m.titleDance, expected.titleDance)) << "the title's hops";
    EXPECT_FLOAT_EQ(m.playBurstScale.x, row.design.width / 1024);
    EXPECT_FLOAT_EQ(m.playBurstScale.y, row.design.height / 768);
}

INSTANTIATE_TEST_SUITE_P(Rows, DesignResolutionMotions, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Rows, DesignResolutions, ::testing::Combine(::testing::ValuesIn(rows), ::testing::ValuesIn(screens)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
