#pragma once
// A backend implements these interfaces: a window or headless surface, drawing, pictures, input
// and a clock.
// The engine core talks to the platform only through these interfaces.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Audio;

// A vertex in target pixels (origin top left), texture coordinates 0..1 (v = 0 the top row of
// the picture as stored), colour with alpha (straight, not premultiplied).
struct Vertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
};

// Opaque: the pixels drawn replace those under them, alpha too, as a picture with no
// transparent pixel drawn with Alpha would, but with nothing under it read.
enum class Blend { Alpha, Additive, Opaque };

// A texture as the backend knows it. 0 means none: triangles are drawn in their vertex colour.
// A backend never hands out the same handle twice, so a handle names one picture for good.
using TextureHandle = uint64_t;

// A rectangle of a picture's pixels, from its top left corner.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const PixelBox&) const = default;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Decodes a picture file. Fills width and height; 0 when it cannot be loaded.
    virtual TextureHandle loadTexture(const std::string& path, int& width, int& height) = 0;
    // The part of a loaded picture its texture holds: a backend may leave out fully
    // transparent margins, which look the same drawn or not. Empty: the whole picture.
    virtual PixelBox storedPart(TextureHandle) { return {}; }
    virtual void destroyTexture(TextureHandle texture) = 0;
    // A texture that can be drawn into (a render texture's picture), cleared to transparent.
    virtual TextureHandle createTarget(int width, int height) = 0;
    // 0: the screen (window or headless surface).
    virtual void setTarget(TextureHandle target) = 0;
    virtual Size targetSize() const = 0;
    virtual void clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) = 0;
    // Triangles (three indices each) of one texture and blend mode in one call.
    virtual void drawTriangles(TextureHandle texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount, Blend blend) = 0;
    // The whole of a target's picture over `box` of the current target, without blending:
    // sampled nearest where `nearest`, linearly elsewhere.
    virtual void drawWholePicture(TextureHandle picture, const PixelBox& box, bool nearest)
    {
        (void)nearest;
        const float x0 = float(box.x), y0 = float(box.y), x1 = float(box.x + box.width), y1 = float(box.y + box.height);
        const Vertex v[4] = {{x0, y0, 0, 0, 255, 255, 255, 255}, {x1, y0, 1, 0, 255, 255, 255, 255},
                             {x1, y1, 1, 1, 255, 255, 255, 255}, {x0, y1, 0, 1, 255, 255, 255, 255}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        drawTriangles(picture, v, 4, indices, 6, Blend::Opaque);
    }
    // Clip rectangle in target pixels; an empty rect switches clipping off.
    virtual void setClip(const Rect& pixels) = 0;
    // Whether drawing under a clip leaves inside it exactly the pixels the same drawing leaves
    // unclipped. Where it does, a picture that changed in places can be drawn again there only.
    virtual bool clipsExactly() const { return false; }
    // Reads the current target's pixels, RGBA, rows top first as stored.
    virtual bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) = 0;
    // Writes RGBA pixels (rows top first) to a PNG at `path`, atomically (replaceFileAtomically);
    // false with one warning logged when it cannot, the old file then untouched.
    virtual bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) = 0;
    // Shows the frame (windowed) or finishes it (headless).
    virtual void present() = 0;
    // Between frames: readies pictures loaded but not drawn yet (decoded ahead, made into
    // textures) while `timeLeft()` says there is time. Returns whether any is left to ready.
    virtual bool workAhead(const std::function<bool()>& timeLeft)
    {
        (void)timeLeft;
        return false;
    }
};

// Events from the window and input devices. View coordinates in pixels, origin top left.
struct InputEvent {
    // TouchCancel ends a touch whose release was lost (the window lost the focus, was hidden or
    // minimised): the listeners hear a cancel, and the next press is a new touch.
    // PointerMove: a mouse moved with no button held (nothing touches the screen).
    enum class Type { TouchDown, TouchMove, TouchUp, KeyRelease, Background, Foreground, Quit, TouchCancel, PointerMove };
    Type type = Type::TouchDown;
    int id = 0;      // finger
    Vec2 location;   // view pixels
    int keyCode = 0; // KeyCode::Back (6) for Escape, Backspace and the AC Back key
};

// The finger of touches that the game makes itself for a key, a gamepad or a switch: it is
// never carried on by a tap (EventDispatcher::setTapToCarry) and never read as a switch.
constexpr int kNavigationFinger = 9;

class Platform {
public:
    virtual ~Platform() = default;
    // The screen the game is launched on, in pixels: the window's size as it was opened (for a
    // fullscreen window, the size it was asked for). It keeps its shape for the whole run.
    virtual Size frameSize() const = 0;
    // What is drawn on now, in pixels: the window's drawable as it is after resizes, maximising
    // or fullscreen, where the frame is shown letterboxed.
    virtual Size surfaceSize() const { return frameSize(); }
    virtual Renderer* renderer() = 0; // null when nothing is drawn
    virtual Audio* audio() = 0;       // null: a silent recorder is used
    // Collects the events that arrived since the last call.
    virtual void pollEvents(std::vector<InputEvent>& out) = 0;
    // Seconds since start (wall clock; headless runs may return simulated time).
    virtual double now() const = 0;
    virtual bool isHeadless() const = 0;
};

} // namespace eng
