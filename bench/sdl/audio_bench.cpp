// Closing the sound system, as a window's exit does: SDL's dummy device opened, a sound
// played, everything halted and the device closed. SDL's audio thread drains its buffers
// before it ends, so the close lasts a few of the game's audio buffers whatever is playing.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/sdl/SdlAudio.h"

namespace {

void soundSystemClosing(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    for (auto _ : state) {
        state.PauseTiming();
        auto audio = std::make_unique<eng::sdl::SdlAudio>();
        if (!audio->isOpen()) {
            state.SkipWithError("no dummy audio device");
            break;
        }
        SDL_Delay(30); // the device's thread running, as in play
        state.ResumeTiming();
        audio.reset();
    }
}
BENCHMARK(soundSystemClosing)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
