#include "engine/runtime/FramePainter.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/FrameOverlays.h"
#include "engine/runtime/SceneSwitcher.h"
#include "engine/runtime/View.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/Layer.h"

namespace eng {

namespace {
// The old scene's picture of a cross-fade is painted in this many bands of rows, one a frame
// from the transition's second frame on, and laid down in place of the old scene from the
// frame its last band is painted in.
constexpr int kPictureBands = 2;

// The rows of the incoming scene's picture a wipe shows in its first frame: while the hand
// has swept no more than a quarter turn, the wedge lies above the design area's centre, so
// the rows down to it (and two more, for the sampling at the edge) are all it needs; the
// rest are painted in the frame after. A cross-fade shows the whole picture from the first.
int rowsShownFirst(TransitionKind kind, float progress, const AffineTransform& toScreen, Size design, Size screen)
{
    const int h = static_cast<int>(screen.height);
    if (kind != TransitionKind::RadialWipe || progress > 0.25f) return h;
    const float centre = toScreen.apply({design.width / 2, design.height / 2}).y;
    return std::clamp(static_cast<int>(std::ceil(centre)) + 2, 0, h);
}

// The design area's corners on the target, to whole pixels.
PixelBox designArea(const AffineTransform& toScreen, Size design, Size screen)
{
    const Vec2 topLeft = toScreen.apply({0, design.height}), bottomRight = toScreen.apply({design.width, 0});
    const int w = int(std::lround(screen.width)), h = int(std::lround(screen.height));
    const int x0 = std::clamp(int(std::lround(topLeft.x)), 0, w), x1 = std::clamp(int(std::lround(bottomRight.x)), x0, w);
    const int y0 = std::clamp(int(std::lround(topLeft.y)), 0, h), y1 = std::clamp(int(std::lround(bottomRight.y)), y0, h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The pictures hold the detail of a 1024 x 768 screen over the design area, whatever its size.
// A design area shown bigger than that on the window is drawn at that detail (at the design's
// shape, with the detail kept along both sides) and the picture scaled to the window; none
// (zero) where the window shows the pictures at their detail or below it.
Size canvasFor(const PixelBox& viewport, Size design)
{
    constexpr float kDetailWidth = 1024, kDetailHeight = 768;
    if (design.width <= 0 || design.height <= 0) return {};
    const float k = std::max(kDetailWidth / design.width, kDetailHeight / design.height);
    const Size canvas{std::round(design.width * k), std::round(design.height * k)};
    if (float(viewport.width) * float(viewport.height) <= canvas.width * canvas.height) return {};
    return canvas;
}

// A share from 0 to 1 as an alpha.
uint8_t toAlpha(double share) { return static_cast<uint8_t>(std::lround(std::clamp(share, 0.0, 1.0) * 255)); }
} // namespace

void FramePainter::endTransition()
{
    incomingPicture.forget();
    outgoingPicture.forget();
}

void FramePainter::releasePictures(Renderer* r)
{
    incomingPicture.release(r);
    outgoingPicture.release(r);
    if (canvas_ != 0 && r) r->destroyTexture(canvas_);
    canvas_ = 0;
    canvasSize_ = {};
}

void FramePainter::forgetBars()
{
    barColour = {0, 0, 0};
    barSwitch.reset();
    barViewport = {};
}

void FramePainter::paint(Renderer& renderer, const View* view, Size design, const SceneSwitcher& scenes,
                         std::vector<DrawContext*>& drawContexts)
{
    Renderer* r = &renderer;
    Scene* const running = scenes.running();
    Scene* const outgoing = scenes.outgoing();
    const bool inTransition = scenes.inTransition();
    const Transition& transition = scenes.transition();

    r->setTarget(0);
    const Size window = r->targetSize();
    const AffineTransform toWindow = worldToScreen(view, design, window);
    // In a window bigger than the pictures' detail the scenes are drawn at that detail into a
    // picture of their own, which is then laid over the window once: every picture scaled
    // and sampled on its own costs more than the one picture.
    const PixelBox viewport = designArea(toWindow, design, window);
    const Size canvasSize = r->clipsExactly() ? canvasFor(viewport, design) : Size{};
    if (canvasSize.width > 0 && (canvas_ == 0 || canvasSize_ != canvasSize)) {
        if (canvas_ != 0) r->destroyTexture(canvas_);
        canvas_ = r->createTarget(static_cast<int>(canvasSize.width), static_cast<int>(canvasSize.height));
        canvasSize_ = canvasSize;
    }
    const TextureHandle canvas = canvasSize.width > 0 ? canvas_ : 0;
    const Size screen = canvas != 0 ? canvasSize : window;
    const AffineTransform toScreen = canvas != 0 ? worldToScreen(nullptr, design, screen) : toWindow;
    r->setTarget(canvas);
    r->setClip(Rect());
    r->clear(0, 0, 0, 255);

    const float t = scenes.progress();

    const Visit visitInto = [&](DrawContext& ctx, Scene* scene) {
        if (!scene) return;
        drawContexts.push_back(&ctx);
        scene->visit();
        ctx.flush();
        drawContexts.pop_back();
    };

    if (!inTransition || !outgoing) {
        DrawContext ctx(r, toScreen);
        visitInto(ctx, running);
    } else {
        switch (transition.kind) {
        case TransitionKind::Fade: {
            // The old scene darkens to black in the first half, the new one comes out of it in
            // the second: each drawn darkened, at the cost of drawing it plainly.
            const uint8_t black = t < 0.5f ? toAlpha(t / 0.5) : toAlpha(1.0 - (t - 0.5) / 0.5);
            if (black == 255) break; // the screen is cleared black already
            DrawContext ctx(r, toScreen);
            ctx.setBrightness(static_cast<uint8_t>(255 - black));
            visitInto(ctx, t < 0.5f ? outgoing : running);
            break;
        }
        case TransitionKind::CrossFade:
            if (r->clipsExactly()) {
                crossFadeOverPicture(*r, toScreen, design, screen, canvas, scenes, visitInto);
                break;
            }
            [[fallthrough]];
        case TransitionKind::RadialWipe: {
            // The new scene's picture over the old scene, from the first frame. A wipe's
            // picture is painted in its first frame only where the hand has swept and whole in
            // the frame after; after that it is drawn again only where the new scene changed.
            const int rows = scenes.frames() <= 1 ? rowsShownFirst(transition.kind, t, toScreen, design, screen)
                                                  : static_cast<int>(screen.height);
            const bool haveIncoming = incomingPicture.paint(
                *r, screen, toScreen, [&](DrawContext& off) { visitInto(off, running); }, rows, canvas);
            DrawContext ctx(r, toScreen);
            visitInto(ctx, outgoing);
            if (haveIncoming) {
                if (transition.kind == TransitionKind::CrossFade) {
                    frame::drawPicture(ctx, incomingPicture.texture(), design, screen, toAlpha(t));
                } else {
                    frame::drawPictureWedge(ctx, incomingPicture.texture(), design, screen, t);
                }
            }
            ctx.flush();
            break;
        }
        case TransitionKind::None: {
            DrawContext ctx(r, toScreen);
            visitInto(ctx, running);
            break;
        }
        }
    }
    if (canvas != 0) {
        // Nearest where each of the picture's pixels covers a whole square of the window's.
        r->setTarget(0);
        r->setClip(Rect());
        r->clear(0, 0, 0, 255);
        const bool whole = viewport.width % int(canvasSize.width) == 0 && viewport.height % int(canvasSize.height) == 0 &&
                           viewport.width / int(canvasSize.width) == viewport.height / int(canvasSize.height);
        r->drawWholePicture(canvas, viewport, whole);
    }
    drawBars(*r, toWindow, design, window, scenes);
    r->present();
}

void FramePainter::crossFadeOverPicture(Renderer& r, const AffineTransform& toScreen, Size design, Size screen,
                                        TextureHandle canvas, const SceneSwitcher& scenes, const Visit& visitInto)
{
    // Both scenes as pictures, each drawn again only where it changed: a frame then fills the
    // screen twice, once without blending, and draws what changed. The new scene's picture is
    // painted whole in the first frame and laid over the old scene from it on, at the
    // transition's alpha. The old scene is drawn as it is while its picture is painted a band
    // of rows a frame from the second frame on, and shown through the picture, with its burst
    // of particles drawn over it, from the frame the last band is painted in.
    const int frame = scenes.frames();
    const int h = static_cast<int>(screen.height);
    const bool haveIncoming = incomingPicture.paint(
        r, screen, toScreen, [&](DrawContext& off) { visitInto(off, scenes.running()); }, h, canvas);
    const int bands = std::clamp(frame - 1, 0, kPictureBands);
    if (bands > 0) {
        outgoingPicture.paint(r, screen, toScreen, [&](DrawContext& off) { visitInto(off, scenes.outgoing()); },
                              h * bands / kPictureBands, canvas);
    }
    DrawContext ctx(&r, toScreen);
    if (!outgoingPicture.whole()) {
        visitInto(ctx, scenes.outgoing());
    } else {
        frame::drawPicture(ctx, outgoingPicture.texture(), design, screen, 255, Blend::Opaque);
        ctx.flush();
        outgoingPicture.liveTop().replay(r);
    }
    if (haveIncoming) frame::drawPicture(ctx, incomingPicture.texture(), design, screen, toAlpha(scenes.progress()));
    ctx.flush();
}

namespace {
// The average colour of a strip of the screen target's pixels; false when it cannot be read.
bool averageColour(Renderer& r, const PixelBox& strip, Color3B& out)
{
    std::vector<uint8_t> rgba;
    if (strip.empty() || !r.readPixels(strip.x, strip.y, strip.width, strip.height, rgba) || rgba.empty()) return false;
    uint64_t sum[3] = {0, 0, 0};
    const size_t pixels = rgba.size() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < 3; ++c) sum[c] += rgba[i * 4 + c];
    }
    out = {uint8_t(sum[0] / pixels), uint8_t(sum[1] / pixels), uint8_t(sum[2] / pixels)};
    return true;
}
} // namespace

void FramePainter::drawBars(Renderer& r, const AffineTransform& toScreen, Size design, Size screen,
                            const SceneSwitcher& scenes)
{
    const PixelBox viewport = designArea(toScreen, design, screen);
    const int w = int(std::lround(screen.width)), h = int(std::lround(screen.height));
    const int x0 = viewport.x, y0 = viewport.y, x1 = viewport.x + viewport.width, y1 = viewport.y + viewport.height;
    if (x0 == 0 && y0 == 0 && x1 == w && y1 == h) return; // the picture fills the surface

    if (!scenes.inTransition() && scenes.running() && (barSwitch != scenes.switches() || viewport != barViewport)) {
        barSwitch = scenes.switches();
        barViewport = viewport;
        // Bars beside the picture take its left and right edges' colour; bars above and below,
        // its top and bottom rows'.
        const bool side = x0 > 0 || x1 < w;
        const PixelBox first = side ? PixelBox{x0, y0, 1, y1 - y0} : PixelBox{x0, y0, x1 - x0, 1};
        const PixelBox second = side ? PixelBox{x1 - 1, y0, 1, y1 - y0} : PixelBox{x0, y1 - 1, x1 - x0, 1};
        Color3B a, b;
        if (averageColour(r, first, a) && averageColour(r, second, b)) {
            barColour = {uint8_t((a.r + b.r) / 2), uint8_t((a.g + b.g) / 2), uint8_t((a.b + b.b) / 2)};
        }
    }
    r.setClip(Rect());
    const PixelBox bars[4] = {{0, 0, x0, h}, {x1, 0, w - x1, h}, {x0, 0, x1 - x0, y0}, {x0, y1, x1 - x0, h - y1}};
    for (const PixelBox& bar : bars) {
        if (!bar.empty()) frame::fill(r, bar, barColour);
    }
}

} // namespace eng
