// Switching scenes: when a switch takes effect, what runs during a transition, what happens
// to switches asked for meanwhile, and that the old scene is released whole.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "BusyScreen.h"
#include "engine/action/Actions.h"
#include "engine/platform/NullPlatform.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/services/TextureCache.h"
#include "engine/testing/Headless.h"

namespace {

using namespace eng;

using Log = std::vector<std::string>;

// A scene that reports its entering, leaving, going away, the frames its timer ticked in, and
// the touches it heard.
class Screen : public Scene {
public:
    static RefPtr<Screen> make(const std::string& name, Log& log)
    {
        auto s = makeRef<Screen>();
        s->name_ = name;
        s->log_ = &log;
        auto l = TouchListener::create();
        l->onTouchBegan = [&log, name](Touch*) {
            log.push_back(name + ":touch");
            return false;
        };
        s->addTouchListener(l);
        Screen* raw = s.get();
        s->schedule("tick", [raw](float) { raw->ticks.push_back(Director::getInstance().getFrameCount()); });
        return s;
    }
    ~Screen() override { log_->push_back(name_ + ":gone"); }
    void onEnter() override
    {
        Scene::onEnter();
        log_->push_back(name_ + ":enter");
    }
    void onExit() override
    {
        log_->push_back(name_ + ":exit");
        Scene::onExit();
    }
    std::vector<uint64_t> ticks;

private:
    std::string name_;
    Log* log_ = nullptr;
};

bool contains(const Log& log, const std::string& entry)
{
    return std::find(log.begin(), log.end(), entry) != log.end();
}

TEST(SceneSwitch, WithoutATransitionTheSwitchTakesEffectAtTheNextFrame)
{
    Log log;
    eng::testing::Headless h;
    Director& d = Director::getInstance();
    h.run(Screen::make("a", log));
    EXPECT_EQ(d.getRunningScene(), nullptr);
    h.step();
    ASSERT_NE(d.getRunningScene(), nullptr);
    EXPECT_EQ(log, (Log{"a:enter"}));

    d.replaceScene(Screen::make("b", log));
    EXPECT_EQ(log, (Log{"a:enter"}));
    h.step();
    EXPECT_EQ(log, (Log{"a:enter", "a:exit", "a:gone", "b:enter"}));
    EXPECT_EQ(static_cast<Screen*>(d.getRunningScene())->ticks, (std::vector<uint64_t>{2}));
}

TEST(SceneSwitch, WithoutATransitionTheOldScenesPicturesLeaveTheCacheAtOnce)
{
    eng::testing::Headless h;
    Director& d = Director::getInstance();
    d.getTextureCache().setBudget(0); // nothing kept that nothing holds
    auto& renderer = static_cast<NullPlatform*>(d.getPlatform())->nullRenderer();
    renderer.setFakeSize("old.png", 64, 64);
    renderer.setFakeSize("new.png", 64, 64);
    renderer.setFakeSize("kept.png", 64, 64);
    auto old = Scene::create();
    old->addChild(Sprite::create("old.png"));
    h.run(old);
    old.reset();
    h.step();
    // A picture the game holds itself, outside any scene, stays.
    RefPtr<Texture> kept(d.getTextureCache().addImage("kept.png"));
    auto next = Scene::create();
    next->addChild(Sprite::create("new.png"));
    d.replaceScene(next);
    h.step();
    EXPECT_EQ(d.getTextureCache().getTextureForKey("old.png"), nullptr);
    EXPECT_NE(d.getTextureCache().getTextureForKey("new.png"), nullptr);
    EXPECT_EQ(d.getTextureCache().getTextureForKey("kept.png"), kept.get());
}

struct TransitionCase {
    const char* name;
    Transition transition;
    int frames;
};

void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.name; }

class Transitions : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(Transitions, BothScenesRunWithInputOffForTheWholeLength)
{
    const TransitionCase& c = GetParam();
    Log log;
    eng::testing::Headless h;
    Director& d = Director::getInstance();
    EventDispatcher& events = d.getEventDispatcher();
    h.run(Screen::make("a", log));
    h.step(); // frame 1
    Screen* a = static_cast<Screen*>(d.getRunningScene());
    auto b = Screen::make("b", log);
    d.replaceScene(b, c.transition);
    h.step(); // frame 2: the transition starts
    const uint64_t start = 2, end = start + c.frames - 1;
    EXPECT_EQ(d.getRunningScene(), b.get());
    EXPECT_EQ(d.getOutgoingScene(), a);
    EXPECT_TRUE(contains(log, "b:enter"));

    for (bool down = true; h.frame() < end; down = !down) {
        ASSERT_TRUE(d.isInTransition()) << "frame " << h.frame();
        ASSERT_FALSE(events.isEnabled());
        ASSERT_FALSE(contains(log, "a:exit"));
        if (down) h.touchDown(100, 100); // dropped
        else h.touchUp(100, 100);
        h.step();
    }
    // The last frame of the transition has been stepped: the old scene is gone, input is on.
    ASSERT_EQ(h.frame(), end);
    EXPECT_FALSE(d.isInTransition());
    EXPECT_EQ(d.getOutgoingScene(), nullptr);
    EXPECT_TRUE(events.isEnabled());
    EXPECT_TRUE(contains(log, "a:exit"));
    EXPECT_TRUE(contains(log, "a:gone"));
    EXPECT_FALSE(contains(log, "a:touch"));
    EXPECT_FALSE(contains(log, "b:touch"));
    ASSERT_EQ(b->ticks.size(), static_cast<size_t>(c.frames));
    EXPECT_EQ(b->ticks.front(), start);
    EXPECT_EQ(b->ticks.back(), end);

    h.tap(100, 100);
    EXPECT_TRUE(contains(log, "b:touch"));
}

TEST_P(Transitions, TheOldSceneTicksUntilItsLastFrame)
{
    const TransitionCase& c = GetParam();
    Log log;
    eng::testing::Headless h;
    Director& d = Director::getInstance();
    auto a = Screen::make("a", log);
    h.run(a);
    h.step();
    d.replaceScene(Screen::make("b", log), c.transition);
    h.step(c.frames + 5);
    EXPECT_EQ(a->ticks.size(), static_cast<size_t>(c.frames + 1)); // frame 1 and the transition's
    EXPECT_EQ(a->ticks.back(), static_cast<uint64_t>(c.frames + 1));
}

// A scene showing the named pictures.
RefPtr<Scene> pictureScene(std::initializer_list<const char*> files)
{
    auto scene = Scene::create();
    for (const char* f : files) scene->addChild(Sprite::create(f));
    return scene;
}

void fakePictures(std::initializer_list<const char*> files)
{
    auto& renderer = static_cast<NullPlatform*>(Director::getInstance().getPlatform())->nullRenderer();
    for (const char* f : files) renderer.setFakeSize(f, 64, 64);
}

TEST_P(Transitions, TheOldScenesPicturesLeaveTheCacheWithItAndSharedOnesStay)
{
    eng::testing::Headless h;
    Director& d = Director::getInstance();
    TextureCache& cache = d.getTextureCache();
    cache.setBudget(0); // nothing kept that nothing holds
    fakePictures({"old.png", "shared.png", "new.png"});
    h.run(pictureScene({"old.png", "shared.png"}));
    h.step();
    d.replaceScene(pictureScene({"shared.png", "new.png"}), GetParam().transition);
    h.step(GetParam().frames - 1); // up to the transition's last frame but one
    ASSERT_TRUE(d.isInTransition());
    EXPECT_EQ(cache.count(), 3u); // the old scene is still drawn
    h.step();
    ASSERT_FALSE(d.isInTransition());
    EXPECT_EQ(cache.getTextureForKey("old.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("shared.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("new.png"), nullptr);
    EXPECT_EQ(cache.count(), 2u);
}

// The frame that ends a transition only takes the old scene off the stage; taking it apart
// waits for the time between frames, or else for the start of the next frame.
TEST_P(Transitions, TheOldSceneIsTakenApartBetweenFramesOrAtTheNextOne)
{
    const TransitionCase& c = GetParam();
    for (const bool idle : {true, false}) {
        Log log;
        eng::testing::Headless h;
        Director& d = Director::getInstance();
        TextureCache& cache = d.getTextureCache();
        cache.setBudget(0);
        fakePictures({"old.png"});
        auto a = Screen::make("a", log);
        a->addChild(Sprite::create("old.png"));
        h.run(a);
        a.reset();
        h.step();
        d.replaceScene(Screen::make("b", log), c.transition);
        for (int i = 0; i < c.frames; ++i) d.step(); // the transition, nothing between frames
        ASSERT_FALSE(d.isInTransition());
        EXPECT_EQ(d.getOutgoingScene(), nullptr);
        EXPECT_TRUE(contains(log, "a:exit"));
        EXPECT_FALSE(contains(log, "a:gone")) << "taken apart in the frame that ended the transition";
        EXPECT_NE(cache.getTextureForKey("old.png"), nullptr);
        if (idle) {
            EXPECT_TRUE(d.useIdleTime([] { return true; }));
        } else {
            d.queueEvent({InputEvent::Type::TouchDown, 0, {100, 100}});
            d.step();
        }
        EXPECT_TRUE(contains(log, "a:gone")) << (idle ? "between frames" : "at the next frame");
        EXPECT_EQ(cache.getTextureForKey("old.png"), nullptr);
        EXPECT_EQ(std::count(log.begin(), log.end(), "a:exit"), 1);
    }
}

TEST_P(Transitions, PicturesNeitherSceneHoldsLeaveTheCacheAsItStarts)
{
    eng::testing::Headless h;
    Director& d = Director::getInstance();
    TextureCache& cache = d.getTextureCache();
    fakePictures({"old.png", "popup.png", "new.png"});
    auto old = pictureScene({"old.png"});
    auto popup = Sprite::create("popup.png");
    old->addChild(popup);
    h.run(old);
    h.step();
    popup->removeFromParent(); // the popup closed; its picture is only in the cache now
    popup = nullptr;
    d.replaceScene(pictureScene({"new.png"}), GetParam().transition);
    h.step();
    ASSERT_TRUE(d.isInTransition());
    EXPECT_EQ(cache.getTextureForKey("popup.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("old.png"), nullptr); // still drawn
    EXPECT_NE(cache.getTextureForKey("new.png"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(SceneSwitch, Transitions,
                         ::testing::Values(TransitionCase{"fade_1s", fadeTransition(1.0f), 60},
                                           TransitionCase{"cross_fade_1_5s", crossFadeTransition(1.5f), 90},
                                           TransitionCase{"radial_wipe_0_3s", radialWipeTransition(0.3f), 18}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneSwitch, AScreenJustLeftKeepsItsPicturesWithinTheBudgetAndFindsThemOnItsReturn)
{
    eng::testing::Headless h;
    Director& d = Director::getInstance();
    TextureCache& cache = d.getTextureCache();
    fakePictures({"level.png", "washing.png", "drying.png"});
    constexpr size_t kPicture = 64 * 64 * 4;
    cache.setBudget(2 * kPicture);
    h.run(pictureScene({"level.png"}));
    h.step();
    const TextureHandle level = cache.getTextureForKey("level.png")->handle();
    d.replaceScene(pictureScene({"washing.png"}), crossFadeTransition(1.5f));
    h.step(90);
    ASSERT_FALSE(d.isInTransition());
    ASSERT_NE(cache.getTextureForKey("level.png"), nullptr); // nothing holds it; kept
    // Back to the level screen: its picture is the one loaded the first time.
    d.replaceScene(pictureScene({"level.png"}), fadeTransition(1.0f));
    h.step(60);
    ASSERT_FALSE(d.isInTransition());
    auto* sprite = static_cast<Sprite*>(d.getRunningScene()->getChildren().front().get());
    EXPECT_EQ(sprite->getTexture()->handle(), level);
    // On to a third screen: the washing picture, which neither screen drawn in the transition
    // holds, goes as it starts; the level screen's, just left, is kept.
    d.replaceScene(pictureScene({"drying.png"}), crossFadeTransition(1.5f));
    h.step(90);
    EXPECT_EQ(cache.getTextureForKey("washing.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("level.png"), nullptr);
    EXPECT_LE(cache.bytes(), cache.budget());
}

TEST(SceneSwitch, OverTheBudgetThePicturesUnusedLongestGoFirstAndHeldOnesNever)
{
    eng::testing::Headless h;
    TextureCache& cache = Director::getInstance().getTextureCache();
    fakePictures({"a.png", "b.png", "c.png", "held.png"});
    constexpr size_t kPicture = 64 * 64 * 4;
    RefPtr<Texture> held(cache.addImage("held.png"));
    for (const char* f : {"a.png", "b.png", "c.png"}) cache.addImage(f);
    cache.getTextureForKey("a.png"); // asked for again: now the most recent
    struct Case {
        size_t budget;
        std::vector<const char*> kept;
    };
    for (const Case& c : {Case{4 * kPicture, {"a.png", "b.png", "c.png"}}, Case{3 * kPicture, {"a.png", "c.png"}},
                          Case{2 * kPicture, {"a.png"}}, Case{0, {}}}) {
        cache.setBudget(c.budget);
        cache.keepWithinBudget();
        std::vector<const char*> kept;
        for (const char* f : {"a.png", "b.png", "c.png"})
            if (cache.getTextureForKey(f)) kept.push_back(f);
        EXPECT_EQ(kept, c.kept) << "budget of " << c.budget / kPicture << " pictures";
        EXPECT_EQ(cache.getTextureForKey("held.png"), held.get());
        cache.getTextureForKey("a.png"); // the look-ups above must not reorder the rest
    }
}

// Pictures loaded ahead for the screens a player may go to next: in the order asked, each
// once, while the cache stays within its budget, pictures nothing holds making room first; held
// by the caller, so a switch's first look at unused pictures leaves them.
TEST(SceneSwitch, PicturesLoadedAheadComeInOrderWithinTheBudgetAndStayWhileHeld)
{
    eng::testing::Headless h;
    TextureCache& cache = Director::getInstance().getTextureCache();
    fakePictures({"kept.png", "a.png", "b.png", "c.png", "d.png"});
    constexpr size_t kPicture = 64 * 64 * 4;
    cache.setBudget(3 * kPicture);
    const TextureHandle kept = cache.addImage("kept.png")->handle(); // nothing holds it
    cache.addImage("a.png");
    // "a.png" is in the cache already; "kept.png" makes room for "c.png"; "d.png" does not fit.
    std::vector<RefPtr<Texture>> ahead = cache.loadAhead({"a.png", "b.png", "a.png", "c.png", "d.png"});
    std::vector<std::string> files;
    for (const auto& t : ahead) files.push_back(t->file());
    EXPECT_EQ(files, (std::vector<std::string>{"a.png", "b.png", "c.png"}));
    EXPECT_EQ(cache.getTextureForKey("kept.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("d.png"), nullptr);
    EXPECT_LE(cache.bytes(), cache.budget());
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.count(), 3u);
    ahead.clear();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.count(), 0u);
    // A picture kept from before is the one handed out, not loaded again.
    cache.setBudget(TextureCache::kDefaultBudget);
    const TextureHandle again = cache.addImage("kept.png")->handle();
    EXPECT_NE(again, kept); // it had gone
    ahead = cache.loadAhead({"kept.png", "missing.png"});
    ASSERT_EQ(ahead.size(), 1u); // one that cannot be loaded is left out
    EXPECT_EQ(ahead.front()->handle(), again);
}

TEST(SceneSwitch, SwitchesAskedForDuringATransitionWaitForItsEndAndTheLatestWins)
{
    Log log;
    eng::testing::Headless h;
    Director& d = Director::getInstance();
    h.run(Screen::make("a", log));
    h.step();
    d.replaceScene(Screen::make("b", log), fadeTransition(1.0f));
    h.step(10);
    d.replaceScene(Screen::make("c", log), crossFadeTransition(1.5f));
    h.step(10);
    d.replaceScene(Screen::make("d", log));
    EXPECT_TRUE(contains(log, "c:gone")); // overtaken before it ever ran
    h.step(40);                            // frame 61: the fade's last frame
    EXPECT_FALSE(d.isInTransition());
    EXPECT_FALSE(contains(log, "d:enter"));
    h.step();
    EXPECT_EQ(log, (Log{"a:enter", "b:enter", "c:gone", "a:exit", "a:gone", "b:exit", "b:gone", "d:enter"}));
    EXPECT_TRUE(Director::getInstance().getEventDispatcher().isEnabled());
}

TEST(SceneSwitch, WhileTheLoopIsStoppedNothingHappensAndInputIsDropped)
{
    Log log;
    eng::testing::Headless h;
    Director& d = Director::getInstance();
    auto a = Screen::make("a", log);
    h.run(a);
    h.step();
    d.stopAnimation();
    h.touchDown(100, 100);
    h.step(30);
    EXPECT_EQ(h.frame(), 1u);
    EXPECT_EQ(a->ticks.size(), 1u);
    d.startAnimation();
    h.step();
    EXPECT_EQ(h.frame(), 2u);
    EXPECT_EQ(a->ticks.size(), 2u);
    EXPECT_FALSE(contains(log, "a:touch"));
}

// A scene switch: at once or through a transition.
struct Switch {
    const char* name;
    Transition transition;
};

void PrintTo(const Switch& s, std::ostream* os) { *os << s.name; }

class NoLeak : public ::testing::TestWithParam<Switch> {};

TEST_P(NoLeak, ADeepSceneIsReleasedWholeWhenReplaced)
{
    eng::testing::Headless h;
    Director& d = Director::getInstance();
    h.run(Scene::create());
    h.step();
    const long baseline = Ref::liveCount();
    d.replaceScene(scene_test::busyScreen(400), GetParam().transition);
    h.step(30);
    h.tap(10, 10);
    EXPECT_GT(Ref::liveCount(), baseline + 400);
    d.replaceScene(Scene::create(), GetParam().transition);
    h.step(120);
    // The first empty scene has made way for another empty one.
    EXPECT_EQ(Ref::liveCount(), baseline);
}

INSTANTIATE_TEST_SUITE_P(SceneSwitch, NoLeak,
                         ::testing::Values(Switch{"at_once", Transition{}}, Switch{"fade", fadeTransition(1.0f)},
                                           Switch{"radial_wipe", radialWipeTransition(0.3f)}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
