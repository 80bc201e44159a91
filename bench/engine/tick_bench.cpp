// The frame tick in steady state: 1,000 sprites each bobbing, pulsing and flipping through a
// frame animation for ever, plus 100 every-frame timers. Reports the time of one tick and the
// heap allocations one tick makes (the goal: well under 0.2 ms, and none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/action/ActionRunner.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Scheduler.h"
#include "engine/testing/Headless.h"
#include "tests/engine/scene_pictures.h"

namespace {
std::atomic<long> g_allocations{0};
}

// Every allocation is counted; the replacements pair malloc with free, whatever the
// compiler guesses about mismatched pairs.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace eng;

constexpr float kDt = 1.0f / 60.0f;

struct BusyScreen {
    scene_test::PictureFolder pictures;
    std::unique_ptr<testing::Headless> headless;
    RefPtr<Scene> scene;
    int timerCalls = 0;

    BusyScreen() {
        const std::vector<std::string> frames = {"wing_1.png", "wing_2.png", "wing_3.png", "wing_4.png"};
        for (const auto& f : frames) pictures.png(f, 16, 16);
        testing::Headless::Options o;
        o.assetDir = pictures.dir();
        headless = std::make_unique<testing::Headless>(o);
        scene = Scene::create();
        auto layer = Layer::create();
        scene->addChild(layer);
        for (int i = 0; i < 1000; ++i) {
            auto s = Sprite::create(frames[0]);
            s->setPosition(float(i % 40) * 25, float(i / 40) * 30);
            layer->addChild(s);
            s->runAction(repeatForever(sequence(
                {moveBy(0.5f, {30, 0}), scaleTo(0.25f, 1.2f), animate(frames, 0.05f), moveBy(0.5f, {-30, 0})})));
            if (i % 10 == 0) s->schedule("pulse", [this](float) { ++timerCalls; });
        }
        headless->run(scene);
        headless->step(120); // past the first rounds: every list has its size
    }
};

BusyScreen& screen() {
    static BusyScreen s;
    return s;
}

// Actions then timers, as one frame ticks them.
void BM_ActionsAndTimersTick(benchmark::State& state) {
    BusyScreen& s = screen();
    Director& d = Director::getInstance();
    uint64_t frame = d.getFrameCount() + 1;
    for (int i = 0; i < 300; ++i, ++frame) { // warm up
        d.getActionRunner().tick(kDt, frame);
        d.getScheduler().tick(kDt, frame);
    }
    const long before = g_allocations.load();
    long ticks = 0;
    for (auto _ : state) {
        d.getActionRunner().tick(kDt, frame);
        d.getScheduler().tick(kDt, frame);
        ++frame;
        ++ticks;
    }
    const long allocations = g_allocations.load() - before;
    state.counters["allocs_per_tick"] = ticks ? double(allocations) / double(ticks) : 0;
    state.counters["actions"] = double(d.getActionRunner().totalCount());
    state.counters["timers"] = double(d.getScheduler().timerCount());
    benchmark::DoNotOptimize(s.timerCalls);
}
BENCHMARK(BM_ActionsAndTimersTick)->Unit(benchmark::kMillisecond);

// A whole headless frame: input, scene switch check, the tick, and drawing when asked for.
void BM_HeadlessFrame(benchmark::State& state) {
    BusyScreen& s = screen();
    s.headless->step(60);
    const long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        s.headless->step();
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(g_allocations.load() - before) / double(frames) : 0;
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
