#pragma once
// SdlRenderer is eng::Renderer on an SDL_Renderer (OpenGL, OpenGL ES 2 or software).
#include <SDL2/SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/sdl/PictureDecoder.h"
#include "engine/sdl/SoftwareTriangles.h"

namespace eng::sdl {

// SDL's blend mode for one of the engine's.
SDL_BlendMode sdlBlend(Blend blend);

class SdlRenderer : public Renderer {
public:
    // Takes ownership of `renderer`. `presents`: present() shows the frame in a window;
    // otherwise (headless) it only finishes the queued drawing and the screen keeps the frame,
    // so it can be read back afterwards.
    SdlRenderer(SDL_Renderer* renderer, bool presents);
    // One that makes its SDL renderer only when something is first drawn, read back or made
    // into a texture (`open` makes it; null: none can be made, and nothing is ever drawn).
    // Until then pictures are only sized from their files, and the screen has `screen`'s size:
    // a run that never draws never loads a graphics driver.
    using Opener = std::function<SDL_Renderer*()>;
    SdlRenderer(Opener open, bool presents, Size screen);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    TextureHandle loadTexture(const std::string& path, int& width, int& height) override;
    PixelBox storedPart(TextureHandle texture) override;
    // Whether pictures loaded from now on leave out their fully transparent margins: less
    // memory and less to fill, drawn the same. The default on OpenGL; SDL's software renderer
    // blits axis-aligned quads scaled by nearest pixels, whose rounding follows the quad's
    // edges, so there a trimmed picture could land a pixel apart.
    void setTrimsPictures(bool trims) { trims_ = trims; }
    bool trimsPictures() const { return trims_; }
    // Pictures loaded from now on are decoded on `workers` threads as soon as they are loaded,
    // ahead of their first draw (0: each when it is first drawn, the default). Worth it where
    // every frame is drawn; a first draw that comes before its worker is done waits for it.
    void setDecodesAhead(int workers);
    // Decodes now every picture loaded but not drawn yet (for measuring drawing alone).
    void decodeAll();
    void destroyTexture(TextureHandle texture) override;
    TextureHandle createTarget(int width, int height) override;
    // Switches clipping off.
    void setTarget(TextureHandle target) override;
    Size targetSize() const override;
    void clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override;
    void drawTriangles(TextureHandle texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, Blend blend) override;
    void drawWholePicture(TextureHandle picture, const PixelBox& box, bool nearest) override;
    void setClip(const Rect& pixels) override;
    bool clipsExactly() const override;
    bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) override;
    bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) override;
    void present() override;
    // Makes textures of the pictures decoded ahead whose workers are done, in the order they
    // were loaded (decodes them here where there are no workers).
    bool workAhead(const std::function<bool()>& timeLeft) override;

    // Whether the SDL renderer is there, made now if it was left for the first drawing.
    bool open() { return renderer_ || openNow(); }
    bool isOpen() const { return renderer_ != nullptr; }
    SDL_Renderer* sdlRenderer() { return open() ? renderer_ : nullptr; }
    // "opengl", "opengles2", "software".
    std::string name(); // opens it
    TextureHandle currentTarget() const { return target_; }
    Size screenSize() const;
    // The SDL texture behind a handle (null for 0 or an unknown handle).
    SDL_Texture* sdlTexture(TextureHandle texture) const;
    size_t textureCount() const { return textures_.size(); }
    // How often the drawing queued so far had to be handed to the driver before a picture's
    // filter could change (each splits the batch in two).
    size_t filterFlushes() const { return filterFlushes_; }

private:
    bool openNow(); // makes the SDL renderer the first time it is needed
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        // Every texel's alpha is full: drawn without translucency it needs no blending.
        bool opaque = false;
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        uint64_t queuedIn = 0; // the batch it was last drawn in (see batch_)
        uint64_t scaledIn = 0; // the frame it was last drawn scaled or turned in (see frame_)
        PixelBox part; // of the picture it holds; empty: all of it
        std::string path; // of a picture not decoded yet (texture null until then)
        PictureDecoder::Ticket pending; // its decoding ahead, if any
    };
    void adopt(SDL_Renderer* renderer);
    TextureHandle add(SDL_Texture* texture, int width, int height);
    void prepare(Entry& entry);
    // Makes the entry's texture of the picture (of its part worth a texture); false if SDL cannot.
    bool upload(const DecodedPicture& picture, Entry& entry);
    // The entry of a texture, its picture decoded first if it has not been yet; null if none.
    Entry* decoded(TextureHandle texture);
    // Called before SDL makes a texture: see the definition.
    void beforeNewTexture();
    // The filter a draw of the entry's picture needs, changed if it must be (see the definition).
    void filterFor(Entry& entry, bool pixelForPixel);
    void setFilter(Entry& entry, SDL_ScaleMode mode);
    // Hands the queued drawing to the driver.
    void flush();
    void applyClip();
    void geometry(SDL_Texture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    // As SDL's software renderer draws right: see SoftwareTriangles.h.
    void drawForSoftware(SDL_Texture* texture, int width, int height, const Vertex* vertices, int vertexCount,
                         const int* indices, int indexCount);

    SDL_Renderer* renderer_ = nullptr;
    Opener opener_; // until the renderer is made
    bool presents_;
    std::unordered_map<TextureHandle, Entry> textures_;
    TextureHandle next_ = 1;
    TextureHandle target_ = 0;
    SDL_Rect clip_{0, 0, 0, 0};
    mutable Size screenSize_;
    bool softwareTriangles_ = false; // SDL's software renderer: see SoftwareTriangles.h
    bool trims_ = true;
    bool openGl_ = false; // SDL's OpenGL renderer, with or without shaders
    void (*glFinish_)() = nullptr; // headless OpenGL: each frame finished by the driver
    SoftwareDrawing software_;
    std::vector<int> softwareIndices_; // 0, 1, 2, ...
    std::unique_ptr<PictureDecoder> ahead_;
    std::deque<TextureHandle> aheadOrder_; // pictures decoded ahead, as loaded, not drawn yet
    // Counts the times this renderer knows the queued drawing went to the driver (SDL's own
    // hand-overs when the target changes or pixels are read among them): a picture last drawn
    // in an earlier batch has nothing queued.
    uint64_t batch_ = 1;
    uint64_t frame_ = 1; // counts the frames presented
    bool glState_ = false; // an OpenGL renderer of SDL's, which keeps the state it set
    size_t filterFlushes_ = 0;
};

} // namespace eng::sdl
