#pragma once
// What the game tests share: a fixture with fresh game globals, finding what a player sees by
// its picture, aiming at it, scripted touches, the praise voices, the windows the game runs
// on, and a host that answers like the real one.
//
//     class MyScreen : public gametest::GameTest {};
//     TEST_F(MyScreen, PlayLeadsOn) {
//         eng::testing::Headless h;
//         gametest::installHost(h.host());          // every host method; squeeze answer 1.0
//         h.run(Main_screen::createScene());
//         h.step(2);
//         h.tapNode(gametest::findByPicture(gametest::runningScene(), "play.png"));
//     }
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/AdmobHelper.h"
#include "Classes/Globals.h"
#include "Classes/Level_Screen.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/services/JavaCall.h"
#include "engine/services/Random.h"
#include "engine/services/RecordingAudio.h"
#include "engine/testing/Headless.h"

namespace gametest {

// Every test starts and ends with the game's globals at their start values.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override { resetGameGlobals(); }
    void TearDown() override { resetGameGlobals(); }
};

// Registers every host method the bridge can call. "getScaleLevel" gives `scaleAnswers` one
// per call, the last one repeated (empty: 1.0 for ever); every other method does nothing.
// A method already registered is replaced.
inline void installHost(eng::HostTableJavaCall& host, std::vector<float> scaleAnswers = {1.0f})
{
    for (const auto& m : AdmobHelper::hostMethods()) {
        host.add(HostActivityClassName, m.method, m.signature, [](int64_t) { return 0.0f; });
    }
    auto next = std::make_shared<size_t>(0);
    host.add(HostActivityClassName, "getScaleLevel", "()F", [scaleAnswers, next](int64_t) {
        if (scaleAnswers.empty()) return 1.0f;
        const size_t i = std::min(*next, scaleAnswers.size() - 1);
        ++*next;
        return scaleAnswers[i];
    });
}

inline eng::Scene* runningScene() { return eng::Director::getInstance().getRunningScene(); }

// Calls `fn` for `root` and every node under it, depth first, in drawing order.
inline void forEachNode(eng::Node* root, const std::function<void(eng::Node*)>& fn)
{
    if (!root) return;
    fn(root);
    const auto children = root->getChildren(); // a copy: `fn` may change the tree
    for (const auto& child : children) forEachNode(child.get(), fn);
}

// Sprites under `root` (root included) showing the picture `file`, in drawing order.
inline std::vector<eng::Sprite*> findAllByPicture(eng::Node* root, const std::string& file)
{
    std::vector<eng::Sprite*> found;
    forEachNode(root, [&](eng::Node* n) {
        if (auto* s = dynamic_cast<eng::Sprite*>(n); s && s->getFileName() == file) found.push_back(s);
    });
    return found;
}

// The first sprite showing `file`, or null.
inline eng::Sprite* findByPicture(eng::Node* root, const std::string& file)
{
    auto all = findAllByPicture(root, file);
    return all.empty() ? nullptr : all.front();
}

// The first image button whose normal picture is `file`, or null.
inline eng::MenuItemImage* findButton(eng::Node* root, const std::string& file)
{
    eng::MenuItemImage* found = nullptr;
    forEachNode(root, [&](eng::Node* n) {
        auto* item = dynamic_cast<eng::MenuItemImage*>(n);
        if (found || !item) return;
        auto* normal = dynamic_cast<eng::Sprite*>(item->getNormalImage());
        if (normal && normal->getFileName() == file) found = item;
    });
    return found;
}

// The first node of type T under `root` (root included), or null.
template <class T>
T* findNode(eng::Node* root)
{
    T* found = nullptr;
    forEachNode(root, [&](eng::Node* n) {
        if (!found) found = dynamic_cast<T*>(n);
    });
    return found;
}

// The screen of type T in the running scene, or null.
template <class T>
T* runningScreen()
{
    return findNode<T>(runningScene());
}

// The centre of a node's content, in world coordinates (design units, origin bottom left).
inline eng::Vec2 worldCentre(const eng::Node* node)
{
    const eng::Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

// The centre of a node's content in view pixels (origin top left): where a finger taps it.
inline eng::Vec2 viewCentre(const eng::testing::Headless& h, const eng::Node* node)
{
    return h.worldToView(worldCentre(node));
}

// Whether a player can see the node: it and every ancestor visible, with non-zero scale and
// opacity all the way up.
inline bool isShown(const eng::Node* node)
{
    for (const eng::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible() || n->getScaleX() == 0 || n->getScaleY() == 0) return false;
    }
    return node && node->getDisplayedOpacity() > 0;
}

// ---- an activity run headless ------------------------------------------------------------

// One activity screen, View, run headless from its first frame: the game's globals fresh
// (unless the test set some up for the build), every host method, the scene running.
template <class View>
class ActivityRun {
public:
    // `resetGlobals` false keeps what the test set up (scale_view, Level_no) for the build;
    // `scaleAnswers` are the host's squeeze answers (see installHost).
    explicit ActivityRun(eng::testing::Headless::Options options = {}, bool resetGlobals = true,
                         std::vector<float> scaleAnswers = {1.0f})
        : h(options)
    {
        if (resetGlobals) resetGameGlobals();
        installHost(h.host(), std::move(scaleAnswers));
        scene = View::createScene();
        view = static_cast<View*>(scene->getChildren().at(0).get());
        h.run(scene);
        h.step();
    }
    // The panel pointers and the rest go back to their start values for the next test.
    ~ActivityRun() { resetGameGlobals(); }
    ActivityRun(const ActivityRun&) = delete;
    ActivityRun& operator=(const ActivityRun&) = delete;

    eng::testing::Headless h;
    eng::RefPtr<eng::Scene> scene;
    View* view = nullptr;
};

// A fixture playing one activity: `s` runs it (an ActivityRun), `v` is its screen layer and
// `h` the headless run.
template <class Screen>
class ActivityTest : public ::testing::Test {
protected:
    Screen s;
    decltype(Screen::view) v = s.view;
    eng::testing::Headless& h = s.h;
};

// ---- scripted touches ---------------------------------------------------------------------

// Whether the engine delivers touches and keys at all (the activities freeze input).
inline bool inputOn() { return eng::Director::getInstance().getEventDispatcher().isEnabled(); }

// Where a node's anchor point is on screen, in view pixels.
inline eng::Vec2 viewOf(const eng::testing::Headless& h, const eng::Node* node)
{
    return h.worldToView(node->getParent()->convertToWorldSpace(node->getPosition()));
}

// A point in a node's own coordinates (a screen layer's design point), in view pixels.
inline eng::Vec2 viewOfPoint(const eng::testing::Headless& h, const eng::Node* node, eng::Vec2 local)
{
    return h.worldToView(node->convertToWorldSpace(local));
}

// A design point of an activity's screen layer (1024 x 768 units), in view pixels, on any window.
template <class Screen>
eng::Vec2 viewOfDesignPoint(const Screen& s, eng::Vec2 at)
{
    const eng::Size size = s.view->getContentSize();
    return viewOfPoint(s.h, s.view, {at.x * size.width / 1024, at.y * size.height / 768});
}

// Finger down at `from`, one move half-way and one at `to`, up at `to`, one frame each (view
// pixels); `held` runs while the finger is at `to`, before it lifts.
inline void carry(eng::testing::Headless& h, eng::Vec2 from, eng::Vec2 to, const std::function<void()>& held = {})
{
    h.drag(from, to, 2, held);
}

// Finger down and up one frame apart (view pixels); returns the frame of the touch-down.
inline uint64_t tap(eng::testing::Headless& h, eng::Vec2 at)
{
    h.touchDown(at.x, at.y);
    h.step();
    const uint64_t down = h.frame();
    h.touchUp(at.x, at.y);
    h.step();
    return down;
}

// Steps until `seconds` have passed since frame `since`.
inline void stepUntil(eng::testing::Headless& h, uint64_t since, float seconds)
{
    const uint64_t target = since + static_cast<uint64_t>(seconds * 60.0f + 0.5f);
    while (h.frame() < target) h.step();
}

// The back key on an activity: logged at once, the level selection screen after its fade.
inline void expectBackKeyLeadsToTheLevelScreen(eng::testing::Headless& h)
{
    h.key(eng::KeyCode::Back);
    h.step();
    EXPECT_TRUE(h.logged("You pressed back button"));
    h.stepSeconds(1.1f);
    EXPECT_NE(runningScreen<Level_Screen>(), nullptr);
}

// ---- the praise voices --------------------------------------------------------------------

// The five voices a reward may speak.
constexpr const char* praiseVoices[] = {"I like it.mp3", "Cool!.mp3", "Fantastic!.mp3", "Perfect.mp3", "nice.mp3"};

// The voice for a random number r, by r mod 7 + 1 = 1 .. 7.
constexpr const char* praiseVoiceTable[] = {
    "I like it.mp3", "Cool!.mp3", "Fantastic!.mp3", "Perfect.mp3", "Fantastic!.mp3", "nice.mp3", "Fantastic!.mp3",
};

// The random seeds the praise is checked with, over many rewards.
constexpr uint64_t rewardSeeds[] = {1, 7, 2024};
inline eng::testing::Headless::Options seeded(uint64_t seed)
{
    eng::testing::Headless::Options options;
    options.seed = seed;
    return options;
}

// What one reward made heard, and the voice the engine's random source says it speaks.
struct RewardHeard {
    std::vector<eng::AudioCall> calls;
    std::string expectedVoice;
};
// `reward` run with the sound calls recorded afresh.
inline RewardHeard hearReward(eng::testing::Headless& h, const std::function<void()>& reward)
{
    // The same number the screen will draw, from a copy of the source.
    eng::RandomSource expected = eng::Director::getInstance().getRandom();
    h.audio().clear();
    reward();
    return {h.audio().calls(), praiseVoiceTable[expected.next() % 7]};
}

// How many praises have been spoken.
inline int praisesHeard(const eng::RecordingAudio& audio)
{
    int n = 0;
    for (const char* voice : praiseVoices) n += audio.countEffect(voice);
    return n;
}

// "Fantastic!" about three times as often as each of the other four voices, by voice heard.
inline void expectFantasticAboutThreeTimesAsOften(std::map<std::string, int>& heard)
{
    for (const char* other : {"I like it.mp3", "Cool!.mp3", "Perfect.mp3", "nice.mp3"}) {
        SCOPED_TRACE(other);
        EXPECT_GT(heard["Fantastic!.mp3"], 2 * heard[other]);
        EXPECT_LT(heard["Fantastic!.mp3"], 5 * heard[other]);
    }
}

// ---- the windows the game runs on ---------------------------------------------------------

struct Window {
    eng::Size size;
    float squeeze; // scale_view when the screen is built (1.0: the host has not answered)
};

// The tablet, squeezed or not, and the two phones.
inline const Window windows[] = {
    {{1024, 768}, 1.0f},
    {{1024, 768}, 0.9f},
    {{480, 320}, 1.0f},
    {{568, 320}, 0.85f},
};

// "1024x768_squeeze90"
inline std::string nameOf(const Window& w)
{
    return std::to_string(int(w.size.width)) + "x" + std::to_string(int(w.size.height)) + "_squeeze" +
           std::to_string(int(std::lround(w.squeeze * 100)));
}
inline void PrintTo(const Window& w, std::ostream* os) { *os << nameOf(w); }

// Fresh globals with the window's squeeze already known, and a headless run of the window's
// size: for an activity built on that window without resetting the globals again.
inline eng::testing::Headless::Options startOn(const Window& w)
{
    eng::testing::Headless::Options options;
    options.frame = w.size;
    resetGameGlobals();
    scale_view = w.squeeze;
    return options;
}

// An activity built before the host answers, which then answers 0.9 on its second question:
// the screen squeezes to it over one second, once.
template <class Screen>
void expectAnAnswerSqueezesOverOneSecond(Screen& s)
{
    installHost(s.h.host(), {1.0f, 0.9f});
    s.h.step(3);
    EXPECT_FLOAT_EQ(scale_view, 0.9f);
    EXPECT_TRUE(s.h.logged("not zero call="));
    s.h.stepSeconds(0.5f);
    EXPECT_GT(s.view->getScaleY(), 0.9f);
    EXPECT_LT(s.view->getScaleY(), 1.0f);
    s.h.stepSeconds(0.6f);
    EXPECT_FLOAT_EQ(s.view->getScaleY(), 0.9f);
    EXPECT_EQ(s.h.countLogged("zarvel_VIEW_SCALE="), 1);
}

} // namespace gametest
