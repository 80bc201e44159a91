/*
 * Launch is one straight sequence on the Director: a view has to exist, the window size then picks
 * the design resolution, and the first scene runs last, once the settings keys and the sound
 * volumes are in place. The size test also leaves its answer in the global isiphone5, which the
 * choice of resolution reads back. Leaving and returning to the app mirror each other, except that
 * the music comes back only if is_music_on allows it.
 */
#include "Classes/GameApplication.h"

#include <algorithm>
#include <iterator>

#include "Classes/Globals.h"
#include "Classes/Loading_Screen.h"
#include "Classes/Reward.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/View.h"
#include "engine/services/Audio.h"
#include "engine/services/Settings.h"

namespace {

using eng::ResolutionPolicy;
using eng::Size;

constexpr const char* ViewName = "Frandelwickery";
constexpr float FrameInterval = 1.0f / 60.0f; // 0.016666668
constexpr const char* BackgroundMusic = "Laundry_BG.mp3";
constexpr float MusicVolume = 0.5f;
constexpr float EffectsVolume = 1.0f;

// Design resolutions by window size: the phones of the two small shapes keep their shape;
// every other window is stretched over the 1024 x 768 grid.
struct DesignResolution {
    Size design;
    ResolutionPolicy policy;
};
constexpr Size widePhoneWindows[] = {{568, 320}, {1136, 640}};
constexpr Size smallPhoneWindows[] = {{480, 320}, {960, 640}};
constexpr DesignResolution widePhone{{568, 320}, ResolutionPolicy::ShowAll};
constexpr DesignResolution smallPhone{{480, 320}, ResolutionPolicy::ShowAll};
// ExactFit scales each axis by itself: a 1920 x 1080 window gets 1.875 pixels per unit across but
// about 1.41 upwards, whereas 1136 x 640 gets 2 both ways from its own 568 x 320 design.
constexpr DesignResolution everyOtherWindow{{1024, 768}, ResolutionPolicy::ExactFit};

template <size_t N>
bool isOneOf(Size window, const Size (&sizes)[N])
{
    // Width and height are compared in that order, so a 640 x 1136 window is not found and ends up
    // on the stretched grid.
    return std::find(std::begin(sizes), std::end(sizes), window) != std::end(sizes);
}

void setDesignResolution(eng::View& view, const DesignResolution& r)
{
    view.setDesignResolutionSize(r.design.width, r.design.height, r.policy);
}

// The first launch writes its two keys, each flushed at once.
void markFirstLaunch(eng::Settings& settings)
{
    // Later launches stop here, so a LevelOpen value that has changed since is not put back to 1.
    if (settings.getIntegerForKey(SettingsKey::Temp) == 1) return;
    settings.setIntegerForKey(SettingsKey::Temp, 1);
    settings.flush();
    settings.setIntegerForKey(SettingsKey::LevelOpen, 1);
    settings.flush();
}

} // namespace

bool GameApplication::applicationDidFinishLaunching()
{
    eng::Director& director = eng::Director::getInstance();
    // A view that is already set is kept; either way the dereference below has one.
    if (!director.getView()) director.setView(eng::View::create(ViewName));
    eng::View& view = *director.getView();

    const Size window = director.getWinSize();
    if (isOneOf(window, widePhoneWindows)) isiphone5 = true;

    director.setDisplayStats(false);
    director.setAnimationInterval(FrameInterval);

    if (isiphone5) {
        setDesignResolution(view, widePhone);
    } else if (isOneOf(window, smallPhoneWindows)) {
        setDesignResolution(view, smallPhone);
    } else {
        setDesignResolution(view, everyOtherWindow);
        eng::log("zarvel and");
    }

    markFirstLaunch(director.getSettings());

    eng::Audio& audio = director.getAudio();
    audio.playBackgroundMusic(BackgroundMusic, true);
    audio.setBackgroundMusicVolume(MusicVolume);
    audio.setEffectsVolume(EffectsVolume);
    audio.setLeadingVoices(praiseVoiceFiles(), PraiseDuckDecibels);

    director.runWithScene(Loading_Screen::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground()
{
    eng::Director& director = eng::Director::getInstance();
    // A finger on the screen when the app goes is lifted for good: a drag ends where it began.
    director.getEventDispatcher().touchCancelAll();
    director.stopAnimation();
    director.getAudio().pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground()
{
    eng::Director& director = eng::Director::getInstance();
    director.startAnimation();
    // The pause on leaving is unconditional, so this test is what keeps the music silent for a
    // player who had it off.
    if (is_music_on) director.getAudio().resumeBackgroundMusic();
}

void GameApplication::initGLContextAttrs()
{
    // These add up to 32 bits of colour and 32 of depth and stencil; a GL context takes them when
    // it is created, not afterwards.
    eng::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    eng::Application::setGLContextAttrs(attrs);
}
