#pragma once
// The whole game launched headless as the desktop program launches it, and a player that
// knows the next right move on every screen: the random-input storm, the screen round trips
// and the frame benchmarks all drive the game through it.
//
//     e2e::Game game;                       // GameApplication launched, 1024 x 768
//     e2e::Player player(game);
//     player.driveTo(e2e::Screen::Level);   // waits out the loading screen, taps play
//     player.playToEnd(e2e::Screen::Washing);
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/AdmobHelper.h"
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
#include "Classes/Setting_Playarea.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/services/JavaCall.h"
#include "engine/services/RecordingAudio.h"
#include "engine/testing/Headless.h"

namespace e2e {

enum class Screen { None, Loading, Main, Level, MoreGames, Washing, Drying, Ironing };

inline const char* nameOf(Screen s)
{
    switch (s) {
    case Screen::None: return "none";
    case Screen::Loading: return "loading";
    case Screen::Main: return "title";
    case Screen::Level: return "level selection";
    case Screen::MoreGames: return "more games";
    case Screen::Washing: return "washing";
    case Screen::Drying: return "drying";
    case Screen::Ironing: return "ironing";
    }
    return "?";
}

constexpr Screen allScreens[] = {Screen::Loading, Screen::Main,    Screen::Level,  Screen::MoreGames,
                                 Screen::Washing, Screen::Drying, Screen::Ironing};

// The game as the desktop program runs it: GameApplication launched on a headless director,
// a host that answers every bridge method and counts the calls.
class Game {
public:
    struct Options {
        eng::testing::Headless::Options headless;
        std::vector<float> squeeze; // the host's answers to getScaleLevel; empty: 1.0 for ever
        bool drawEveryFrame = false;
    };
    Game() : Game(Options{}) {}
    explicit Game(Options options) : h(options.headless)
    {
        resetGameGlobals();
        auto answered = std::make_shared<size_t>(0);
        for (const auto& m : AdmobHelper::hostMethods()) {
            const std::string method = m.method;
            h.host().add(HostActivityClassName, m.method, m.signature,
                         [this, method, answered, squeeze = options.squeeze](int64_t) {
                             ++hostCalls[method];
                             if (method != "getScaleLevel") return 0.0f;
                             if (squeeze.empty()) return 1.0f;
                             return squeeze[std::min((*answered)++, squeeze.size() - 1)];
                         });
        }
        eng::Director::getInstance().setDrawEveryFrame(options.drawEveryFrame);
        h.launch(app);
    }
    ~Game() { resetGameGlobals(); }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Keeps the records of the log and the audio small in long runs. (The host's record of
    // calls stays bounded by itself, as it does in the desktop program.)
    void forget()
    {
        h.clearLog();
        h.audio().clear();
    }
    int calls(const std::string& method) const
    {
        auto it = hostCalls.find(method);
        return it == hostCalls.end() ? 0 : it->second;
    }

    GameApplication app;
    eng::testing::Headless h;
    std::map<std::string, int> hostCalls;
};

// ---- what is on the screen ----------------------------------------------------------------

inline eng::Director& director() { return eng::Director::getInstance(); }
inline bool inputOn() { return director().getEventDispatcher().isEnabled(); }

// The screen layer of the running scene (its first layer child), or null.
inline eng::Node* screenLayer()
{
    eng::Scene* scene = director().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (dynamic_cast<eng::Layer*>(child.get())) return child.get();
    return nullptr;
}

inline Screen screenOf(eng::Node* layer)
{
    if (!layer) return Screen::None;
    if (dynamic_cast<Loading_Screen*>(layer)) return Screen::Loading;
    if (dynamic_cast<Main_screen*>(layer)) return Screen::Main;
    if (dynamic_cast<Level_Screen*>(layer)) return Screen::Level;
    if (dynamic_cast<MOREGAMES*>(layer)) return Screen::MoreGames;
    if (dynamic_cast<ClothWash_view*>(layer)) return Screen::Washing;
    if (dynamic_cast<Cloth_dry*>(layer)) return Screen::Drying;
    if (dynamic_cast<Ironing_view*>(layer)) return Screen::Ironing;
    return Screen::None;
}

inline Screen currentScreen() { return screenOf(screenLayer()); }

template <class T>
T* current()
{
    return dynamic_cast<T*>(screenLayer());
}

// Settled: no transition running and input on, so a touch now reaches the screen.
inline bool settled() { return !director().isInTransition() && inputOn(); }

// The rate-us popup open on the level selection screen (its parts still on the screen).
inline Rate_Us_Popup_screen* openRatePopup()
{
    auto* level = current<Level_Screen>();
    if (!level) return nullptr;
    Rate_Us_Popup_screen* open = nullptr;
    for (const auto& child : level->getChildren()) {
        auto* popup = dynamic_cast<Rate_Us_Popup_screen*>(child.get());
        if (popup && popup->blocker_menu && popup->blocker_menu->getPositionX() < 1500) open = popup;
    }
    return open;
}

// The completion popup of the running activity, when it is open (or opening).
inline CompletionPopup* activityPopup()
{
    if (auto* v = current<ClothWash_view>()) return &v->popup;
    if (auto* v = current<Cloth_dry>()) return &v->popup;
    if (auto* v = current<Ironing_view>()) return &v->popup;
    return nullptr;
}
inline bool completionPopupOpen()
{
    CompletionPopup* p = activityPopup();
    return p && p->popup_layer && p->popup_layer->getScaleX() > 0.5f && p->popup_close_item;
}

inline Setting_Playarea* activityPanel()
{
    if (current<ClothWash_view>()) return setting_clothwash;
    if (current<Cloth_dry>()) return setting_Dry;
    if (current<Ironing_view>()) return setting_Ironing;
    return nullptr;
}

// ---- the player -------------------------------------------------------------------------------

class Player {
public:
    explicit Player(Game& game) : game(game), h(game.h) {}

    // Where a node's anchor point is on screen, in view pixels.
    eng::Vec2 viewOf(const eng::Node* node) const
    {
        return h.worldToView(node->getParent()->convertToWorldSpace(node->getPosition()));
    }

    // ---- gestures: each leaves one frame after its last event ----
    void tap(eng::Vec2 at) { h.tap(at.x, at.y); }
    void tap(const eng::Node* node) { tap(viewOf(node)); }
    // The same carry as the screen tests': down, a move half-way, a move to `to`, up.
    void carry(eng::Vec2 from, eng::Vec2 to) { h.drag(from, to, 2); }
    void carry(const eng::Node* from, const eng::Node* to) { carry(viewOf(from), viewOf(to)); }
    void back()
    {
        h.key(eng::KeyCode::Back);
        h.step();
    }
    // Steps until `done` or `frames` have passed; whether `done` came true.
    bool waitFor(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            h.step();
        }
        return done();
    }
    bool waitSettled(int frames = 60 * 15) { return waitFor(settled, frames); }

    // ---- the next right move on the running screen ----
    // One move towards the end of the running activity, or towards `goal` on the menu
    // screens (None: the furthest open activity). False, after one frame has passed, when the
    // screen asks for nothing now (an animation runs, input is off) or the activity is at its end.
    bool nextMove(Screen goal = Screen::None)
    {
        const bool moved = settled() && move(goal);
        if (!moved) h.step(); // time goes on all the same
        return moved;
    }

    // Whether the running activity is at its end (as far as its screen shows).
    static bool activityDone()
    {
        if (auto* v = current<ClothWash_view>()) return washed(*v);
        if (auto* v = current<Cloth_dry>()) return v->hanging_complete && Level_no == 3 && dryTakenDown(*v);
        if (auto* v = current<Ironing_view>()) return v->cloth_no == 6;
        return false;
    }

    // From anywhere to `target`, by the right moves only. Playing an activity to its end
    // opens the next one (the rate-us popup's rate button included). False if it cannot.
    bool driveTo(Screen target, int maxFrames = 60 * 600)
    {
        const uint64_t until = h.frame() + maxFrames;
        while (h.frame() < until) {
            const Screen now = currentScreen();
            if (now == target && !director().isInTransition()) return true;
            if (!settled()) {
                h.step();
                continue;
            }
            if (completionPopupOpen()) {
                tap(activityPopup()->popup_close_item);
                continue;
            }
            switch (now) {
            case Screen::Washing:
            case Screen::Drying:
            case Screen::Ironing:
            case Screen::MoreGames: back(); break;
            case Screen::Level:
                if (target == Screen::Main || target == Screen::MoreGames || target == Screen::Washing) {
                    if (auto* popup = openRatePopup()) {
                        tap(popup->cancel_btn);
                    } else if (!levelMove(target)) {
                        h.step();
                    }
                } else if (!opens(target)) {
                    // The activities before it first, each to its end.
                    if (!playToEnd(Level_no >= 2 ? Screen::Drying : Screen::Washing)) return false;
                    back();
                } else if (!levelMove(target)) {
                    h.step();
                }
                break;
            case Screen::Main:
                if (target == Screen::Main) return true;
                tap(current<Main_screen>()->play_btn);
                break;
            case Screen::Loading:
            case Screen::None: h.step(); break;
            }
        }
        return currentScreen() == target;
    }

    // Plays the running activity (entered from the level screen if need be) to its end.
    bool playToEnd(Screen activity, int maxFrames = 60 * 300)
    {
        const uint64_t until = h.frame() + maxFrames;
        while (h.frame() < until) {
            if (currentScreen() != activity || director().isInTransition()) {
                if (!(currentScreen() == Screen::Level && settled() && levelMove(activity))) h.step();
                continue;
            }
            if (activityDone() && settled()) return true;
            nextMove();
        }
        return false;
    }

    // Whether a tap on the activity's picture on the level screen would start it now.
    static bool opens(Screen activity)
    {
        if (activity == Screen::Washing) return true;
        if (activity == Screen::Drying) return Level_no > 1;
        if (activity == Screen::Ironing) return Level_no == 3;
        return activity == Screen::MoreGames || activity == Screen::Main;
    }

    Game& game;
    eng::testing::Headless& h;

private:
    bool move(Screen goal)
    {
        if (completionPopupOpen()) {
            tap(activityPopup()->popup_close_item);
            return true;
        }
        switch (currentScreen()) {
        case Screen::Main: tap(current<Main_screen>()->play_btn); return true;
        case Screen::MoreGames: tap(current<MOREGAMES>()->back_btn); return true;
        case Screen::Level: return levelMove(goal);
        case Screen::Washing: return washingMove(*current<ClothWash_view>());
        case Screen::Drying: return dryingMove(*current<Cloth_dry>());
        case Screen::Ironing: return ironingMove(*current<Ironing_view>());
        case Screen::Loading:
        case Screen::None: return false;
        }
        return false;
    }

    // ---- the level selection screen ----
    bool levelMove(Screen goal)
    {
        auto* level = current<Level_Screen>();
        if (!level) return false;
        if (auto* popup = openRatePopup()) {
            // Rated already: the popup leaves by itself a second after the press (a further
            // press would start that second again).
            if (get_rateus_item == 2) return false;
            tap(popup->rate_btn);
            return true;
        }
        if (goal == Screen::None) goal = Level_no == 3 ? Screen::Ironing : Level_no > 1 ? Screen::Drying : Screen::Washing;
        // The pictures slide in; tap only the ones that stand in their places.
        auto inPlace = [&](const eng::Sprite* s, float x, float y) {
            const eng::Vec2 p = s->getPosition();
            const float sx = level->getContentSize().width / 1024, sy = level->getContentSize().height / 768;
            return std::abs(p.x - x * sx) < 1 && std::abs(p.y - y * sy) < 1;
        };
        switch (goal) {
        case Screen::Washing:
            if (!inPlace(level->wash_view, 281, 566)) return false;
            tap(level->wash_view);
            return true;
        case Screen::Drying:
            if (!inPlace(level->dry_view, 739, 566) || Level_no <= 1) return false;
            tap(level->dry_view);
            return true;
        case Screen::Ironing:
            if (!inPlace(level->ironing_view, 519, 247) || Level_no != 3) return false;
            tap(level->ironing_view);
            return true;
        case Screen::MoreGames: tap(level->next_arrow); return true;
        case Screen::Main: tap(level->home_btn); return true;
        default: return false;
        }
    }

    // ---- washing ----
    // Every drop is let go where a child sees the target (the middle of a basket, the drum
    // window, the line, the board), not on the hidden target the hand pointers point at.
    static bool isBlue(int k) { return k == 1 || k == 4 || k == 6 || k == 7 || k == 9; }
    static bool washed(const ClothWash_view& v)
    {
        // The wash has run once the door is closed and the start button shows "off"; it has
        // ended when the drum is hidden again.
        return v.door_closed && v.start_button->getFileName() == "Machine_off_btn.png" &&
               !v.machine_inside->isVisible() && Level_no >= 2;
    }
    bool washingMove(ClothWash_view& v)
    {
        if (v.sorted_count < 10) {
            for (int k = 1; k <= 10; ++k) {
                if (!v.cloth_in_pile[k]) continue;
                carry(v.image_cloths_pile[k], isBlue(k) ? v.blue_basket_area : v.red_basket_area);
                return true;
            }
            return false;
        }
        if (!v.bucket_cloth_enable) return false;
        if (v.cloth_goes_machine < 5) {
            for (int k : {1, 4, 6, 7, 9}) {
                if (v.cloth_taken[k] || !v.image_cloths_inbasket[k]->isVisible()) continue;
                carry(v.image_cloths_inbasket[k], v.drum_window);
                return true;
            }
            return false; // a throw is on its way
        }
        if (v.powder_enable && !v.liquid_enable) {
            carry(v.powder, v.drum_window);
            return true;
        }
        if (v.liquid_enable && !v.liquid_done) {
            carry(v.liquid, v.drum_window);
            return true;
        }
        if (v.liquid_done && !v.door_closed) {
            tap(v.door_open);
            return true;
        }
        if (v.door_closed && v.start_button->getFileName() != "Machine_off_btn.png") {
            tap(v.start_button);
            return true;
        }
        return false; // washing, or washed
    }

    // ---- drying ----
    static bool dryTakenDown(const Cloth_dry& v)
    {
        for (int k = 1; k <= 5; ++k)
            if (v.image_dry_cloth[k]->isVisible()) return false;
        return true;
    }
    bool dryingMove(Cloth_dry& v)
    {
        if (!v.hanging_complete) {
            carry(v.basket_touch_area, v.line_area);
            return true;
        }
        if (dryTakenDown(v)) return false;
        // Taking down waits until the sequence has turned the clothes dry.
        if (v.image_dry_cloth[v.cloth_no]->getOpacity() < 255) return false;
        tap(v.image_wet_cloth[v.cloth_no]);
        return true;
    }

    // ---- ironing ----
    bool ironingMove(Ironing_view& v)
    {
        if (v.cloth_no > 5) return false;
        if (v.cloth_pick_enable) {
            carry(v.image_thumb_cloth[v.cloth_no], v.board_area);
            return true;
        }
        if (v.table_cloth_enable) {
            tap(v.image_table_cloth[v.cloth_no]);
            return true;
        }
        return false;
    }
};

} // namespace e2e
