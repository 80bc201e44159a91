#include "engine/runtime/Frame.h"

#include <vector>

#include "engine/platform/Platform.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FrameClock.h"
#include "engine/services/Audio.h"

namespace eng {

void enterBackground(Application& app)
{
    app.applicationDidEnterBackground();
    Director::getInstance().getAudio().pauseAllEffects();
}

void enterForeground(Application& app)
{
    app.applicationWillEnterForeground();
    Director::getInstance().getAudio().resumeAllEffects();
}

int runFrame(Application& app, Platform& platform, FrameClock& clock)
{
    Director& director = Director::getInstance();
    static std::vector<InputEvent> events; // kept: no allocation per frame
    events.clear();
    platform.pollEvents(events);
    bool quit = false;
    for (const InputEvent& e : events) {
        switch (e.type) {
        case InputEvent::Type::Quit: quit = true; break;
        case InputEvent::Type::Background: enterBackground(app); break;
        case InputEvent::Type::Foreground: enterForeground(app); break;
        default: director.queueEvent(e); break;
        }
    }
    if (quit) return -1;
    if (!director.isAnimating()) {
        // In the background: the input is dropped, and the time away is not made up later.
        clock.forget();
        director.step();
        return 0;
    }
    const bool starting = !clock.counting();
    const int steps = clock.stepsAt(platform.now(), director.getAnimationInterval());
    director.runSteps(steps);
    // The game's time starts once its first picture is shown: what the first frame takes to
    // draw (its pictures decoded, say) does not count.
    if (starting) clock.startAt(platform.now());
    return steps;
}

} // namespace eng
