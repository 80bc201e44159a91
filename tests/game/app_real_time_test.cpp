// The game on real displays: frames shown at any refresh rate and any cost, through the clock
// the platform hands the frame loop, keep the game's own time. The whole-game script is played
// from the launch to the end of the wash as a player would, by the clock; each displayed frame
// runs the steps the clock has advanced, then draws once. The loading screen must end at 10 s
// of clock time and the wash 5.5 s after its start, each within one displayed frame, the steps
// must keep up with the clock, and the game must do exactly what a run of fixed steps with the
// same touches does: the same log lines, the same sounds and the same host calls, in the same
// order, none skipped and none doubled.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/ClothWash_view.h"
#include "Classes/GameApplication.h"
#include "Classes/Loading_Screen.h"
#include "Classes/Main_screen.h"
#include "host/Script.h"
#include "engine/platform/NullPlatform.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Frame.h"
#include "engine/runtime/FrameClock.h"
#include "engine/scene/Sprite.h"
#include "engine/services/JavaCall.h"
#include "engine/services/RecordingAudio.h"
#include "tests/game/GameTestSupport.h"

namespace {

using eng::testing::Headless;

constexpr double kStep = 1.0 / 60.0;
// The script is played to the wash's start; the run ends once the wash is over.
constexpr double kLastTouch = 35.0;
constexpr double kRunLength = 41.0;

// A touch or key of the script, at the time the player gives it.
struct Touch {
    double at = 0;
    eng::InputEvent input;
};

std::vector<Touch> scriptTouches()
{
    std::vector<desktop::ScriptEvent> events;
    std::string error;
    EXPECT_TRUE(desktop::readScript(FW_E2E_SCRIPTS "/full_play.script", events, error)) << error;
    std::vector<Touch> touches;
    using Kind = desktop::ScriptEvent::Kind;
    using Type = eng::InputEvent::Type;
    for (const desktop::FrameEvent& f : desktop::planFrames(events)) {
        const double at = double(f.frame) / desktop::FramesPerSecond;
        if (at > kLastTouch) break;
        Touch t;
        t.at = at;
        t.input.location = {f.event.x, f.event.y};
        switch (f.event.kind) {
        case Kind::Down: t.input.type = Type::TouchDown; break;
        case Kind::Move: t.input.type = Type::TouchMove; break;
        case Kind::Up: t.input.type = Type::TouchUp; break;
        case Kind::Back:
            t.input.type = Type::KeyRelease;
            t.input.keyCode = eng::KeyCode::Back;
            break;
        default: ADD_FAILURE() << "the script goes to the background before the wash"; continue;
        }
        touches.push_back(t);
    }
    return touches;
}

// A display whose platform clock reads what the case says, with the player's touches arriving
// at their times. It notes at which step each one reached the game.
class Display : public eng::NullPlatform {
public:
    explicit Display(std::vector<Touch> touches) : touches_(std::move(touches)) {}
    double now() const override { return reading; }
    void pollEvents(std::vector<eng::InputEvent>& out) override
    {
        // Touches that arrive now go with the next step the game runs.
        const uint64_t step = eng::Director::getInstance().getFrameCount() + 1;
        for (; next_ < touches_.size() && touches_[next_].at <= shownAt + 1e-9; ++next_) {
            out.push_back(touches_[next_].input);
            delivered.push_back({step, touches_[next_].input});
        }
    }

    double reading = 0; // what the platform's clock says
    double shownAt = 0; // the time the frame is really shown, since the first one
    std::vector<std::pair<uint64_t, eng::InputEvent>> delivered;

private:
    std::vector<Touch> touches_;
    size_t next_ = 0;
};

// How a display shows its frames: the time between two frames, in turn from `periods`; one
// frame that takes `stall` longer at `stallAt`; from `jumpAt` on a clock that reads `jump` more
// (a negative jump goes backwards).
struct Timing {
    const char* name;
    std::vector<double> periods;
    double stallAt = -1, stall = 0;
    double jumpAt = -1, jump = 0;
    double longestPeriod() const { return *std::max_element(periods.begin(), periods.end()); }
};

struct Moments {
    double loadingEnded = -1, washStarted = -1, washEnded = -1;
};

// What a run of the game did, to be compared with another.
struct Record {
    std::vector<std::string> log;
    std::vector<std::string> sounds;
    int moreGames = 0, fullAds = 0;
    uint64_t steps = 0;
};

Record recordOf(Headless& h)
{
    Record r;
    r.log = h.logLines();
    for (const eng::AudioCall& c : h.audio().calls()) r.sounds.push_back(c.name + " " + c.file);
    r.moreGames = h.host().count("moreGames");
    r.fullAds = h.host().count("AppLovin_FullAd");
    r.steps = h.frame();
    return r;
}

class RealTimeDisplays : public gametest::GameTest {
protected:
    // The game played on `timing`'s display; `check` is called after each displayed frame
    // with its time and the steps it ran.
    Record playOn(const Timing& timing, Display& display, Moments& moments)
    {
        Headless::Options o;
        o.platform = &display;
        Headless h(o);
        gametest::installHost(h.host());
        GameApplication app;
        eng::Director& director = eng::Director::getInstance();
        director.setDrawEveryFrame(true); // as a window draws
        eng::FrameClock clock;
        const double start = 1000; // the platform's clock at the first frame
        bool stalled = false;
        double shown = 0, lastStall = -1;
        size_t frame = 0;
        h.launch(app);
        while (shown <= kRunLength) {
            display.shownAt = shown;
            display.reading = start + shown + (timing.jumpAt >= 0 && shown >= timing.jumpAt ? timing.jump : 0);
            const uint64_t before = h.frame();
            const int fullAdsBefore = h.host().count("AppLovin_FullAd");
            const int steps = eng::runFrame(app, display, clock);
            director.useIdleTime([] { return true; });
            EXPECT_GE(steps, 0) << timing.name << " at " << shown;
            EXPECT_LE(steps, eng::FrameClock::kMostStepsInAFrame) << timing.name << " at " << shown;
            EXPECT_EQ(h.frame() - before, uint64_t(steps));
            // The step a frame ends on starts when the frame is shown: step k at (k - 1) / 60 s.
            // Only the frames that make up a stall lag behind, and only briefly.
            if (lastStall < 0 || shown > lastStall + 0.25) {
                EXPECT_NEAR(double(h.frame() - 1) * kStep, shown, kStep) << timing.name << ": steps at " << shown;
            }

            if (moments.loadingEnded < 0 && director.isInTransition() && gametest::runningScreen<Main_screen>())
                moments.loadingEnded = shown;
            auto* washing = gametest::runningScreen<ClothWash_view>();
            if (moments.washStarted < 0 && washing && washing->start_button->getFileName() == "Machine_off_btn.png")
                moments.washStarted = shown;
            if (moments.washStarted >= 0 && moments.washEnded < 0 && h.host().count("AppLovin_FullAd") > fullAdsBefore)
                moments.washEnded = shown;

            double period = timing.periods[frame++ % timing.periods.size()];
            if (!stalled && timing.stallAt >= 0 && shown >= timing.stallAt) {
                stalled = true;
                period += timing.stall;
                lastStall = shown + period;
            }
            shown += period;
        }
        return recordOf(h);
    }

    // The same game on fixed steps, one a frame, with each touch at the step it reached the
    // game in the run on the display.
    Record playOnFixedSteps(const std::vector<std::pair<uint64_t, eng::InputEvent>>& delivered, uint64_t steps)
    {
        Headless h;
        gametest::installHost(h.host());
        GameApplication app;
        h.launch(app);
        size_t next = 0;
        for (uint64_t step = 1; step <= steps; ++step) {
            for (; next < delivered.size() && delivered[next].first == step; ++next)
                eng::Director::getInstance().queueEvent(delivered[next].second);
            h.step();
        }
        EXPECT_EQ(next, delivered.size());
        return recordOf(h);
    }
};

std::vector<double> rate(double hertz) { return {1.0 / hertz}; }

TEST_F(RealTimeDisplays, EveryRefreshRateAndFrameCostKeepsTheGamesTime)
{
    const std::vector<Touch> touches = scriptTouches();
    ASSERT_GT(touches.size(), 50u);
    // A machine that draws washing at 16 to 28 ms, with lighter frames between.
    const std::vector<double> uneven = {0.009, 0.028, 0.016, 0.021, 0.0045, 0.025, 0.012, 0.019};
    const Timing timings[] = {
        {"30 Hz", rate(30)},
        {"60 Hz", rate(60)},
        {"60 Hz with frames a little early and late", {0.0162, 0.0171, 0.0165, 0.0169}},
        {"75 Hz", rate(75)},
        {"120 Hz", rate(120)},
        {"144 Hz", rate(144)},
        {"240 Hz", rate(240)},
        {"uneven frames", uneven},
        {"60 Hz with a stall of 300 ms in the loading screen", rate(60), 4.0, 0.3},
        {"60 Hz with the clock set back 2 s while sorting", rate(60), -1, 0, 20.0, -2.0},
        {"144 Hz with the clock set back 2 s while sorting", rate(144), -1, 0, 20.0, -2.0},
        {"60 Hz with the clock leaping 3 hours on while sorting", rate(60), -1, 0, 20.0, 3 * 3600.0},
    };
    for (const Timing& timing : timings) {
        SCOPED_TRACE(timing.name);
        Display display(touches);
        Moments moments;
        const Record shown = playOn(timing, display, moments);
        // Within one displayed frame; the game's own moments come on its steps, so on a display
        // faster than the game that is half a step either way.
        const double frame = std::max(timing.longestPeriod(), kStep / 2) + 1e-9;

        EXPECT_NEAR(moments.loadingEnded, 10.0, frame) << "the loading screen's ten seconds";
        ASSERT_GE(moments.washStarted, 0) << "the wash was started";
        ASSERT_GE(moments.washEnded, 0) << "the wash ended";
        EXPECT_NEAR(moments.washEnded - moments.washStarted, 5.5, frame) << "the wash's five and a half seconds";
        EXPECT_EQ(shown.moreGames, 1) << "the title asked for the other games once";
        EXPECT_EQ(shown.fullAds, 2) << "the level screen's advertisement and the wash's";

        const Record fixed = playOnFixedSteps(display.delivered, shown.steps);
        EXPECT_EQ(fixed.steps, shown.steps);
        EXPECT_EQ(fixed.log.size(), shown.log.size());
        EXPECT_TRUE(fixed.log == shown.log) << "the log lines of fixed steps";
        for (size_t i = 0; i < std::min(fixed.log.size(), shown.log.size()); ++i) {
            if (fixed.log[i] != shown.log[i]) {
                ADD_FAILURE() << "line " << i << ": fixed steps '" << fixed.log[i] << "', displayed '" << shown.log[i] << "'";
                break;
            }
        }
        EXPECT_TRUE(fixed.sounds == shown.sounds) << "the sounds of fixed steps";
        EXPECT_EQ(fixed.moreGames, shown.moreGames);
        EXPECT_EQ(fixed.fullAds, shown.fullAds);
    }
}

// Time in the background never counts, and a machine too slow for the game slows it down
// instead of running bursts of steps: the loading screen then ends later by just that much.
TEST_F(RealTimeDisplays, TimeInTheBackgroundIsNotMadeUpAndATooSlowMachineSlowsTheGame)
{
    struct Case {
        const char* name;
        double period;
        double backgroundAt, foregroundAt; // -1: never
        double loadingEnds;
    };
    const Case cases[] = {
        {"60 Hz, in the background from 3 s to 23 s", 1.0 / 60, 3.0, 23.0, 30.0},
        {"144 Hz, in the background from 9.5 s to 9.9 s", 1.0 / 144, 9.5, 9.9, 10.4},
        // Four steps a frame at most: 40 steps a second instead of 60.
        {"10 frames a second", 0.1, -1, -1, 15.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Touch> events;
        if (c.backgroundAt >= 0) {
            Touch away, back;
            away.at = c.backgroundAt;
            away.input.type = eng::InputEvent::Type::Background;
            back.at = c.foregroundAt;
            back.input.type = eng::InputEvent::Type::Foreground;
            events = {away, back};
        }
        Display display(events);
        Headless::Options o;
        o.platform = &display;
        Headless h(o);
        gametest::installHost(h.host());
        GameApplication app;
        eng::Director& director = eng::Director::getInstance();
        director.setDrawEveryFrame(true);
        eng::FrameClock clock;
        h.launch(app);
        double loadingEnded = -1;
        int most = 0;
        for (int frame = 0; frame * c.period < c.loadingEnds + 1; ++frame) {
            const double shown = frame * c.period;
            display.shownAt = shown;
            display.reading = 50 + shown;
            const int steps = eng::runFrame(app, display, clock);
            most = std::max(most, steps);
            const bool away = c.backgroundAt >= 0 && shown + 1e-9 >= c.backgroundAt && shown + 1e-9 < c.foregroundAt;
            if (away) {
                EXPECT_EQ(steps, 0) << "at " << shown;
                EXPECT_TRUE(h.audio().musicPaused()) << "at " << shown;
            } else {
                if (c.period >= kStep) {
                    EXPECT_GE(steps, 1) << "at " << shown;
                }
                EXPECT_FALSE(h.audio().musicPaused()) << "at " << shown;
            }
            if (loadingEnded < 0 && director.isInTransition() && gametest::runningScreen<Main_screen>()) loadingEnded = shown;
        }
        // The first frame back runs a step at once: within that step and one displayed frame.
        EXPECT_NEAR(loadingEnded, c.loadingEnds, c.period + kStep);
        EXPECT_LE(most, eng::FrameClock::kMostStepsInAFrame);
    }
}

} // namespace
