#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/PngHeader.h"
#include "engine/platform/RegularFile.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/SoftwareTriangles.h"

namespace eng::sdl {

SDL_BlendMode sdlBlend(Blend blend) {
    switch (blend) {
    case Blend::Additive: return SDL_BLENDMODE_ADD;
    case Blend::Opaque: return SDL_BLENDMODE_NONE;
    case Blend::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

namespace {

// Whether the triangles show the picture pixel for pixel: each target pixel's centre falls
// on a texel's centre (the picture moved by whole pixels, perhaps mirrored, neither scaled
// nor turned). There linear filtering reads one texel only, and nearest sampling, which costs
// a software rasteriser much less, draws exactly the same.
bool pixelForPixel(const Vertex* v, int n, int width, int height) {
    constexpr float kTolerance = 1.0f / 512;
    const auto whole = [](float a) { return std::abs(a - std::round(a)) <= kTolerance; };
    const auto constant = [&](auto offset) {
        const float first = offset(v[0]);
        if (!whole(first)) return false;
        for (int i = 1; i < n; ++i)
            if (std::abs(offset(v[i]) - first) > kTolerance) return false;
        return true;
    };
    const float w = float(width), h = float(height);
    const bool xs = constant([w](const Vertex& p) { return p.u * w - p.x; }) ||
                    constant([w](const Vertex& p) { return p.u * w + p.x; });
    if (!xs) return false;
    return constant([h](const Vertex& p) { return p.v * h - p.y; }) ||
           constant([h](const Vertex& p) { return p.v * h + p.y; });
}

// Render-texture pictures: 8 bits per channel with alpha, a format every SDL renderer can
// draw into. SDL's OpenGL renderers take the bytes in OpenGL's own order, red first: Mesa's
// llvmpipe draws into such a picture in two thirds of the time it takes over one whose bytes
// are blue first (a 1024 x 768 picture with a dozen others over it, 6.5 against 8.2 ms on
// two cores), and lays it over a window as fast.
constexpr Uint32 kTargetFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr Uint32 kGlTargetFormat = SDL_PIXELFORMAT_ABGR8888;

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool presents) : presents_(presents) { adopt(renderer); }

SdlRenderer::SdlRenderer(Opener open, bool presents, Size screen)
    : opener_(std::move(open)), presents_(presents), screenSize_(screen) {}

bool SdlRenderer::openNow() {
    if (!opener_) return false;
    SDL_Renderer* renderer = opener_();
    opener_ = nullptr; // tried once
    if (!renderer) {
        logWarning("nothing can be drawn: no renderer");
        return false;
    }
    adopt(renderer);
    return true;
}

void SdlRenderer::adopt(SDL_Renderer* renderer) {
    renderer_ = renderer;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    screenSize();
    const std::string kind = name();
    softwareTriangles_ = kind == "software";
    trims_ = !softwareTriangles_;
    openGl_ = kind == "opengl";
    glState_ = openGl_ || kind == "opengles2";
    if (!presents_ && glState_)
        glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
}

SdlRenderer::~SdlRenderer() {
    ahead_.reset();
    if (!renderer_) return; // never drawn: no texture was made
    SDL_SetRenderTarget(renderer_, nullptr);
    for (auto& [handle, entry] : textures_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    SDL_DestroyRenderer(renderer_);
}

TextureHandle SdlRenderer::add(SDL_Texture* texture, int width, int height) {
    Entry entry;
    entry.texture = texture;
    entry.width = width;
    entry.height = height;
    prepare(entry);
    TextureHandle handle = next_++;
    textures_[handle] = std::move(entry);
    return handle;
}

void SdlRenderer::prepare(Entry& entry) {
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    entry.scale = SDL_ScaleModeLinear;
}

TextureHandle SdlRenderer::loadTexture(const std::string& path, int& width, int& height) {
    width = height = 0;
    Entry entry;
    // Only a picture the decoder may be given (see pictureFits) becomes a texture; of any other
    // file the texture cache says, in one warning, that it cannot be loaded.
    std::string bytes, why;
    bool cut = false;
    if (!readRegularFile(path, kLargestPictureFile, bytes, cut, why) || cut ||
        !pictureFits(bytes, width, height, why)) {
        if (why.empty()) why = "larger than " + std::to_string(kLargestPictureFile) + " bytes";
        if (why != std::strerror(ENOENT)) log("picture %s is not decoded: %s", path.c_str(), why.c_str());
        width = height = 0;
        return 0;
    }
    // The pixels are decoded when the picture is first drawn, or ahead of it on a worker: a
    // headless run that only plays never pays for them, and one that takes a screenshot pays
    // for what it shows.
    entry.path = path;
    if (ahead_) entry.pending = ahead_->decode(path, trims_);
    TextureHandle handle = next_++;
    if (entry.pending) aheadOrder_.push_back(handle);
    textures_[handle] = std::move(entry);
    return handle;
}

bool SdlRenderer::upload(const DecodedPicture& picture, Entry& entry) {
    if (!open()) return false;
    SDL_Surface* whole = picture.surface;
    const PixelBox& part = picture.part;
    SDL_Surface* stored = whole;
    if (!part.empty()) {
        const int bpp = whole->format->BytesPerPixel;
        stored = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<Uint8*>(whole->pixels) + part.y * whole->pitch + part.x * bpp,
                                                    part.width, part.height, whole->format->BitsPerPixel, whole->pitch,
                                                    whole->format->format);
        if (!stored) stored = whole;
    }
    beforeNewTexture();
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, stored);
    const bool trimmed = stored != whole;
    const int width = stored->w, height = stored->h;
    if (trimmed) SDL_FreeSurface(stored);
    if (!texture) return false;
    entry.texture = texture;
    entry.width = width;
    entry.height = height;
    entry.opaque = picture.opaque;
    entry.part = trimmed ? part : PixelBox{};
    prepare(entry);
    return true;
}

// SDL's OpenGL renderer turns GL texturing off after it makes a texture but keeps
// believing it on. Drawn without shaders, the next pictures would come out as white patches,
// and so would the drawing still queued. So first one triangle without a picture is queued,
// for which SDL turns texturing off itself, and the queue is handed to the driver: both sides
// then agree it is off, and the next picture turns it on. The triangle lies wholly left of and
// above the target, so nothing of it is drawn (llvmpipe draws a flat triangle inside the
// target as something). Pictures are made rarely, mostly at a screen's first frame.
void SdlRenderer::beforeNewTexture() {
    if (!openGl_) return;
    SDL_Vertex outside[3] = {};
    outside[0].position = SDL_FPoint{-64.f, -64.f};
    outside[1].position = SDL_FPoint{-32.f, -64.f};
    outside[2].position = SDL_FPoint{-64.f, -32.f};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, outside, 3, nullptr, 0);
    flush();
}

void SdlRenderer::flush() {
    SDL_RenderFlush(renderer_);
    ++batch_;
}

// A picture drawn pixel for pixel comes out the same through either filter, and costs a
// software rasteriser least through nearest sampling; drawn scaled or turned it needs the
// linear one. SDL changes a filter at once, under whatever drawing of the picture it still has
// queued, so changing it while the picture is queued splits the batch. A picture drawn both
// ways in a frame therefore keeps the linear filter: once drawn scaled in this frame or the
// one before, it is drawn pixel for pixel through the linear filter too (the same pixels), and
// it goes back to nearest sampling only where that splits nothing.
void SdlRenderer::filterFor(Entry& entry, bool pixelForPixel) {
    const bool queued = entry.queuedIn == batch_;
    entry.queuedIn = batch_;
    SDL_ScaleMode wanted = SDL_ScaleModeLinear;
    if (!pixelForPixel) {
        entry.scaledIn = frame_;
    } else {
        const bool scaledLately = entry.scaledIn != 0 && entry.scaledIn + 1 >= frame_;
        if (queued || scaledLately) return; // as it is, whichever it is
        wanted = SDL_ScaleModeNearest;
    }
    if (entry.scale == wanted) return;
    if (queued) {
        flush();
        ++filterFlushes_;
    }
    setFilter(entry, wanted);
}

void SdlRenderer::setFilter(Entry& entry, SDL_ScaleMode mode) {
    entry.scale = mode;
    // SDL's OpenGL renderers bind the texture to change its filter, behind the state they keep
    // for the drawing queued: the next batch could then start with another picture than the
    // one it names. Bound and let go through SDL, the state is as SDL believes it.
    if (glState_ && SDL_GL_BindTexture(entry.texture, nullptr, nullptr) == 0) {
        SDL_SetTextureScaleMode(entry.texture, mode);
        SDL_GL_UnbindTexture(entry.texture);
    } else {
        SDL_SetTextureScaleMode(entry.texture, mode);
    }
}

void SdlRenderer::drawWholePicture(TextureHandle picture, const PixelBox& box, bool nearest) {
    Entry* entry = decoded(picture);
    if (!entry || !entry->texture || box.empty()) return;
    const SDL_ScaleMode wanted = nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    if (entry->scale != wanted) {
        if (entry->queuedIn == batch_) {
            flush();
            ++filterFlushes_;
        }
        setFilter(*entry, wanted);
    }
    entry->queuedIn = batch_;
    SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_NONE);
    const float x0 = float(box.x), y0 = float(box.y), x1 = float(box.x + box.width), y1 = float(box.y + box.height);
    const Vertex v[4] = {{x0, y0, 0, 0, 255, 255, 255, 255}, {x1, y0, 1, 0, 255, 255, 255, 255},
                         {x1, y1, 1, 1, 255, 255, 255, 255}, {x0, y1, 0, 1, 255, 255, 255, 255}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (softwareTriangles_) {
        drawForSoftware(entry->texture, entry->width, entry->height, v, 4, indices, 6);
    } else {
        geometry(entry->texture, v, 4, indices, 6);
    }
}

SdlRenderer::Entry* SdlRenderer::decoded(TextureHandle texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return nullptr;
    Entry& entry = it->second;
    if (!entry.path.empty()) {
        const std::string path = std::move(entry.path);
        entry.path.clear();
        const DecodedPicture picture = entry.pending ? PictureDecoder::take(entry.pending) : decodePicture(path, trims_);
        entry.pending.reset();
        // A picture that cannot be decoded shows nothing.
        if (!picture.surface) {
            logWarning("cannot decode picture %s: %s", path.c_str(), picture.error.c_str());
        } else if (!upload(picture, entry)) {
            logWarning("cannot make a texture of %s: %s", path.c_str(), SDL_GetError());
        }
    }
    return &entry;
}

bool SdlRenderer::workAhead(const std::function<bool()>& timeLeft) {
    bool left = false;
    for (auto it = aheadOrder_.begin(); it != aheadOrder_.end();) {
        const auto found = textures_.find(*it);
        if (found == textures_.end() || found->second.path.empty()) {
            it = aheadOrder_.erase(it); // gone, or drawn already
            continue;
        }
        if (!timeLeft()) return true;
        if (found->second.pending && !PictureDecoder::ready(found->second.pending)) {
            left = true;
            ++it;
            continue;
        }
        decoded(found->first);
        it = aheadOrder_.erase(it);
    }
    return left;
}

void SdlRenderer::setDecodesAhead(int workers) {
    ahead_ = workers > 0 ? std::make_unique<PictureDecoder>(workers) : nullptr;
}

void SdlRenderer::decodeAll() {
    for (auto& [handle, entry] : textures_) decoded(handle);
}

PixelBox SdlRenderer::storedPart(TextureHandle texture) {
    const Entry* entry = decoded(texture);
    return entry ? entry->part : PixelBox{};
}

void SdlRenderer::destroyTexture(TextureHandle texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    if (target_ == texture) setTarget(0);
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
}

TextureHandle SdlRenderer::createTarget(int width, int height) {
    if (width <= 0 || height <= 0 || !open()) return 0;
    beforeNewTexture();
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, glState_ ? kGlTargetFormat : kTargetFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        logWarning("cannot create a %dx%d render target: %s", width, height, SDL_GetError());
        return 0;
    }
    TextureHandle handle = add(texture, width, height);
    // Cleared to transparent, then back to whatever was being drawn into.
    if (target_ == 0) screenSize();
    SDL_SetRenderTarget(renderer_, texture);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, sdlTexture(target_));
    ++batch_;
    applyClip();
    return handle;
}

SDL_Texture* SdlRenderer::sdlTexture(TextureHandle texture) const {
    if (texture == 0) return nullptr;
    auto it = textures_.find(texture);
    return it == textures_.end() ? nullptr : it->second.texture;
}

void SdlRenderer::setTarget(TextureHandle target) {
    if (!open()) return;
    SDL_Texture* texture = sdlTexture(target);
    if (target != 0 && !texture) {
        logWarning("render target %llu does not exist; drawing to the screen", (unsigned long long)target);
        target = 0;
    }
    if (target_ == 0) screenSize(); // remembered while a texture is the target
    const bool clipped = clip_.w > 0;
    clip_ = SDL_Rect{0, 0, 0, 0};
    // Switching the target makes SDL hand its queued drawing to the driver; only when it changes.
    if (target == target_ && SDL_GetRenderTarget(renderer_) == texture) {
        if (clipped) applyClip();
        return;
    }
    target_ = target;
    if (SDL_GetRenderTarget(renderer_) != texture) {
        SDL_SetRenderTarget(renderer_, texture);
        ++batch_; // SDL hands the queued drawing over first
    }
    applyClip();
}

Size SdlRenderer::screenSize() const {
    if (target_ == 0 && renderer_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        screenSize_ = Size(float(w), float(h));
    }
    // While a texture is the target SDL reports the texture's size; the window's size is the
    // one seen last time the screen was the target.
    return screenSize_;
}

Size SdlRenderer::targetSize() const {
    if (target_ != 0) {
        const Entry& entry = textures_.at(target_);
        return Size(float(entry.width), float(entry.height));
    }
    return screenSize();
}

void SdlRenderer::clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (!open()) return;
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::drawTriangles(TextureHandle texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount, Blend blend) {
    if (vertexCount <= 0 || indexCount <= 0 || !open()) return;
    SDL_BlendMode mode = sdlBlend(blend);
    // Opaque pixels drawn over with alpha blending replace what was there: drawn without
    // blending they come out the same, and the rasteriser neither reads the target nor keeps
    // what the draw covers up.
    bool solid = blend == Blend::Alpha;
    for (int i = 0; i < vertexCount && solid; ++i) solid = vertices[i].a == 255;
    SDL_Texture* sdlTex = nullptr;
    int width = 0, height = 0; // of the texture
    if (texture != 0) {
        Entry* found = decoded(texture);
        if (!found || !found->texture) return;
        Entry& entry = *found;
        sdlTex = entry.texture;
        width = entry.width;
        height = entry.height;
        if (solid && entry.opaque) mode = SDL_BLENDMODE_NONE;
        // Set at every draw (it costs nothing): plain SDL calls, such as a benchmark's replay,
        // may have changed it.
        SDL_SetTextureBlendMode(sdlTex, mode);
        filterFor(entry, pixelForPixel(vertices, vertexCount, entry.width, entry.height));
    } else {
        if (solid) mode = SDL_BLENDMODE_NONE;
        // Untextured geometry blends with the renderer's draw mode.
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    if (softwareTriangles_) {
        drawForSoftware(sdlTex, width, height, vertices, vertexCount, indices, indexCount);
    } else {
        geometry(sdlTex, vertices, vertexCount, indices, indexCount);
    }
}

void SdlRenderer::geometry(SDL_Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                           int indexCount) {
    // eng::Vertex is read in place: positions, colours and texture coordinates with its stride.
    constexpr int stride = int(sizeof(Vertex));
    const auto* base = reinterpret_cast<const char*>(vertices);
    SDL_RenderGeometryRaw(renderer_, texture, reinterpret_cast<const float*>(base + offsetof(Vertex, x)), stride,
                          reinterpret_cast<const SDL_Color*>(base + offsetof(Vertex, r)), stride,
                          texture ? reinterpret_cast<const float*>(base + offsetof(Vertex, u)) : nullptr, stride,
                          vertexCount, indices, indexCount, int(sizeof(int)));
}

void SdlRenderer::drawForSoftware(SDL_Texture* texture, int width, int height, const Vertex* vertices, int vertexCount,
                                  const int* indices, int indexCount) {
    if (!softwareDrawing(vertices, vertexCount, indices, indexCount, width, height, targetSize(), software_)) return;
    const std::vector<Vertex>& triangles = software_.triangles;
    size_t drawn = 0;
    auto trianglesUpTo = [&](size_t end) {
        if (end == drawn) return;
        // Indices of their own: SDL would take vertices alike for shared ones.
        while (softwareIndices_.size() < end - drawn) softwareIndices_.push_back(int(softwareIndices_.size()));
        geometry(texture, triangles.data() + drawn, int(end - drawn), softwareIndices_.data(), int(end - drawn));
        drawn = end;
    };
    for (const SoftwareDrawing::Copy& c : software_.copies) {
        trianglesUpTo(c.after);
        const SDL_FRect to{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
        if (!texture) {
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &to);
            continue;
        }
        const SDL_Rect from{c.texels.x, c.texels.y, c.texels.width, c.texels.height};
        // The colour is taken with the copy when it is queued.
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopyF(renderer_, texture, &from, &to);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    trianglesUpTo(triangles.size());
}

bool SdlRenderer::clipsExactly() const {
    // GPU scissors leave every pixel inside as it would be. SDL's software renderer scales a
    // clipped copy from a part of the picture it rounds to whole texels, which can move what
    // is inside by a pixel.
    return !softwareTriangles_;
}

void SdlRenderer::setClip(const Rect& pixels) {
    if (!open()) return;
    if (pixels.size.width <= 0 || pixels.size.height <= 0) {
        if (clip_.w == 0) return; // already off
        clip_ = SDL_Rect{0, 0, 0, 0};
    } else {
        // Whole pixels that the rectangle covers.
        const int x0 = int(std::floor(pixels.minX())), y0 = int(std::floor(pixels.minY()));
        const int x1 = int(std::ceil(pixels.maxX())), y1 = int(std::ceil(pixels.maxY()));
        clip_ = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }
    applyClip();
}

void SdlRenderer::applyClip() {
    SDL_RenderSetClipRect(renderer_, clip_.w > 0 && clip_.h > 0 ? &clip_ : nullptr);
}

bool SdlRenderer::readPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) {
    if (!open()) {
        rgba.clear();
        return false;
    }
    const Size size = targetSize();
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > int(size.width) || y + height > int(size.height)) {
        rgba.clear();
        return false;
    }
    rgba.resize(size_t(width) * size_t(height) * 4);
    SDL_Rect rect{x, y, width, height};
    if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        logWarning("cannot read pixels: %s", SDL_GetError());
        rgba.clear();
        return false;
    }
    ++batch_; // the drawing was done first
    return true;
}

bool SdlRenderer::writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    return writePngAtomically(path, width, height, rgba);
}

void SdlRenderer::present() {
    if (!open()) return;
    ++frame_;
    if (presents_ && target_ == 0) {
        SDL_RenderPresent(renderer_);
        ++batch_;
    } else {
        flush();
        // Nothing is swapped headless. A window's swap has the driver finish the frame to show
        // it, and so does this: without it llvmpipe keeps piling frames up, hundreds of
        // megabytes a minute; only handed over (glFlush), a frame is still being drawn while
        // the next is queued, and a play drawn every frame peaks 9 MB higher.
        if (glFinish_) glFinish_();
    }
}

std::string SdlRenderer::name() {
    SDL_RendererInfo info;
    if (!open() || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "";
    return info.name;
}

} // namespace eng::sdl
