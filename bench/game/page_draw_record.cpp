// Records the draw calls of the game's screens as the page's plain SDL replay
// (web/bench/ReplayPage.cpp) reads them: the title, the level selection screen, and washing,
// drying and ironing each played to its end, headless at 1024 x 768 on the SDL backend, every
// frame drawn. Of each screen it keeps up to 120 frames spread evenly over its stretch.
//
//     page_draw_record FILE [SCRIPT NAME:START:END...]
//
// With a script, the game plays it on simulated time as the desktop program and the page play
// it headless, and each NAME is the frames from START to END seconds of it.
//
// The file, little-endian: "FWDRAWS1"; the textures drawn with (u32 count; each: u32 handle,
// u8 kind 0 a picture or 1 a render target, u16 length and the picture's file name below the
// assets folder, i32 x, y, width, height of the part of the picture its texture holds, the
// whole when width is 0, or of a target its size); the screens (u32 count; each: u16 length
// and name, u32 frames; each frame: u32 commands; each command: u8 kind and its fields):
//   0 target: u32 texture (0: the screen);   1 clear: u8 r, g, b, a;
//   2 clip: i32 x, y, w, h (w 0: off);
//   3 draw: u32 texture (0: none), u32 SDL blend mode, u8 scale mode (0 nearest, 1 linear),
//           u32 vertex count and SDL_Vertex each (20 bytes), u32 index count and i32 each.
#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/testing/PassThrough.h"
#include "host/Script.h"
#include "host/ScriptedRun.h"
#include "tests/e2e/GamePlayer.h"

using namespace eng;

namespace {

constexpr size_t kFramesKept = 120;

// A growing byte buffer of little-endian values.
struct Bytes {
    std::string data;
    template <class T> void put(T value) { data.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void put(const std::string& text)
    {
        put(uint16_t(text.size()));
        data += text;
    }
    void put(const void* p, size_t n) { data.append(static_cast<const char*>(p), n); }
};

struct Picture {
    bool target = false;
    std::string name;
    int width = 0, height = 0;
    PixelBox part; // a picture's part its texture holds, asked when first drawn with
};

// Passes everything to the real renderer; while `recording`, writes each frame's drawing
// calls into `frame` and, at the frame's end, adds it to `frames`.
class RecordingRenderer : public eng::testing::PassThroughRenderer {
public:
    RecordingRenderer(eng::Renderer& real) : PassThroughRenderer(real) {}
    TextureHandle loadTexture(const std::string& path, int& w, int& h) override
    {
        const TextureHandle t = PassThroughRenderer::loadTexture(path, w, h);
        // The game's pictures all lie in the assets folder itself: its file name is enough.
        const std::string name = path.substr(path.find_last_of('/') + 1);
        if (t) textures[t] = Picture{false, name, w, h, {}};
        return t;
    }
    TextureHandle createTarget(int w, int h) override
    {
        const TextureHandle t = PassThroughRenderer::createTarget(w, h);
        if (t) textures[t] = Picture{true, "", w, h, {}};
        return t;
    }
    void setTarget(TextureHandle t) override
    {
        if (recording) frame.put(uint8_t(0)), frame.put(uint32_t(t)), ++commands, used(t);
        PassThroughRenderer::setTarget(t);
    }
    void clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override
    {
        if (recording) frame.put(uint8_t(1)), frame.put(r), frame.put(g), frame.put(b), frame.put(a), ++commands;
        PassThroughRenderer::clear(r, g, b, a);
    }
    void setClip(const Rect& r) override
    {
        if (recording) {
            int32_t box[4] = {0, 0, 0, 0};
            if (r.size.width > 0 && r.size.height > 0) {
                box[0] = int32_t(std::floor(r.minX())), box[1] = int32_t(std::floor(r.minY()));
                box[2] = int32_t(std::ceil(r.maxX())) - box[0], box[3] = int32_t(std::ceil(r.maxY())) - box[1];
            }
            frame.put(uint8_t(2)), frame.put(box, sizeof box), ++commands;
        }
        PassThroughRenderer::setClip(r);
    }
    void drawTriangles(TextureHandle t, const Vertex* v, int n, const int* i, int m, Blend blend) override
    {
        PassThroughRenderer::drawTriangles(t, v, n, i, m, blend);
        if (!recording || n <= 0 || m <= 0) return;
        std::vector<SDL_Vertex> vertices;
        for (int k = 0; k < n; ++k) vertices.push_back(SDL_Vertex{{v[k].x, v[k].y}, {v[k].r, v[k].g, v[k].b, v[k].a}, {v[k].u, v[k].v}});
        draw(t, blend, vertices.data(), n, i, m);
    }
    void drawWholePicture(TextureHandle t, const PixelBox& box, bool nearest) override
    {
        PassThroughRenderer::drawWholePicture(t, box, nearest);
        if (!recording || box.empty()) return;
        const float x0 = float(box.x), y0 = float(box.y), x1 = float(box.x + box.width), y1 = float(box.y + box.height);
        const SDL_Vertex v[4] = {{{x0, y0}, {255, 255, 255, 255}, {0, 0}}, {{x1, y0}, {255, 255, 255, 255}, {1, 0}},
                                 {{x1, y1}, {255, 255, 255, 255}, {1, 1}}, {{x0, y1}, {255, 255, 255, 255}, {0, 1}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        draw(t, Blend::Opaque, v, 4, indices, 6);
    }
    void present() override
    {
        PassThroughRenderer::present();
        if (!recording) return;
        frames.push_back(Frame{commands, std::move(frame.data)});
        frame.data.clear();
        commands = 0;
    }

    struct Frame {
        uint32_t commands = 0;
        std::string data;
    };
    bool recording = false;
    std::map<TextureHandle, Picture> textures;
    std::map<TextureHandle, bool> drawnWith;
    std::vector<Frame> frames;
    sdl::SdlRenderer* sdlRenderer = nullptr;

private:
    void used(TextureHandle t)
    {
        if (!t || drawnWith[t]) return;
        drawnWith[t] = true;
        Picture& p = textures[t];
        p.part = p.target ? PixelBox{0, 0, p.width, p.height} : sdlRenderer->storedPart(t);
    }
    void draw(TextureHandle t, Blend blend, const SDL_Vertex* v, int n, const int* i, int m)
    {
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        if (SDL_Texture* texture = t ? sdlRenderer->sdlTexture(t) : nullptr) SDL_GetTextureScaleMode(texture, &scale);
        frame.put(uint8_t(3)), frame.put(uint32_t(t)), frame.put(uint32_t(sdl::sdlBlend(blend)));
        frame.put(uint8_t(scale == SDL_ScaleModeNearest ? 0 : 1));
        frame.put(uint32_t(n)), frame.put(v, sizeof(SDL_Vertex) * size_t(n));
        frame.put(uint32_t(m));
        for (int k = 0; k < m; ++k) frame.put(int32_t(i[k]));
        ++commands;
        used(t);
    }
    Bytes frame;
    uint32_t commands = 0;
};

using RecordingPlatform = eng::testing::PassThroughPlatform<RecordingRenderer>;

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc == 3) {
        std::fprintf(stderr, "usage: page_draw_record FILE [SCRIPT NAME:START:END...]\n");
        return 2;
    }
    std::vector<desktop::ScriptEvent> events;
    struct Part {
        std::string name;
        double start = 0, end = 0;
    };
    std::vector<Part> parts;
    if (argc > 3) {
        std::string error;
        if (!desktop::readScript(argv[2], events, error)) {
            std::fprintf(stderr, "page_draw_record: %s\n", error.c_str());
            return 2;
        }
        for (int i = 3; i < argc; ++i) {
            const std::string a = argv[i];
            const size_t c1 = a.find(':'), c2 = a.rfind(':');
            if (c1 == std::string::npos || c1 == c2) {
                std::fprintf(stderr, "page_draw_record: %s is no NAME:START:END\n", argv[i]);
                return 2;
            }
            parts.push_back(Part{a.substr(0, c1), std::atof(a.substr(c1 + 1, c2 - c1 - 1).c_str()), std::atof(a.substr(c2 + 1).c_str())});
        }
    }
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    sdl::PlatformOptions po;
    po.headless = true;
    po.audio = false;
    po.window = Size(1024, 768);
    std::unique_ptr<Platform> platform = sdl::createPlatform(po);
    if (!platform) {
        std::fprintf(stderr, "page_draw_record: no SDL platform\n");
        return 1;
    }
    auto& backend = static_cast<sdl::SdlBackend&>(*platform);
    RecordingPlatform recording(*platform);
    RecordingRenderer& recorder = recording.front;
    recorder.sdlRenderer = &backend.sdlRenderer();
    e2e::Game::Options go;
    go.headless.platform = &recording;
    go.drawEveryFrame = true;
    e2e::Game game(go);
    e2e::Player player(game);

    struct Stretch {
        std::string name;
        std::vector<RecordingRenderer::Frame> frames;
    };
    std::vector<Stretch> screens;
    // Records the frames `play` steps, keeping kFramesKept of them spread evenly.
    const auto record = [&](const char* name, const std::function<void()>& play) {
        recorder.frames.clear();
        recorder.recording = true;
        play();
        recorder.recording = false;
        Stretch s{name, {}};
        const size_t n = recorder.frames.size();
        for (size_t k = 0; k < std::min(n, kFramesKept); ++k) s.frames.push_back(std::move(recorder.frames[k * n / std::min(n, kFramesKept)]));
        std::printf("%s: %zu frames, %zu kept\n", name, n, s.frames.size());
        screens.push_back(std::move(s));
    };
    if (!parts.empty()) {
        // Every frame of the script recorded; each part keeps those of its stretch.
        double seconds = 0;
        for (const Part& p : parts) seconds = std::max(seconds, p.end);
        desktop::ScriptedRun run(events, {}, seconds);
        recorder.frames.clear();
        recorder.recording = true;
        bool drawn = false;
        while (!run.finished()) run.stepFrame(game.app, [&] { game.h.step(); }, [](const std::string&) { return true; }, drawn);
        recorder.recording = false;
        std::vector<RecordingRenderer::Frame> all = std::move(recorder.frames);
        for (const Part& p : parts) {
            const size_t from = std::min(all.size(), size_t(p.start * 60)), to = std::min(all.size(), size_t(p.end * 60));
            Stretch s{p.name, {}};
            const size_t n = to > from ? to - from : 0, kept = std::min(n, kFramesKept);
            for (size_t k = 0; k < kept; ++k) s.frames.push_back(all[from + k * n / kept]);
            std::printf("%s: %zu frames, %zu kept\n", s.name.c_str(), n, s.frames.size());
            screens.push_back(std::move(s));
        }
    } else {
    player.driveTo(e2e::Screen::Main);
    game.h.stepSeconds(1.0f);
    record("title", [&] { game.h.stepSeconds(2.0f); });
    player.driveTo(e2e::Screen::Level);
    game.h.stepSeconds(2.5f);
    record("levels", [&] { game.h.stepSeconds(2.0f); });
    for (auto [name, screen] : {std::pair{"washing", e2e::Screen::Washing}, std::pair{"drying", e2e::Screen::Drying},
                                std::pair{"ironing", e2e::Screen::Ironing}}) {
        player.driveTo(screen);
        record(name, [&, screen = screen] { player.playToEnd(screen); });
    }
    }

    Bytes out;
    out.data = "FWDRAWS1";
    out.put(uint32_t(recorder.drawnWith.size()));
    for (const auto& [handle, drawn] : recorder.drawnWith) {
        (void)drawn;
        const Picture& p = recorder.textures[handle];
        out.put(uint32_t(handle)), out.put(uint8_t(p.target ? 1 : 0)), out.put(p.name);
        const int32_t box[4] = {p.part.x, p.part.y, p.part.width, p.part.height};
        out.put(box, sizeof box);
    }
    out.put(uint32_t(screens.size()));
    for (const Stretch& s : screens) {
        out.put(s.name), out.put(uint32_t(s.frames.size()));
        for (const RecordingRenderer::Frame& f : s.frames) out.put(f.commands), out.data += f.data;
    }
    FILE* file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(out.data.data(), 1, out.data.size(), file) != out.data.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "page_draw_record: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%zu textures, %zu bytes\n", recorder.drawnWith.size(), out.data.size());
    return 0;
}
