// What the game's heaviest moments cost a frame, headless at 1024 x 768 on the SDL backend,
// beside the bare SDL cost of the same drawing: every measured frame's renderer calls are
// recorded and at once replayed as plain SDL calls (SDL_SetRenderTarget, SDL_RenderClear,
// SDL_RenderSetClipRect, SDL_RenderGeometry), each ended by reading one pixel back so that the
// drawing is really done.
//
//     game_frame_bench [--software] [--passes N] [--only NAME] [--keep-nothing] [--size WxH]
//
// --size WxH: the window (1024x768 by default). The bench then also times plain SDL laying one
// picture of 1024 x 768 over the whole window, the floor a big window's frame is held to.
//
// --keep-nothing: the texture cache keeps no picture that nothing holds (a budget of 0), as
// before it kept a screen just left: return visits decode everything again.
//
// On SDL's software renderer (--software) the replay draws what the backend hands SDL there:
// copies of plain rectangles (SDL_RenderCopyF, SDL_RenderFillRectF) and triangles of their own,
// cut small enough (engine/sdl/SoftwareTriangles.h).
//
// The moments, each reached by playing the game from launch:
//   washing: the wash running (drum, shaking machine, clock) with a reward burst started
//            at its second second (the game bursts only after sorting and loading; here the
//            burst is called during the wash to put both in the same frames), 2 s of frames;
//   drying:  the night coming, 6 to 8 s after the fifth cloth was hung (day and night
//            backgrounds both drawn while one fades into the other, the moon), 2 s;
//   cross-fade: the level selection screen cross-fading into the washing screen, with the
//            picture's burst on the level screen, the rest of its 1.5 s.
// These three have their pictures decoded, and three frames drawn, before they are measured:
// drawing alone, as in a window that has drawn every frame up to there. For the cross-fade
// those are its first, those that paint the two screens' pictures. Three more
// measure screen switches as a window meets them, from half a second before the input that
// switches to half a second after the transition, the rest of each frame's 1/60 s given to the work
// between frames, pictures decoded ahead on workers (see Kind::Switch):
//   to washing, first visit: the finger on the level selection screen's washing picture,
//            the washing screen's pictures never seen before;
//   to washing, return visit: the same after the washing screen was seen and left;
//   to level selection, return visit: the back key on the washing screen (a fade).
// Each reports the frame that stands out most from the frames about it (the dearer of the
// medians of the ten before and the ten after), and the same for plain SDL drawing the same
// frames, which shows how far one frame stands out from the machine's noise alone; and its
// worst frame against the steady frame of the screens it shows.
// For each: the engine frame (the director's whole step: input, actions, timers, drawing) and
// the plain replay, in wall time and in the main thread's CPU time; mean, 95th percentile and
// worst frame; and the engine's against the plain replay's: their means, their worst frames, and
// the two costs of the heaviest frame (the one costing most, both taken together). On a shared
// machine one frame's pair can be 1.3 or more apart either way from noise alone, though each is
// the median of its passes.
#include <SDL2/SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/PassThrough.h"
#include "engine/runtime/Director.h"
#include "engine/services/TextureCache.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlHostApi.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SoftwareTriangles.h"
#include "tests/e2e/GamePlayer.h"

using namespace eng;

namespace {

// The window, 1024 x 768 unless --size says otherwise.
int windowWidth = 1024, windowHeight = 768;
constexpr int kWaitFrames = 60; // drawn, with the time between them, before a switch
constexpr int kWarmFrames = 3; // drawn before the moments whose pictures are decoded before
constexpr int kBeforeSwitch = 30; // frames measured before a switch's input: the old screen alone
constexpr int kAfterSwitch = 30; // frames measured after a switch's transition: the new screen alone
// The first of those still belong to the switch: the new screen drawn as it is again after a
// cross-fade's pictures, or its first frames out of black, can cost more than the frames after
// them. Its steady frame is measured after these.
constexpr int kSettling = 5;

// ---- recording what the engine asks of the renderer ----
struct Command {
    enum Kind { Target, Clear, Clip, Draw, Copy } kind;
    TextureHandle texture = 0; // Target, Draw, Copy
    uint8_t rgba[4] = {};      // Clear, Copy
    SDL_Rect clip{};           // Clip (w 0: off)
    Blend blend = Blend::Alpha;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Rect from{}; // Copy: texels (w 0: no texture, a filled rectangle)
    SDL_FRect to{};
};

SDL_Vertex sdlVertex(const Vertex& v) { return SDL_Vertex{{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}}; }

Command command(Command::Kind kind, TextureHandle texture = 0)
{
    Command c{kind, texture, {}, {}, Blend::Alpha, {}, {}, {}, {}};
    return c;
}

// Passes everything to the real renderer and keeps a copy of each call that draws.
class RecordingRenderer : public eng::testing::PassThroughRenderer {
public:
    using PassThroughRenderer::PassThroughRenderer;
    void setTarget(TextureHandle t) override
    {
        if (recording) commands.push_back(command(Command::Target, t));
        PassThroughRenderer::setTarget(t);
    }
    void clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override
    {
        if (recording) {
            Command c = command(Command::Clear);
            c.rgba[0] = r, c.rgba[1] = g, c.rgba[2] = b, c.rgba[3] = a;
            commands.push_back(std::move(c));
        }
        PassThroughRenderer::clear(r, g, b, a);
    }
    void drawTriangles(TextureHandle t, const Vertex* v, int n, const int* i, int m, Blend blend) override
    {
        // Drawn first: a picture not decoded yet is decoded by then, so its size is known.
        PassThroughRenderer::drawTriangles(t, v, n, i, m, blend);
        if (!recording || n <= 0 || m <= 0) return;
        if (softwareTriangles) {
            recordForSoftware(t, v, n, i, m, blend);
            return;
        }
        Command c = command(Command::Draw, t);
        c.blend = blend;
        c.vertices.reserve(size_t(n));
        for (int k = 0; k < n; ++k) c.vertices.push_back(sdlVertex(v[k]));
        c.indices.assign(i, i + m);
        commands.push_back(std::move(c));
    }
    // A big window's frame laid over it: a quad of the picture, its filter as the engine set it.
    void drawWholePicture(TextureHandle t, const PixelBox& box, bool nearest) override
    {
        PassThroughRenderer::drawWholePicture(t, box, nearest);
        if (!recording || box.empty()) return;
        const float x0 = float(box.x), y0 = float(box.y), x1 = float(box.x + box.width), y1 = float(box.y + box.height);
        Command c = command(Command::Draw, t);
        c.blend = Blend::Opaque;
        c.vertices = {SDL_Vertex{{x0, y0}, {255, 255, 255, 255}, {0, 0}}, SDL_Vertex{{x1, y0}, {255, 255, 255, 255}, {1, 0}},
                      SDL_Vertex{{x1, y1}, {255, 255, 255, 255}, {1, 1}}, SDL_Vertex{{x0, y1}, {255, 255, 255, 255}, {0, 1}}};
        c.indices = {0, 1, 2, 0, 2, 3};
        commands.push_back(std::move(c));
    }
    // SDL's software renderer cannot draw every triangle as it is: the replay draws them as
    // the backend hands them to it, copies and triangles of their own.
    void recordForSoftware(TextureHandle t, const Vertex* v, int n, const int* i, int m, Blend blend)
    {
        const auto [width, height] = textureSize(t);
        sdl::SoftwareDrawing drawing;
        sdl::softwareDrawing(v, n, i, m, width, height, targetSize(), drawing);
        size_t done = 0;
        auto trianglesUpTo = [&](size_t end) {
            if (end == done) return;
            Command c = command(Command::Draw, t);
            c.blend = blend;
            for (size_t k = done; k < end; ++k) {
                c.vertices.push_back(sdlVertex(drawing.triangles[k]));
                c.indices.push_back(int(k - done));
            }
            commands.push_back(std::move(c));
            done = end;
        };
        for (const sdl::SoftwareDrawing::Copy& copy : drawing.copies) {
            trianglesUpTo(copy.after);
            const PixelBox& texels = copy.texels;
            Command c = command(Command::Copy, t);
            c.blend = blend;
            c.rgba[0] = copy.r, c.rgba[1] = copy.g, c.rgba[2] = copy.b, c.rgba[3] = copy.a;
            c.from = SDL_Rect{texels.x, texels.y, texels.width, texels.height};
            c.to = SDL_FRect{copy.x0, copy.y0, copy.x1 - copy.x0, copy.y1 - copy.y0};
            commands.push_back(std::move(c));
        }
        trianglesUpTo(drawing.triangles.size());
    }
    void setClip(const Rect& r) override
    {
        if (recording) {
            Command c = command(Command::Clip);
            if (r.size.width > 0 && r.size.height > 0) {
                const int x0 = int(std::floor(r.minX())), y0 = int(std::floor(r.minY()));
                c.clip = SDL_Rect{x0, y0, int(std::ceil(r.maxX())) - x0, int(std::ceil(r.maxY())) - y0};
            }
            commands.push_back(std::move(c));
        }
        PassThroughRenderer::setClip(r);
    }

    bool recording = false;
    std::vector<Command> commands;
    bool softwareTriangles = false;
    std::function<std::pair<int, int>(TextureHandle)> textureSize;
};

using RecordingPlatform = eng::testing::PassThroughPlatform<RecordingRenderer>;

// ---- timing ----
double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
double wallNow() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

struct Cost {
    double wall = 0, cpu = 0;
};

uint8_t readOnePixel(Renderer& r)
{
    std::vector<uint8_t> px;
    r.setTarget(0);
    r.readPixels(windowWidth / 2, windowHeight / 2, 1, 1, px);
    return px.empty() ? 0 : px[0];
}

// The same calls as plain SDL, ended by the same read-back.
Cost replay(sdl::SdlBackend& backend, const std::vector<Command>& commands)
{
    SDL_Renderer* sdl = backend.sdlRenderer().sdlRenderer();
    const double w0 = wallNow(), c0 = cpuNow();
    for (const Command& c : commands) {
        switch (c.kind) {
        case Command::Target: SDL_SetRenderTarget(sdl, c.texture ? backend.sdlRenderer().sdlTexture(c.texture) : nullptr); break;
        case Command::Clear:
            SDL_SetRenderDrawColor(sdl, c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]);
            SDL_RenderClear(sdl);
            break;
        case Command::Clip: SDL_RenderSetClipRect(sdl, c.clip.w > 0 ? &c.clip : nullptr); break;
        case Command::Draw:
        case Command::Copy: {
            SDL_Texture* texture = c.texture ? backend.sdlRenderer().sdlTexture(c.texture) : nullptr;
            const SDL_BlendMode mode = sdl::sdlBlend(c.blend);
            if (texture) {
                SDL_SetTextureBlendMode(texture, mode);
            } else {
                SDL_SetRenderDrawBlendMode(sdl, mode);
            }
            if (c.kind == Command::Draw) {
                SDL_RenderGeometry(sdl, texture, c.vertices.data(), int(c.vertices.size()), c.indices.data(),
                                   int(c.indices.size()));
            } else if (texture) {
                SDL_SetTextureColorMod(texture, c.rgba[0], c.rgba[1], c.rgba[2]);
                SDL_SetTextureAlphaMod(texture, c.rgba[3]);
                SDL_RenderCopyF(sdl, texture, &c.from, &c.to);
                SDL_SetTextureColorMod(texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(texture, 255);
            } else {
                SDL_SetRenderDrawColor(sdl, c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]);
                SDL_RenderFillRectF(sdl, &c.to);
            }
            break;
        }
        }
    }
    SDL_RenderFlush(sdl);
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_Rect one{windowWidth / 2, windowHeight / 2, 1, 1};
    uint8_t px[4];
    SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
    return {wallNow() - w0, cpuNow() - c0};
}

struct Stats {
    double mean = 0, p95 = 0, worst = 0;
};
Stats statsOf(std::vector<double> v)
{
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    for (double x : v) s.mean += x;
    s.mean /= double(v.size());
    s.p95 = v[std::min(v.size() - 1, size_t(double(v.size()) * 0.95))];
    s.worst = v.back();
    return s;
}

struct Options {
    bool software = false;
    std::string only; // the moments whose names hold it; empty: all
    bool keepNothing = false; // the texture cache keeps no picture nothing holds, as it once did
    int passes = 5; // the moment played this many times over; each frame's median counts
};

// One moment: the game launched anew, played to the moment, then `frames` frames measured.
//   Steady: drawing alone, the pictures on the screen decoded and three frames drawn first.
//   Switch: a screen switch as a window meets it. The screen before it has been drawn for a
//     second as a window draws it, each frame followed by the work between frames; then `act`
//     gives the input that switches, and the
//     frames are measured from the one that takes it, with the rest of each frame's 1/60 s
//     given to the director's work between frames (Director::useIdleTime), pictures decoded
//     ahead on workers. Work between frames that runs past the next frame's start counts to
//     that frame; a frame that itself runs past it leaves no time between.
enum class Kind { Steady, Switch };
struct Moment {
    const char* name;
    std::function<void(e2e::Player&)> reach;
    int frames;
    Kind kind = Kind::Steady;
    std::function<void(e2e::Player&)> act = nullptr;
    // A switch: its transition's frames, and whether it fades through black (each frame shows
    // one screen) rather than cross-fading (each frame shows both).
    int transition = 0;
    bool throughBlack = false;
};

// How many pixels of the screen differ between two read-backs (a replay that draws what the
// engine drew differs in none, or in a few where rounding differs).
long pixelsDiffering(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size()) return -1;
    long n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        n += std::abs(a[i] - b[i]) > 2 || std::abs(a[i + 1] - b[i + 1]) > 2 || std::abs(a[i + 2] - b[i + 2]) > 2;
    return n;
}

struct Result {
    std::vector<double> engineWall, engineCpu, plainWall, plainCpu;
    size_t draws = 0;
    long differing = 0;
    // The most in one frame: draw calls whose every vertex is fully transparent, and the
    // screen area of their triangles (work that shows nothing).
    size_t clearDraws = 0;
    double clearArea = 0;
    double area = 0; // screen area drawn in the frame, all draw calls together
    std::vector<double> areas; // each frame's, in screens
    size_t filterFlushes = 0; // over the frames measured: the batch split to change a picture's filter
};

// Screen area of a draw call's triangles or of a copy, clipped coarsely to the clip rectangle
// (w 0: the screen's bounds).
double areaOf(const Command& c, SDL_Rect clip)
{
    if (clip.w <= 0) clip = SDL_Rect{0, 0, windowWidth, windowHeight};
    const float cx0 = float(clip.x), cy0 = float(clip.y), cx1 = float(clip.x + clip.w), cy1 = float(clip.y + clip.h);
    if (c.kind == Command::Copy) {
        const float x0 = std::max(c.to.x, cx0), x1 = std::min(c.to.x + c.to.w, cx1);
        const float y0 = std::max(c.to.y, cy0), y1 = std::min(c.to.y + c.to.h, cy1);
        return double(std::max(0.0f, x1 - x0)) * double(std::max(0.0f, y1 - y0));
    }
    double area = 0;
    for (size_t i = 0; i + 2 < c.indices.size(); i += 3) {
        const SDL_FPoint a = c.vertices[size_t(c.indices[i])].position, b = c.vertices[size_t(c.indices[i + 1])].position,
                         d = c.vertices[size_t(c.indices[i + 2])].position;
        const double whole = std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
        const float x0 = std::min({a.x, b.x, d.x}), x1 = std::max({a.x, b.x, d.x});
        const float y0 = std::min({a.y, b.y, d.y}), y1 = std::max({a.y, b.y, d.y});
        const double box = double(x1 - x0) * double(y1 - y0);
        const double seen = double(std::max(0.0f, std::min(x1, cx1) - std::max(x0, cx0))) *
                            double(std::max(0.0f, std::min(y1, cy1) - std::max(y0, cy0)));
        area += box > 0 ? whole * seen / box : 0;
    }
    return area;
}

sdl::SdlRenderer* drawing = nullptr; // the bench's renderer, for the moments' set-ups

// The game launched anew on `platform`, played to the moment, then its frames measured.
Result run(const Moment& m, Platform& platform, bool keepNothing)
{
    auto& backend = static_cast<sdl::SdlBackend&>(platform);
    sdl::SdlRenderer& sdlRenderer = backend.sdlRenderer();
    drawing = &sdlRenderer;
    // As the desktop program has it in a window.
    const int workers = sdl::PictureDecoder::workersForThisMachine();
    const bool switching = m.kind == Kind::Switch;
    sdlRenderer.setDecodesAhead(switching ? workers : 0);
    RecordingPlatform recording(platform);
    recording.front.softwareTriangles = sdlRenderer.name() == "software";
    recording.front.textureSize = [&sdlRenderer](TextureHandle t) {
        int w = 0, h = 0;
        if (SDL_Texture* texture = sdlRenderer.sdlTexture(t)) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        return std::pair(w, h);
    };
    e2e::Game::Options go;
    go.headless.platform = &recording;
    auto game = std::make_unique<e2e::Game>(go);
    if (keepNothing) Director::getInstance().getTextureCache().setBudget(0);
    e2e::Player player(*game);
    m.reach(player);
    Director& director = Director::getInstance();
    director.setDrawEveryFrame(true);
    {
        // Pictures are decoded when first drawn; a window has drawn every frame up to here, so
        // what is on the screen is decoded already, the driver has made its shaders for it,
        // which the first drawing of a kind otherwise pays for (whichever of the engine and the
        // replay comes first), and its frame buffers are in use: after frames not drawn, the
        // first frame or two drawn cost llvmpipe up to twice as much. The frames measured are
        // drawing alone.
        if (!switching) {
            sdlRenderer.decodeAll();
            for (int f = 0; f < kWarmFrames; ++f) {
                director.step();
                readOnePixel(*platform.renderer());
            }
        } else {
            // A switch waits as a window does: a second of frames, each followed by the work
            // between frames in the rest of its 1/60 s (what the screen before it has loaded
            // ahead is decoded and made into textures there, or not, as it would be).
            for (int f = 0; f < kWaitFrames; ++f) {
                const double due = wallNow() + 1000.0 / 60;
                director.step();
                readOnePixel(*platform.renderer());
                director.useIdleTime([&] { return wallNow() < due - 1000.0 / 60 / 8; });
                const double rest = due - wallNow();
                if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(rest));
            }
        }
    }
    // A switch is measured from frames of the old screen before its input on.
    const int actAt = switching ? kBeforeSwitch : 0;
    Result r;
    const size_t filterFlushes = sdlRenderer.filterFlushes();
    double late = 0; // of the work between the last frame and this one, past this one's start
    for (int f = 0; f < m.frames; ++f) {
        if (f == actAt && m.act) m.act(player);
        recording.front.commands.clear();
        recording.front.recording = true;
        const double w0 = wallNow(), c0 = cpuNow();
        director.step();
        readOnePixel(*platform.renderer());
        const double engineEnd = wallNow();
        const double wall = engineEnd - w0 + late, cpu = cpuNow() - c0;
        recording.front.recording = false;
        std::vector<uint8_t> drawn, replayed;
        if (f == m.frames / 2) platform.renderer()->readPixels(0, 0, windowWidth, windowHeight, drawn);
        const Cost plain = replay(backend, recording.front.commands);
        if (f == m.frames / 2) {
            platform.renderer()->setTarget(0);
            platform.renderer()->readPixels(0, 0, windowWidth, windowHeight, replayed);
            r.differing = pixelsDiffering(drawn, replayed);
        }
        r.engineWall.push_back(wall), r.engineCpu.push_back(cpu);
        r.plainWall.push_back(plain.wall), r.plainCpu.push_back(plain.cpu);
        size_t n = 0, clear = 0;
        double clearArea = 0, area = 0;
        SDL_Rect clip{}; // off
        for (const Command& c : recording.front.commands) {
            if (c.kind == Command::Target) clip = SDL_Rect{}; // a new target starts unclipped
            if (c.kind == Command::Clip) clip = c.clip;
            if (c.kind != Command::Draw && c.kind != Command::Copy) continue;
            ++n;
            area += areaOf(c, clip);
            const bool transparent =
                c.kind == Command::Copy ? c.rgba[3] == 0
                                        : std::all_of(c.vertices.begin(), c.vertices.end(), [](const SDL_Vertex& v) { return v.color.a == 0; });
            if (transparent) ++clear, clearArea += areaOf(c, clip);
        }
        r.draws = std::max(r.draws, n);
        r.clearDraws = std::max(r.clearDraws, clear);
        r.clearArea = std::max(r.clearArea, clearArea);
        r.area = std::max(r.area, area);
        r.areas.push_back(area / (windowWidth * windowHeight));
        if (switching) {
            // The rest of the frame's 1/60 s, as the desktop program's window has it; work
            // begun there that runs past the next frame's start delays that frame. The replay
            // and the checks above are no window's: its clock is the wall clock less their time.
            constexpr double kInterval = 1000.0 / 60;
            const double due = w0 + kInterval, idleUntil = due - kInterval / 8;
            const double skipped = wallNow() - engineEnd;
            director.useIdleTime([&] { return wallNow() - skipped < idleUntil; });
            late = std::max(0.0, wallNow() - skipped - std::max(due, engineEnd));
        }
    }
    r.filterFlushes = sdlRenderer.filterFlushes() - filterFlushes;
    game.reset();
    sdlRenderer.setDecodesAhead(0);
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Each frame's median over the passes (the game repeats itself to the frame, so frame f of
// every pass draws the same), or its least: what the frame costs with the least interference
// from the rest of the machine, which only ever adds. A hitch of the engine's own, work done
// in that frame in every pass, is in the least too.
Result acrossPasses(const std::vector<Result>& passes, bool least)
{
    Result r = passes.front();
    const auto of = [least](std::vector<double> v) { return least ? *std::min_element(v.begin(), v.end()) : median(v); };
    for (size_t f = 0; f < r.engineWall.size(); ++f) {
        std::vector<double> ew, ec, pw, pc;
        for (const Result& p : passes) {
            ew.push_back(p.engineWall[f]), ec.push_back(p.engineCpu[f]);
            pw.push_back(p.plainWall[f]), pc.push_back(p.plainCpu[f]);
        }
        r.engineWall[f] = of(ew), r.engineCpu[f] = of(ec);
        r.plainWall[f] = of(pw), r.plainCpu[f] = of(pc);
    }
    return r;
}

void report(const Moment& m, const std::string& renderer, int passes, const Result& r)
{
    const Stats ew = statsOf(r.engineWall), ec = statsOf(r.engineCpu), pw = statsOf(r.plainWall), pc = statsOf(r.plainCpu);
    // The heaviest frame: the one that costs the most, engine and plain SDL taken together.
    size_t k = 0;
    for (size_t f = 1; f < r.engineWall.size(); ++f)
        if (r.engineWall[f] + r.plainWall[f] > r.engineWall[k] + r.plainWall[k]) k = f;
    std::printf("%-10s %s: %d frames (medians of %d passes), up to %zu draw calls, replay differs in %ld px\n", m.name,
                renderer.c_str(), m.frames, passes, r.draws, r.differing);
    std::printf("  engine frame  wall ms: mean %6.2f  p95 %6.2f  worst %6.2f   main-thread cpu ms: mean %5.2f  worst %5.2f\n",
                ew.mean, ew.p95, ew.worst, ec.mean, ec.worst);
    std::printf("  plain SDL     wall ms: mean %6.2f  p95 %6.2f  worst %6.2f   main-thread cpu ms: mean %5.2f  worst %5.2f\n",
                pw.mean, pw.p95, pw.worst, pc.mean, pc.worst);
    std::printf("  engine / plain SDL: mean %.2f; worst %.2f; heaviest frame (%zu) %.2f / %.2f ms = %.2f\n", ew.mean / pw.mean,
                ew.worst / pw.worst, k, r.engineWall[k], r.plainWall[k], r.engineWall[k] / r.plainWall[k]);
    std::printf("  drawn area up to %.2f screens a frame; fully transparent draw calls up to %zu, covering %.2f screens\n",
                r.area / (windowWidth * windowHeight), r.clearDraws, r.clearArea / (windowWidth * windowHeight));
    std::printf("  batch split to change a picture's filter: %zu times in the %d frames\n", r.filterFlushes, m.frames);
    const auto over = std::count_if(r.engineWall.begin(), r.engineWall.end(), [](double ms) { return ms > 1000.0 / 60; });
    std::printf("  frames over 16.7 ms: %ld of %zu\n", long(over), r.engineWall.size());
}

// Plain SDL laying one opaque picture of 1024 x 768 over the whole window, linearly filtered
// (nearest where the window is a whole multiple of it), ended by reading one pixel back: the
// median of 60 times, after 10 not counted.
double plainPictureOverWindow(sdl::SdlBackend& backend)
{
    SDL_Renderer* sdl = backend.sdlRenderer().sdlRenderer();
    SDL_Texture* picture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1024, 768);
    if (!picture) return 0;
    std::vector<uint32_t> pixels(size_t(1024) * 768);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xff000000u | uint32_t(i * 2654435761u >> 8);
    SDL_UpdateTexture(picture, nullptr, pixels.data(), 1024 * 4);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    const bool whole = windowWidth % 1024 == 0 && windowHeight % 768 == 0 && windowWidth / 1024 == windowHeight / 768;
    SDL_SetTextureScaleMode(picture, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    std::vector<double> times;
    for (int k = 0; k < 70; ++k) {
        const double w0 = wallNow();
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_RenderCopy(sdl, picture, nullptr, nullptr);
        SDL_RenderFlush(sdl);
        SDL_Rect one{windowWidth / 2, windowHeight / 2, 1, 1};
        uint8_t px[4];
        SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
        if (k >= 10) times.push_back(wallNow() - w0);
    }
    SDL_DestroyTexture(picture);
    return median(times);
}

// A switch's frames against those about them, and against the new screen's steady frame.
// `across` names how each frame was taken across the passes.
void reportSwitch(const Moment& m, const Result& r, const char* across)
{
    // A hitch is a frame that costs more than the frames about it, those of the same
    // screens: each frame against the ten before it and the ten after it, the median of each
    // taken, and the dearer of the two. Where the cost steps up or down (a transition begins
    // or ends) a frame is held against the frames on its own side of the step.
    const auto standsOut = [](const std::vector<double>& v, size_t& at, double& around) {
        double most = 0;
        for (size_t f = 0; f < v.size(); ++f) {
            const std::vector<double> before(v.begin() + long(f >= 10 ? f - 10 : 0), v.begin() + long(f));
            const std::vector<double> after(v.begin() + long(f + 1), v.begin() + long(std::min(v.size(), f + 11)));
            const double m = std::max(before.empty() ? 0 : median(before), after.empty() ? 0 : median(after));
            if (m > 0 && v[f] / m > most) most = v[f] / m, at = f, around = m;
        }
        return most;
    };
    size_t w = 0, pw = 0;
    double steady = 0, plainSteady = 0;
    const double ratio = standsOut(r.engineWall, w, steady), plainRatio = standsOut(r.plainWall, pw, plainSteady);
    std::printf("  switch, %s: worst frame (%zu) %.2f ms = %.2f x the frames about it, %.2f ms (wall, engine)\n", across, w,
                r.engineWall[w], ratio, steady);
    // The same frames drawn by plain SDL: how far one frame stands out from noise alone.
    std::printf("  plain SDL drawing the same: worst frame (%zu) %.2f ms = %.2f x the frames about it, %.2f ms\n", pw,
                r.plainWall[pw], plainRatio, plainSteady);
    // Each frame of the switch, from its input to a few frames past its transition, against
    // the steady frame of what it shows: the old screen's (the frames before the input) or the
    // new one's (the frames after those few). A fade shows the old screen until its middle and
    // the new one after; a cross-fade shows both in every frame of it, against the heavier of
    // the two.
    const auto steadyOf = [&](size_t from, size_t to) {
        return median(std::vector<double>(r.engineWall.begin() + long(from), r.engineWall.begin() + long(to)));
    };
    const size_t start = kBeforeSwitch, after = r.engineWall.size() - kAfterSwitch, settled = after + kSettling;
    const double before = steadyOf(0, start), behind = steadyOf(settled, r.engineWall.size());
    double most = 0, mostAgainst = 0;
    size_t at = start;
    for (size_t f = start; f < settled; ++f) {
        const bool oldShown = f < start + size_t(m.transition) / 2, bothShown = f < after && !m.throughBlack;
        const double against = bothShown ? std::max(before, behind) : oldShown ? before : behind;
        if (r.engineWall[f] / against > most) most = r.engineWall[f] / against, at = f, mostAgainst = against;
    }
    std::printf("  switch, %s: worst frame (%zu) %.2f ms = %.2f x the steady frame of the screens it shows, %.2f ms "
                "(old %.2f, new %.2f; wall, engine)\n",
                across, at, r.engineWall[at], most, mostAgainst, before, behind);
    // FRAME_BENCH_EACH set: every frame's engine and plain SDL wall times, drawn area and
    // the engine's main-thread time.
    if (std::getenv("FRAME_BENCH_EACH")) {
        for (size_t f = 0; f < r.engineWall.size(); ++f)
            std::printf("    %3zu %6.2f %6.2f  %.2f screens  %.2f cpu\n", f, r.engineWall[f], r.plainWall[f], r.areas[f],
                        r.engineCpu[f]);
    }
}

// ---- getting to the moments ----
// The washing screen reached through the level selection screen, both drawn as a window
// would have drawn them: their pictures decoded.
void toWashingSeen(e2e::Player& p)
{
    p.driveTo(e2e::Screen::Washing);
    p.h.stepSeconds(2.0f);
    drawing->decodeAll();
}

void toWashingBurst(e2e::Player& p)
{
    p.driveTo(e2e::Screen::Washing);
    auto* v = e2e::current<ClothWash_view>();
    while (!v->door_closed || v->start_button->getFileName() != "Machine_off_btn.png") p.nextMove();
    p.h.stepSeconds(2.0f); // the clock is up, the hand turning, the washing sound on
    v->partice(1.0f);
}

void toDryingNight(e2e::Player& p)
{
    p.driveTo(e2e::Screen::Drying);
    auto* v = e2e::current<Cloth_dry>();
    while (!v->hanging_complete) p.nextMove();
    // nextMove returned after the fifth cloth's release; the night comes 6 s after it.
    p.h.stepSeconds(6.0f);
}

void toCrossFade(e2e::Player& p)
{
    p.driveTo(e2e::Screen::Level);
    p.h.stepSeconds(2.5f); // the pictures in their places
    p.tap(e2e::current<Level_Screen>()->wash_view);
}

// The level selection screen waiting for the child; a finger put on the washing picture
// switches to the washing screen.
Vec2 washingPicture; // in view pixels

void toLevelWaiting(e2e::Player& p)
{
    p.driveTo(e2e::Screen::Level);
    p.h.stepSeconds(2.5f);
    washingPicture = p.viewOf(e2e::current<Level_Screen>()->wash_view);
}
void touchWashingPicture(e2e::Player& p) { p.h.touchDown(washingPicture.x, washingPicture.y); }

// The washing screen seen and drawn (its pictures decoded), then left for the level
// selection screen, which waits again.
void toLevelWaitingAgain(e2e::Player& p)
{
    toWashingSeen(p);
    p.back();
    toLevelWaiting(p);
}

void pressBack(e2e::Player& p) { p.h.key(eng::KeyCode::Back); }

} // namespace

int main(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--software")) {
            o.software = true;
        } else if (!std::strcmp(argv[i], "--passes") && i + 1 < argc) {
            o.passes = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) {
            o.only = argv[++i];
        } else if (!std::strcmp(argv[i], "--keep-nothing")) {
            o.keepNothing = true;
        } else if (!std::strcmp(argv[i], "--size") && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &windowWidth, &windowHeight) == 2 && windowWidth > 0 &&
                   windowHeight > 0) {
            ++i;
        } else {
            std::fprintf(stderr,
                         "usage: game_frame_bench [--software] [--passes N] [--only NAME] [--keep-nothing] [--size WxH]\n");
            return 2;
        }
    }
    const Moment moments[] = {
        {"washing", toWashingBurst, 120},
        {"drying", toDryingNight, 120},
        {"cross-fade", toCrossFade, 86}, // the rest of its 1.5 s after the frames drawn to warm up
        // From half a second before the input through the transition to half a second after it.
        {"to washing, first visit", toLevelWaiting, kBeforeSwitch + 90 + kAfterSwitch, Kind::Switch, touchWashingPicture, 90},
        {"to washing, return visit", toLevelWaitingAgain, kBeforeSwitch + 90 + kAfterSwitch, Kind::Switch,
         touchWashingPicture, 90},
        {"to level selection, return visit", toWashingSeen, kBeforeSwitch + 60 + kAfterSwitch, Kind::Switch, pressBack, 60,
         true},
    };
    // Mesa's shader cache stores newly built shaders from a thread of its own, which on two
    // cores takes the rasteriser's time in whichever frame it runs: single frames of a moment
    // came out twice their cost. The moments measure drawing, so the driver builds its shaders
    // in memory only, in the unmeasured warm-up run.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    sdl::PlatformOptions po;
    po.headless = true;
    po.audio = false;
    po.window = Size(windowWidth, windowHeight);
    po.forceSoftwareRenderer = o.software;
    std::unique_ptr<Platform> platform = sdl::createPlatform(po);
    if (!platform) {
        std::fprintf(stderr, "game_frame_bench: no SDL platform\n");
        return 1;
    }
    const std::string renderer = sdl::rendererName(*platform);
    for (const Moment& m : moments) {
        if (std::string(m.name).find(o.only) == std::string::npos) continue;
        run(m, *platform, o.keepNothing); // once to warm up: the driver compiles its shaders on first use
        std::vector<Result> passes;
        for (int p = 0; p < o.passes; ++p) passes.push_back(run(m, *platform, o.keepNothing));
        report(m, renderer, o.passes, acrossPasses(passes, false));
        if (m.kind == Kind::Switch) {
            reportSwitch(m, acrossPasses(passes, false), "medians");
            reportSwitch(m, acrossPasses(passes, true), "least of the passes");
        }
    }
    std::printf("plain SDL, one picture of 1024x768 over the %dx%d window: %.2f ms\n", windowWidth, windowHeight,
                plainPictureOverWindow(static_cast<sdl::SdlBackend&>(*platform)));
    return 0;
}
