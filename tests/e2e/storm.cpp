// A seeded storm of random input over the whole game: touches, drags, presses held long,
// orphan moves and releases, back keys, trips to the background, waits, and now and then
// the right move of the screen or a tap on one of its buttons, so that every screen and
// every activity is reached. Afterwards every screen must still be reachable by playing.
//
//     storm [--events N] [--seed S] [--draw] [--trace] [--allow-unvisited]
//
// --draw draws every frame (through the null renderer); --trace prints every change of screen.
// Exit code 0 when the game survived and every screen was visited and reached again; 1 otherwise.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Classes/Baby_setting_panel.h"
#include "GamePlayer.h"

namespace {

using e2e::Screen;

// Set from the command line once. main hands seed to the game and the storm, draw to the game
// alone, and keeps requireAll for its own checks.
struct Options {
    long events = 5000;
    uint64_t seed = 1;
    bool draw = false;
    bool requireAll = true;
    bool trace = false; // print every change of screen
};

// Returns false for an unknown flag, for a value flag that stands last with nothing after it, and
// for an event count below 1. strtol turns text that is no number into 0, so "--events abc" is
// refused by the last line, without the usage text. main answers a refusal with exit code 2.
bool parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--events" && hasValue) {
            // The increment also consumes the value, so the loop does not read it as a flag of its
            // own.
            o.events = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--seed" && hasValue) {
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--draw") {
            o.draw = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--allow-unvisited") {
            o.requireAll = false;
        } else {
            std::fprintf(stderr, "usage: storm [--events N] [--seed S] [--draw] [--trace] [--allow-unvisited]\n");
            return false;
        }
    }
    return o.events > 0;
}

// What the storm saw.
struct Visits {
    // Filled by see(), which looks once after each event and its waiting frames. A screen that
    // comes and goes between two looks is not counted.
    std::map<Screen, long> entered;  // times the screen became the running one
    std::map<Screen, long> events;   // events that found it running
    long ratePopups = 0, completionPopups = 0, washes = 0, dryings = 0, ironings = 0;
};

// The first child of a menu as an image item. Null when the menu is null or empty or its first
// child is of another type, which the add helper in hotSpots() then skips.
eng::MenuItemImage* itemOf(eng::Menu* menu)
{
    if (!menu || menu->getChildren().empty()) return nullptr;
    return dynamic_cast<eng::MenuItemImage*>(menu->getChildren().front().get());
}

// Random input for one game. run() picks an event, lets some frames pass and calls see() to record
// what came of it; the counts in visits then steer levelGoal(). The choices made here all draw
// from rng_, so one draw added or removed shifts the later ones and a seed then gives a different
// storm.
class Storm {
public:
    Storm(e2e::Game& game, const Options& o) : game_(game), player_(game), rng_(o.seed), trace_(o.trace) {}

    void run(long events)
    {
        // Each block of 100 events is calm with probability 0.3. In a calm block about 91 of 100
        // events are guided: 85 directly, and 40 percent of the other 15 through event(). In a
        // wild block it is about 40.
        for (long i = 0; i < events; ++i) {
            // Stretches of calm play between the wild ones, so that the activities get
            // played to their ends between back keys.
            if (i % 100 == 0) calm_ = chance(0.3);
            if (calm_ && chance(0.85)) {
                guided();
            } else {
                event();
            }
            // Between 0 and 20 frames pass, so the next event may arrive with no extra frame or in
            // the middle of an animation.
            h().step(static_cast<int>(below(21)));
            see();
            if (i % 256 == 0) game_.forget();
        }
    }

    Visits visits;

private:
    eng::testing::Headless& h() { return game_.h; }
    // Uniform from 0 to n - 1, so below(21) gives 0 to 20. n must be at least 1: with 0 the upper
    // bound would wrap round to the largest 64-bit value. Callers that pass a list's size rule out
    // the empty list first.
    uint64_t below(uint64_t n) { return std::uniform_int_distribution<uint64_t>(0, n - 1)(rng_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    eng::Vec2 anywhere()
    {
        // These run from -1000 to 1999 on both axes, a square that contains the 1024 x 768 window,
        // so about one in eleven of them still lands inside it.
        if (chance(0.02)) // now and then outside the window
            return {static_cast<float>(below(3000)) - 1000.0f, static_cast<float>(below(3000)) - 1000.0f};
        return {static_cast<float>(below(1024)), static_cast<float>(below(768))};
    }
    // Scatters p by a normal distribution with spread as its standard deviation in view pixels.
    // There is no clamping, so the result can leave the window.
    eng::Vec2 near(eng::Vec2 p, float spread)
    {
        std::normal_distribution<float> d(0, spread);
        return {p.x + d(rng_), p.y + d(rng_)};
    }

    // The screen's buttons and touchable things, wherever they are now.
    std::vector<const eng::Node*> hotSpots()
    {
        std::vector<const eng::Node*> spots;
        // viewOf() goes through the node's parent, so a node without one must not get into the
        // list.
        auto add = [&](const eng::Node* n) {
            if (n && n->getParent()) spots.push_back(n);
        };
        // The panel's item menus are used from index 1 to 5. A null panel adds nothing, which is
        // the usual case for activityPanel() away from the three activities.
        auto addPanel = [&](FoldOutPanel* panel) {
            if (!panel) return;
            for (int i = 1; i <= 5; ++i) add(itemOf(panel->item_menus[i]));
        };
        switch (e2e::currentScreen()) {
        case Screen::Main: {
            auto* v = e2e::current<Main_screen>();
            add(v->play_btn), add(v->video_btn), add(v->title);
            addPanel(setting_main);
            break;
        }
        case Screen::Level: {
            auto* v = e2e::current<Level_Screen>();
            add(v->wash_view), add(v->dry_view), add(v->ironing_view), add(v->next_arrow), add(v->home_btn);
            // The buttons behind the popup stay in the list, so taps also test that they are
            // covered. The rate button is added twice to double its chance: with all nine entries
            // present it is drawn 2 times in 9.
            if (auto* popup = e2e::openRatePopup()) {
                add(popup->rate_btn), add(popup->cancel_btn), add(popup->blocker_btn), add(popup->rate_btn);
            }
            break;
        }
        case Screen::MoreGames: {
            auto* v = e2e::current<MOREGAMES>();
            for (auto* g : v->game_picture) add(g);
            add(v->back_btn);
            break;
        }
        case Screen::Washing: {
            auto* v = e2e::current<ClothWash_view>();
            add(v->camera_button), add(v->start_button), add(v->door_open), add(v->powder), add(v->liquid);
            // Nodes are added whether visible or not, so some taps go to clothes that are hidden
            // at the moment.
            for (int k = 1; k <= 10; ++k) add(v->image_cloths_pile[k]), add(v->image_cloths_inbasket[k]);
            break;
        }
        case Screen::Drying: {
            auto* v = e2e::current<Cloth_dry>();
            add(v->camera_button), add(v->basket_touch_area), add(v->drop_target);
            for (int k = 1; k <= 5; ++k) add(v->image_wet_cloth[k]);
            break;
        }
        case Screen::Ironing: {
            auto* v = e2e::current<Ironing_view>();
            add(v->camera_button), add(v->iron_down);
            for (int k = 1; k <= 5; ++k) add(v->image_thumb_cloth[k]), add(v->image_table_cloth[k]);
            break;
        }
        default: break;
        }
        addPanel(e2e::activityPanel());
        // Added on top of the activity's own spots, with the close item twice so that the popup is
        // left more often.
        if (CompletionPopup* p = e2e::activityPopup(); p && e2e::completionPopupOpen()) {
            add(p->popup_close_item), add(p->popup_facebook_item), add(p->popup_twitter_item);
            add(p->popup_video_item), add(p->popup_bg_item), add(p->popup_close_item);
        }
        return spots;
    }

    // Where the guided moves lead on the level selection screen; chosen anew at every visit,
    // mostly the open activity finished the fewest times.
    Screen levelGoal()
    {
        auto* level = e2e::current<Level_Screen>();
        // The goal is kept while the same layer is up. Successive guided moves then pull the same
        // way, even when the first ones find the pictures still sliding in and tap nothing.
        if (level != goalFor_) {
            goalFor_ = level;
            // Ten entries, five of them None: half the draws go to the least finished activity and
            // one in ten to each named screen.
            constexpr Screen goals[] = {Screen::None,    Screen::None,   Screen::None,    Screen::None,
                                        Screen::None,    Screen::Washing, Screen::Drying, Screen::Ironing,
                                        Screen::MoreGames, Screen::Main};
            goal_ = goals[below(std::size(goals))];
        }
        if (goal_ != Screen::None) return goal_;
        // The open activity finished the fewest times so far, the later one when even.
        Screen least = Screen::Washing;
        long fewest = visits.washes;
        // The <= gives a tie to the later activity. With all three open and finished twice each,
        // drying replaces washing and ironing then replaces drying; with 1 wash, 3 dryings and 2
        // ironings, washing stays. The comma keeps both assignments under the if.
        if (e2e::Player::opens(Screen::Drying) && visits.dryings <= fewest) least = Screen::Drying, fewest = visits.dryings;
        if (e2e::Player::opens(Screen::Ironing) && visits.ironings <= fewest) least = Screen::Ironing;
        return least;
    }

    void guided()
    {
        // nextMove() finds nothing to do at the end of an activity, so the storm would stay there
        // without the back key. It is pressed only once settled, when input reaches the screen.
        if (e2e::settled() && e2e::Player::activityDone()) {
            player_.back(); // finished: on to the next activity
            return;
        }
        player_.nextMove(e2e::currentScreen() == Screen::Level ? levelGoal() : Screen::None);
    }

    void event()
    {
        // Shares out of 100: 40 guided, 15 on a hot spot, 12 taps anywhere, 10 drags, 4 long
        // presses, 2 orphan events, 2 double touches, 2 back keys, 2 trips to the background and
        // 11 plain waits. The branches test rising upper bounds, so their order matters.
        const uint64_t r = below(100);
        // Only for the trace line. Guided moves that run() makes directly leave it alone, so the
        // trace then still shows the last draw made here.
        lastKind_ = int(r);
        if (r < 40) {
            guided();
        } else if (r < 55) {
            auto spots = hotSpots();
            if (spots.empty()) return;
            // The position is taken once, before any tap. A tap steps the game, which may remove
            // the node, so the second tap of a double must not look it up again.
            const eng::Vec2 at = player_.viewOf(spots[below(spots.size())]);
            if (chance(0.2)) {
                player_.tap(at);
                player_.tap(at); // a double tap
            } else {
                player_.tap(chance(0.7) ? at : near(at, 25));
            }
        } else if (r < 67) {
            player_.tap(anywhere());
        } else if (r < 77) {
            drag();
        } else if (r < 81) {
            // A finger held down, then lifted somewhere else.
            const eng::Vec2 a = anywhere(), b = anywhere();
            h().touchDown(a.x, a.y);
            // Held for 1 to 90 frames, up to a second and a half at 60 frames a second.
            h().step(static_cast<int>(1 + below(90)));
            h().touchUp(b.x, b.y);
        } else if (r < 83) {
            // Moves and releases with no finger down.
            const eng::Vec2 a = anywhere();
            if (chance(0.5)) h().touchMove(a.x, a.y);
            h().touchUp(a.x, a.y);
        } else if (r < 85) {
            // No release follows in this branch, so the next event begins with a finger still
            // down.
            h().touchDown(anywhere().x, anywhere().y); // a second finger down before the first is up
            h().touchDown(anywhere().x, anywhere().y);
        } else if (r < 87) {
            player_.back();
        } else if (r < 89) {
            h().background();
            h().step(static_cast<int>(below(120)));
            if (chance(0.3)) player_.tap(anywhere()); // lost while in the background
            h().foreground();
        } else {
            // From 30 to 299 frames, half a second to just under five, long enough for animations
            // and transitions to run out undisturbed.
            h().step(static_cast<int>(30 + below(270)));
        }
    }

    void drag()
    {
        auto spots = hotSpots();
        // Each end is chosen on its own, half the time a hot spot. Both positions are fixed before
        // the touch begins, because the steps below may remove the nodes.
        eng::Vec2 from = spots.empty() || chance(0.5) ? anywhere() : player_.viewOf(spots[below(spots.size())]);
        const eng::Vec2 to = spots.empty() || chance(0.5) ? anywhere() : player_.viewOf(spots[below(spots.size())]);
        h().touchDown(from.x, from.y);
        h().step();
        const int moves = static_cast<int>(1 + below(12));
        for (int i = 1; i <= moves; ++i) {
            // Goes evenly from the start to exactly 1 on the last move: with 4 moves, 0.25, 0.5,
            // 0.75 and 1. Each point is then scattered by about 10 pixels, while the release is at
            // the exact end point.
            const float t = static_cast<float>(i) / moves;
            const eng::Vec2 p = near({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, 10);
            h().touchMove(p.x, p.y);
            // 0 to 2 frames, so several moves can arrive within one frame.
            h().step(static_cast<int>(below(3)));
        }
        if (!chance(0.05)) h().touchUp(to.x, to.y); // sometimes the finger never lifts
    }

    // Compares the game with what the previous call saw and counts changes only, so a screen or
    // popup that stays open for many events counts once. Each last-seen member must be updated
    // after its comparison.
    void see()
    {
        const Screen now = e2e::currentScreen();
        ++visits.events[now];
        if (now != last_) ++visits.entered[now];
        if (now != last_ && trace_)
            std::printf("frame %" PRIu64 ": %s (Level_no %d, get_rateus_item %d) after event kind %d\n", h().frame(),
                        e2e::nameOf(now), Level_no, get_rateus_item, lastKind_);
        last_ = now;
        const auto* popup = e2e::openRatePopup();
        if (popup && popup != lastRatePopup_) ++visits.ratePopups;
        lastRatePopup_ = popup;
        const bool photo = e2e::completionPopupOpen();
        if (photo && !photoOpen_) ++visits.completionPopups;
        photoOpen_ = photo;
        const eng::Node* layer = e2e::screenLayer();
        const bool done = e2e::Player::activityDone();
        // An activity stays done until it is left, so the layer is remembered and counted once.
        // Playing it again on a newly built screen counts again.
        if (done && doneFor_ != layer) {
            doneFor_ = layer;
            if (now == Screen::Washing) ++visits.washes;
            if (now == Screen::Drying) ++visits.dryings;
            if (now == Screen::Ironing) ++visits.ironings;
        }
    }

    // Held by reference, as the player holds it too, so the game must outlive the storm; main
    // declares it first.
    e2e::Game& game_;
    e2e::Player player_;
    std::mt19937_64 rng_;
    Screen last_ = Screen::None;
    // This pointer, doneFor_ and goalFor_ are only compared, never followed, since the nodes they
    // name may be gone by the next look.
    const Rate_Us_Popup_screen* lastRatePopup_ = nullptr;
    bool photoOpen_ = false;
    const eng::Node* doneFor_ = nullptr;
    const Level_Screen* goalFor_ = nullptr;
    Screen goal_ = Screen::None;
    int lastKind_ = 0;
    bool calm_ = false;
    bool trace_ = false;
};

int failures = 0;
// Records a failure and goes on, so one run reports every check that fails. main derives its exit
// code from the count.
void expect(bool ok, const char* what)
{
    std::printf("%s %s\n", ok ? "ok    " : "FAILED", what);
    if (!ok) ++failures;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parse(argc, argv, o)) return 2;

    e2e::Game::Options gameOptions;
    // One number seeds both the headless game and the storm's own generator, so a run is repeated
    // by giving the same seed and event count.
    gameOptions.headless.seed = o.seed;
    gameOptions.drawEveryFrame = o.draw;
    e2e::Game game(gameOptions);
    Storm storm(game, o);
    storm.run(o.events);

    const Visits& v = storm.visits;
    std::printf("storm: %ld events, seed %" PRIu64 ", %.0f s of play in %" PRIu64 " frames\n", o.events, o.seed,
                game.h.frame() / 60.0, game.h.frame());
    std::printf("%-16s %8s %8s\n", "screen", "entered", "events");
    for (Screen s : e2e::allScreens)
        std::printf("%-16s %8ld %8ld\n", e2e::nameOf(s), v.entered.count(s) ? v.entered.at(s) : 0,
                    v.events.count(s) ? v.events.at(s) : 0);
    std::printf("rate-us popups %ld, photos %ld, finished: washing %ld, drying %ld, ironing %ld\n", v.ratePopups,
                v.completionPopups, v.washes, v.dryings, v.ironings);

    // These checks need enough events to be met by chance. A short run can skip them with
    // --allow-unvisited and still go through the played tour below.
    if (o.requireAll) {
        for (Screen s : e2e::allScreens) {
            const std::string what = std::string("the storm visited the ") + e2e::nameOf(s) + " screen";
            expect(v.entered.count(s) && v.entered.at(s) > 0, what.c_str());
        }
        expect(v.ratePopups > 0, "the storm opened the rate-us popup");
        expect(v.completionPopups > 0, "the storm took a photo");
        expect(v.washes > 0 && v.dryings > 0 && v.ironings > 0, "the storm finished every activity");
    }

    // Afterwards every screen is still reachable by playing.
    e2e::Player player(game);
    game.forget();
    // Starts from whatever the storm left behind, such as an open popup or a running transition;
    // driveTo() closes, waits or goes back as needed.
    expect(player.driveTo(Screen::Level) && e2e::current<Level_Screen>(), "then the level selection screen");
    expect(player.driveTo(Screen::MoreGames) && e2e::current<MOREGAMES>(), "then the more-games page");
    expect(player.driveTo(Screen::Washing) && e2e::current<ClothWash_view>(), "then the washing activity");
    // The end of a wash accepts Level_no 2 or more, but this asks for exactly 2, even if the storm
    // had already brought it to 3.
    expect(player.playToEnd(Screen::Washing) && Level_no == 2, "played to the end of the wash");
    player.back();
    expect(player.driveTo(Screen::Drying) && e2e::current<Cloth_dry>(), "then the drying activity");
    expect(player.playToEnd(Screen::Drying) && Level_no == 3, "played to the last cloth taken down");
    player.back();
    expect(player.driveTo(Screen::Ironing) && e2e::current<Ironing_view>(), "then the ironing activity");
    // The && matters: the screen is looked up and followed only after playToEnd() has confirmed
    // that ironing is running.
    expect(player.playToEnd(Screen::Ironing) && e2e::current<Ironing_view>()->cloth_no == 6,
           "played to the fifth cloth ironed");
    player.back();
    expect(player.driveTo(Screen::Main) && e2e::current<Main_screen>(), "then the title screen");
    // The storm may have pressed back on the title screen before, so the check compares with the
    // count so far and not with zero.
    const int exits = game.calls("extiDialog");
    // driveTo() returns as soon as the transition is over, when input may still be off and the
    // back key could be lost.
    player.waitSettled();
    player.back();
    // Waits at most 60 frames for the host call, then asks for exactly one more than before, so
    // neither a missing nor a doubled call passes.
    player.waitFor([&] { return game.calls("extiDialog") > exits; }, 60);
    expect(game.calls("extiDialog") == exits + 1, "and its back key asks the host for the exit dialog");

    std::printf("storm: %s\n", failures ? "FAILED" : "passed");
    return failures ? 1 : 0;
}
