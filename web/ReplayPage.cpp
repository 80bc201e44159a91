// The page's floor: a plain SDL page that draws the game's screens as recorded by
// bench/game/page_draw_record (the file's layout is described there), one recorded frame each
// animation frame, with the same pictures loaded from the game's assets. Each frame is timed
// as the game's page times its own: the drawing with the frame finished, read back by one
// pixel. Like the game's page running a script, it draws frames one after the other for 25 ms
// of each animation frame (with Module.fwOnePerFrame, one frame each animation frame). Every
// screen's frames are drawn once to warm up and then twice timed; the times are left in
// window.fwReplay (ms, by screen) and window.fwReplayDone is set.
//
// The HTML page hands the recording over as Module.fwDraws (a Uint8Array).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Reader {
    const uint8_t* p;
    const uint8_t* end;
    template <class T> T get()
    {
        T value{};
        if (end - p >= long(sizeof value)) std::memcpy(&value, p, sizeof value);
        p += sizeof value;
        return value;
    }
    std::string text()
    {
        const uint16_t n = get<uint16_t>();
        std::string s(reinterpret_cast<const char*>(p), std::min<size_t>(n, size_t(end - p)));
        p += n;
        return s;
    }
};

// One recorded frame: where its commands begin and how many there are.
struct Frame {
    const uint8_t* at;
    uint32_t commands;
};
struct Screen {
    std::string name;
    std::vector<Frame> frames;
    std::vector<double> times;
};

SDL_Renderer* renderer = nullptr;
std::vector<uint8_t> recording;
std::map<uint32_t, SDL_Texture*> textures;
std::map<SDL_Texture*, SDL_ScaleMode> filters; // each texture's as last set
bool onePerFrame = false;
constexpr double kMillisecondsPerCall = 25; // the game page's for a scripted run
std::vector<Screen> screens;
constexpr int kPasses = 3; // the first to warm up
size_t screenAt = 0, frameAt = 0;
int pass = 0;

SDL_Texture* picture(const std::string& name, const int part[4])
{
    SDL_Surface* loaded = IMG_Load(("/game/" + name).c_str());
    if (!loaded) return nullptr;
    SDL_Surface* wide = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!wide) return nullptr;
    // The engine keeps only the part of a picture within its fully transparent margins.
    if (part[2] > 0 && part[3] > 0 && (part[2] != wide->w || part[3] != wide->h)) {
        SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, part[2], part[3], 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_SetSurfaceBlendMode(wide, SDL_BLENDMODE_NONE);
        SDL_Rect from{part[0], part[1], part[2], part[3]};
        SDL_BlitSurface(wide, &from, kept, nullptr);
        SDL_FreeSurface(wide);
        wide = kept;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, wide);
    SDL_FreeSurface(wide);
    return texture;
}

bool load()
{
    const int size = EM_ASM_INT(return Module.fwDraws ? Module.fwDraws.length : 0;);
    if (size < 8) return false;
    recording.resize(size_t(size));
    EM_ASM({ HEAPU8.set(Module.fwDraws, $0); }, recording.data());
    if (std::memcmp(recording.data(), "FWDRAWS1", 8) != 0) return false;
    Reader r{recording.data() + 8, recording.data() + recording.size()};
    const uint32_t count = r.get<uint32_t>();
    for (uint32_t k = 0; k < count && r.p < r.end; ++k) {
        const uint32_t handle = r.get<uint32_t>();
        const bool target = r.get<uint8_t>() != 0;
        const std::string name = r.text();
        int box[4];
        for (int& v : box) v = r.get<int32_t>();
        SDL_Texture* texture = nullptr;
        if (target) {
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, box[2], box[3]);
            SDL_SetRenderTarget(renderer, texture);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            SDL_RenderClear(renderer);
            SDL_SetRenderTarget(renderer, nullptr);
        } else {
            texture = picture(name, box);
            if (!texture) std::printf("replay: no picture %s\n", name.c_str());
        }
        textures[handle] = texture;
    }
    const uint32_t screenCount = r.get<uint32_t>();
    for (uint32_t s = 0; s < screenCount && r.p < r.end; ++s) {
        Screen screen{r.text(), {}, {}};
        const uint32_t frames = r.get<uint32_t>();
        for (uint32_t f = 0; f < frames && r.p < r.end; ++f) {
            Frame frame{nullptr, r.get<uint32_t>()};
            frame.at = r.p;
            // Skips the frame's commands.
            for (uint32_t c = 0; c < frame.commands; ++c) {
                switch (r.get<uint8_t>()) {
                case 0: r.p += 4; break;
                case 1: r.p += 4; break;
                case 2: r.p += 16; break;
                default: {
                    r.p += 9;
                    r.p += size_t(r.get<uint32_t>()) * sizeof(SDL_Vertex);
                    r.p += size_t(r.get<uint32_t>()) * 4;
                }
                }
            }
            screen.frames.push_back(frame);
        }
        screens.push_back(std::move(screen));
    }
    return r.p == r.end;
}

SDL_Texture* textureOf(uint32_t handle)
{
    const auto it = textures.find(handle);
    return it == textures.end() ? nullptr : it->second;
}

// Draws one recorded frame by plain SDL calls.
void draw(const Frame& frame)
{
    Reader r{frame.at, recording.data() + recording.size()};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (uint32_t c = 0; c < frame.commands; ++c) {
        switch (r.get<uint8_t>()) {
        case 0: SDL_SetRenderTarget(renderer, textureOf(r.get<uint32_t>())); break;
        case 1: {
            const uint8_t red = r.get<uint8_t>(), green = r.get<uint8_t>(), blue = r.get<uint8_t>(), alpha = r.get<uint8_t>();
            SDL_SetRenderDrawColor(renderer, red, green, blue, alpha);
            SDL_RenderClear(renderer);
            break;
        }
        case 2: {
            SDL_Rect clip;
            clip.x = r.get<int32_t>(), clip.y = r.get<int32_t>(), clip.w = r.get<int32_t>(), clip.h = r.get<int32_t>();
            SDL_RenderSetClipRect(renderer, clip.w > 0 ? &clip : nullptr);
            break;
        }
        default: {
            SDL_Texture* texture = textureOf(r.get<uint32_t>());
            const auto mode = SDL_BlendMode(r.get<uint32_t>());
            const SDL_ScaleMode scale = r.get<uint8_t>() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
            vertices.resize(r.get<uint32_t>());
            std::memcpy(vertices.data(), r.p, vertices.size() * sizeof(SDL_Vertex));
            r.p += vertices.size() * sizeof(SDL_Vertex);
            indices.resize(r.get<uint32_t>());
            std::memcpy(indices.data(), r.p, indices.size() * 4);
            r.p += indices.size() * 4;
            if (texture) {
                SDL_SetTextureBlendMode(texture, mode);
                // Set only where it changes, after what is queued with the old one is drawn.
                auto [it, added] = filters.try_emplace(texture, SDL_ScaleModeLinear);
                if (added) SDL_GetTextureScaleMode(texture, &it->second);
                if (it->second != scale) {
                    SDL_RenderFlush(renderer);
                    SDL_SetTextureScaleMode(texture, scale);
                    it->second = scale;
                }
            } else {
                SDL_SetRenderDrawBlendMode(renderer, mode);
            }
            SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
        }
        }
    }
}

void finish()
{
    std::string json = "{";
    for (const Screen& s : screens) {
        json += (json.size() > 1 ? ",\"" : "\"") + s.name + "\":[";
        for (size_t k = 0; k < s.times.size(); ++k) json += (k ? "," : "") + std::to_string(s.times[k]);
        json += "]";
    }
    json += "}";
    EM_ASM({ window.fwReplay = JSON.parse(UTF8ToString($0)); window.fwReplayDone = true; }, json.c_str());
    emscripten_cancel_main_loop();
}

// Draws and times the next recorded frame; false once all are drawn.
bool next()
{
    if (screenAt >= screens.size()) return false;
    Screen& screen = screens[screenAt];
    const double start = emscripten_get_now();
    draw(screen.frames[frameAt]);
    SDL_RenderPresent(renderer);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_Rect one{0, 0, 1, 1};
    uint8_t pixel[4];
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    if (pass > 0) screen.times.push_back(emscripten_get_now() - start);
    if (++frameAt < screen.frames.size()) return true;
    frameAt = 0;
    if (++pass < kPasses) return true;
    pass = 0;
    if (++screenAt < screens.size()) return true;
    finish();
    return false;
}

void frame()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    const double until = emscripten_get_now() + kMillisecondsPerCall;
    while (next() && !onePerFrame && emscripten_get_now() < until) {
    }
}

} // namespace

int main()
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Init(SDL_INIT_VIDEO);
    IMG_Init(IMG_INIT_PNG);
    SDL_Window* window = SDL_CreateWindow("replay", 0, 0, 1024, 768, SDL_WINDOW_OPENGL);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer || !load() || screens.empty()) {
        std::printf("replay: no recording to draw\n");
        EM_ASM({ window.fwReplayFailed = true; });
        return 1;
    }
    onePerFrame = EM_ASM_INT(return Module.fwOnePerFrame ? 1 : 0;) != 0;
    std::printf("replay: %zu screens, %zu textures\n", screens.size(), textures.size());
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
