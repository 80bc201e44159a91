// One frame at 1024 x 768, headless: a full-window background, 79 turned and scaled sprites of
// three pictures and 300 additive particles, finished by reading one pixel back (which waits
// for the drawing to be done). Measured through the engine (the director's whole frame step),
// and as the same draw calls replayed by a plain loop of SDL_RenderGeometry, on each renderer.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/PassThrough.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/testing/Headless.h"

using namespace eng;

namespace {

// The window, the background picture and the pixel read back all take their measures from these
// two, so both benchmarks draw and read the same area.
constexpr int kWidth = 1024, kHeight = 768;
constexpr int kSprites = 79; // and the background: 80
constexpr int kParticles = 300;

struct Folder {
    std::string path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fw-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : "/tmp";
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// A picture with a soft round shape in it (straight alpha), or a full gradient when `opaque`.
void writePicture(const std::string& path, int w, int h, Uint8 r, Uint8 g, Uint8 b, bool opaque) {
    // RGBA32 names the order of the bytes in memory, so offsets 0 to 3 are red, green, blue and
    // alpha on a machine of either byte order.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by the pitch, which may be more than w * 4 where SDL pads them.
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            // Here d is 0 at the centre and 1 at the middle of a side. In the 64 x 64 star, pixel
            // (63, 32) has d = 0.984 and alpha 3. Towards the corners the distance passes 1, and
            // the clamp keeps 255 * (1 - d) from going negative.
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy) * 2);
            // In an opaque picture red grows downwards and blue to the right: with r = 120, row
            // 384 of 768 has red 60.
            row[x * 4 + 0] = Uint8(r * (opaque ? float(y) / h : 1.0f));
            row[x * 4 + 1] = g;
            row[x * 4 + 2] = Uint8(b * (opaque ? float(x) / w : 1.0f));
            row[x * 4 + 3] = opaque ? 255 : Uint8(255 * (1 - d));
        }
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

// Passes everything to the real renderer and keeps a copy of each draw call.
class RecordingRenderer : public eng::testing::PassThroughRenderer {
public:
    // Owns copies of both arrays, since drawTriangles gets them as bare pointers and the list is
    // read after that call has returned.
    struct Call {
        TextureHandle texture;
        Blend blend;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    using PassThroughRenderer::PassThroughRenderer;
    void drawTriangles(TextureHandle t, const Vertex* v, int n, const int* i, int m, Blend blend) override {
        if (recording) calls.push_back({t, blend, std::vector<Vertex>(v, v + n), std::vector<int>(i, i + m)});
        PassThroughRenderer::drawTriangles(t, v, n, i, m, blend);
    }

    // Off at first, so that the steps that fill the scene with particles are drawn without being
    // copied.
    bool recording = false;
    std::vector<Call> calls;
};

// The SDL platform with the recording renderer in front of its own.
using RecordingPlatform = eng::testing::PassThroughPlatform<RecordingRenderer>;

RefPtr<Scene> buildScene() {
    auto scene = Scene::create();
    auto background = Sprite::create("background.png");
    background->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    scene->addChild(background.get());
    const char* pictures[] = {"cloth.png", "basket.png", "star.png"};
    for (int i = 0; i < kSprites; ++i) {
        // Runs of a few sprites of one picture, as a screen's layout has them.
        auto sprite = Sprite::create(pictures[(i / 5) % 3]);
        // For i = 10 this gives x = 40 + 970 % 950 = 60 and y = 40 + 610 % 690 = 650. Centres stay
        // within 40 to 989 across and 40 to 729 down, inside the window, and are the same in each
        // run.
        sprite->setPosition(float(40 + (i * 97) % 950), float(40 + (i * 61) % 690));
        sprite->setRotation(float(i * 23 % 360));
        sprite->setScale(0.6f + float(i % 7) * 0.15f);
        if (i % 4 == 0) sprite->setOpacity(200);
        scene->addChild(sprite.get());
    }
    ParticleConfig c;
    c.maxParticles = kParticles;
    c.duration = -1;
    c.life = 2;
    // 300 / 2 = 150 particles a second, so one life of 2 s brings forth as many as maxParticles
    // allows.
    c.emissionRate = kParticles / c.life;
    c.angleVar = 180;
    c.speed = 150;
    c.speedVar = 50;
    c.sourcePosition = Vec2(kWidth / 2.0f, kHeight / 2.0f);
    c.posVar = Vec2(200, 150);
    c.startSize = 24;
    c.endSize = 8;
    c.startColor = Color4F{1, 0.8f, 0.3f, 1};
    c.endColor = Color4F{1, 1, 1, 0.2f};
    c.blend = BlendMode::Additive;
    c.textureFileName = "spark.png";
    scene->addChild(ParticleSystem::createWithConfig(c).get());
    return scene;
}

// A headless SDL platform, its pictures and the director running the scene.
struct Frame {
    // Members are destroyed from the last to the first: the recording platform goes before the
    // platform it refers to, and the picture folder goes after both. Keep this order when adding
    // members.
    Folder assets;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<RecordingPlatform> recording;
    std::unique_ptr<testing::Headless> headless;
    // Not empty when the constructor gave up early. The pointers below that point are then null,
    // so callers check this before they touch anything else.
    std::string error;

    explicit Frame(bool software) {
        writePicture(assets.path + "/background.png", kWidth, kHeight, 120, 200, 255, true);
        writePicture(assets.path + "/cloth.png", 128, 96, 40, 120, 230, false);
        writePicture(assets.path + "/basket.png", 160, 120, 230, 70, 80, false);
        writePicture(assets.path + "/star.png", 64, 64, 250, 220, 60, false);
        writePicture(assets.path + "/spark.png", 16, 16, 255, 255, 255, false);
        sdl::PlatformOptions options;
        options.headless = true;
        options.audio = false;
        options.window = Size(kWidth, kHeight);
        options.forceSoftwareRenderer = software;
        platform = sdl::createPlatform(options);
        if (!platform) {
            error = "no platform";
            return;
        }
        // Asking for no software renderer does not guarantee another one. Without this check a
        // machine lacking OpenGL would report software times under the "opengl" name.
        if (!software && sdl::rendererName(*platform) == "software") {
            error = "no OpenGL renderer here";
            return;
        }
        recording = std::make_unique<RecordingPlatform>(*platform);
        testing::Headless::Options h;
        h.assetDir = assets.path;
        h.platform = recording.get();
        headless = std::make_unique<testing::Headless>(h);
        // A headless step may otherwise leave its drawing out, and then there would be no draw
        // calls to time or to record.
        Director::getInstance().setDrawEveryFrame(true);
        headless->run(buildScene());
        headless->step(150); // the emitter is full
    }
    // The headless runner holds a bare pointer to the recording platform, so it is ended first,
    // while both platforms still exist.
    ~Frame() { headless.reset(); }

    // The platform's own renderer, behind the recording one, so both benchmarks read their pixel
    // back by the same path.
    Renderer& renderer() { return *platform->renderer(); }
};

uint8_t readOnePixel(Renderer& r) {
    std::vector<uint8_t> px;
    r.readPixels(kWidth / 2, kHeight / 2, 1, 1, px);
    return px.empty() ? 0 : px[0];
}

void engineFrame(benchmark::State& state, bool software) {
    Frame frame(software);
    if (!frame.error.empty()) {
        state.SkipWithError(frame.error.c_str());
        return;
    }
    Director& director = Director::getInstance();
    int calls = 0;
    frame.recording->front.recording = true;
    for (auto _ : state) {
        // Emptied before each step, so the list holds one frame's calls: its size is the count
        // reported, and it does not grow with the iterations.
        frame.recording->front.calls.clear();
        director.step();
        calls = int(frame.recording->front.calls.size());
        benchmark::DoNotOptimize(readOnePixel(frame.renderer()));
    }
    state.counters["draw_calls"] = calls;
    state.SetLabel(sdl::rendererName(*frame.platform));
}

void plainSdlFrame(benchmark::State& state, bool software) {
    Frame frame(software);
    if (!frame.error.empty()) {
        state.SkipWithError(frame.error.c_str());
        return;
    }
    // One engine frame's draw list, then replayed without the engine.
    frame.recording->front.recording = true;
    frame.headless->step();
    frame.recording->front.recording = false;
    // Taken from the SDL platform itself, not from the recording one wrapped around it, which is
    // no SdlBackend.
    auto& backend = static_cast<sdl::SdlBackend&>(*frame.platform);
    SDL_Renderer* sdl = backend.sdlRenderer().sdlRenderer();
    // A recorded call already turned into SDL's own types, so that the timed loop pays for SDL's
    // work and not for the conversion. The texture is borrowed from the backend and stays valid
    // while the frame lives.
    struct Batch {
        SDL_Texture* texture;
        SDL_BlendMode blend;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Batch> batches;
    for (const auto& call : frame.recording->front.calls) {
        Batch b{backend.sdlRenderer().sdlTexture(call.texture),
                call.blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND, {}, call.indices};
        for (const Vertex& v : call.vertices)
            b.vertices.push_back(SDL_Vertex{{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
        batches.push_back(std::move(b));
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const Batch& b : batches) {
            // SDL_RenderGeometry takes its blend mode from the texture, or from the renderer's
            // draw state when there is none. Both keep their last value, so it is set before each
            // batch.
            if (b.texture) SDL_SetTextureBlendMode(b.texture, b.blend);
            else SDL_SetRenderDrawBlendMode(sdl, b.blend);
            SDL_RenderGeometry(sdl, b.texture, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                               int(b.indices.size()));
        }
        // SDL gathers draw calls in a queue; this hands them to the driver before the pixel is
        // read.
        SDL_RenderFlush(sdl);
        benchmark::DoNotOptimize(readOnePixel(frame.renderer()));
    }
    state.counters["draw_calls"] = double(batches.size());
    state.SetLabel(sdl::rendererName(*frame.platform));
}


// Prints, after the usual table, how much the engine's frame costs against the plain loop, in
// wall time (the whole frame, the GL driver's threads included) and in the main thread's CPU
// time. With repetitions the medians are compared (run with
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true on a busy machine).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Single runs and medians go on from here; the other aggregates, such as the mean and
            // the deviation, would overwrite a time with something else.
            if (!median && run.run_type != Run::RT_Iteration) continue;
            std::string name = run.run_name.str();
            const bool engine = name.rfind("engine_frame", 0) == 0;
            // "engine_frame/opengl/min_time:2.000" -> "opengl"
            const size_t from = name.find('/') + 1;
            // In the example the first slash is at 12, so from = 13, and the next is at 19, which
            // leaves 6 characters. With no second slash the count is huge and substr takes the
            // rest of the name.
            const std::string key = name.substr(from, name.find('/', from) - from);
            Times& t = (engine ? engine_ : plain_)[key];
            // A later single run replaces an earlier one, but never a median, so the order in
            // which interleaved repetitions arrive does not matter.
            if (median || !t.median) t = Times{run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(), median};
        }
    }
    void Finalize() override {
        for (const auto& [key, e] : engine_) {
            auto p = plain_.find(key);
            // A renderer that was skipped or filtered out on either side has no pair and gets no
            // line; the checks on zero guard the divisions below.
            if (p == plain_.end() || p->second.real <= 0 || p->second.cpu <= 0) continue;
            std::printf("engine / plain SDL_RenderGeometry, %s: wall %.3f / %.3f ms = %.2f, main-thread CPU %.3f / %.3f ms = %.2f\n",
                        key.c_str(), e.real, p->second.real, e.real / p->second.real, e.cpu, p->second.cpu,
                        e.cpu / p->second.cpu);
        }
        ConsoleReporter::Finalize();
    }

private:
    struct Times {
        double real = 0, cpu = 0;
        bool median = false;
    };
    std::map<std::string, Times> engine_, plain_;
};

} // namespace

int main(int argc, char** argv) {
    for (bool software : {false, true}) {
        const std::string renderer = software ? "software" : "opengl";
        // RatioReporter depends on these names: the part before the slash tells engine from plain,
        // and the part after it pairs the two. Change them together.
        benchmark::RegisterBenchmark(("engine_frame/" + renderer).c_str(), engineFrame, software)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
        benchmark::RegisterBenchmark(("plain_sdl_frame/" + renderer).c_str(), plainSdlFrame, software)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
