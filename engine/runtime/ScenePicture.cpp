#include "engine/runtime/ScenePicture.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/FrameOverlays.h"
#include "engine/scene/DrawContext.h"

namespace eng {

namespace {
// Past this share of the picture, or this many rectangles, drawing it whole costs no more.
constexpr double kMostOfThePicture = 0.5;
constexpr size_t kMostRects = 8;

PixelBox around(const PixelBox& a, const PixelBox& b)
{
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.width, b.x + b.width) - x0, std::max(a.y + a.height, b.y + b.height) - y0};
}

// Merges rectangles that overlap until none do.
void mergeOverlapping(std::vector<PixelBox>& rects)
{
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                if (!meet(rects[i], rects[j])) continue;
                rects[i] = around(rects[i], rects[j]);
                rects.erase(rects.begin() + static_cast<long>(j));
                merged = true;
                break;
            }
        }
    }
}
} // namespace

Repaint repaintBetween(const DrawList* before, const DrawList& now, int width, int height)
{
    Repaint whole;
    if (!before) return whole;
    const std::vector<DrawBatch>&was = before->batches(), &is = now.batches();
    // A render texture's pixels may have changed under the same handle.
    const auto fromTarget = [](const DrawBatch& b) { return b.fromTarget; };
    if (std::any_of(was.begin(), was.end(), fromTarget) || std::any_of(is.begin(), is.end(), fromTarget)) return whole;

    std::vector<PixelBox> rects;
    const auto add = [&](const DrawBatch& b) {
        const PixelBox r = overlap(b.bounds, {0, 0, width, height});
        if (!r.empty()) rects.push_back(r);
    };
    // A batch that moved, faded, grew or shrank (a burst's particles coming and going) changed
    // only the pixels it covered and those it covers.
    const auto compare = [&](const DrawBatch& a, const DrawBatch& b) {
        if (a.indices == b.indices && sameVertices(a.vertices, b.vertices)) return;
        add(a);
        add(b);
    };
    // The batches both lists begin with and end with, of the same pictures and blends, are
    // drawn in the same order as before, each over and under the same others; those between
    // them came, went or were replaced.
    const auto samePlace = [](const DrawBatch& a, const DrawBatch& b) { return a.texture == b.texture && a.blend == b.blend; };
    const size_t shorter = std::min(was.size(), is.size());
    size_t head = 0, tail = 0;
    while (head < shorter && samePlace(was[head], is[head])) ++head;
    while (tail < shorter - head && samePlace(was[was.size() - 1 - tail], is[is.size() - 1 - tail])) ++tail;
    for (size_t i = 0; i < head; ++i) compare(was[i], is[i]);
    for (size_t k = 0; k < tail; ++k) compare(was[was.size() - 1 - k], is[is.size() - 1 - k]);
    for (size_t i = head; i + tail < was.size(); ++i) add(was[i]);
    for (size_t i = head; i + tail < is.size(); ++i) add(is[i]);
    if (rects.size() > 8 * kMostRects) return whole; // changes all over
    mergeOverlapping(rects);
    if (rects.size() > kMostRects) return whole;
    double area = 0;
    for (const PixelBox& r : rects) area += double(r.width) * double(r.height);
    if (area > kMostOfThePicture * double(width) * double(height)) return whole;
    return Repaint{false, std::move(rects)};
}

bool ScenePicture::paint(Renderer& r, Size screen, const AffineTransform& toScreen,
                         const std::function<void(DrawContext&)>& visit, int rows, TextureHandle canvas)
{
    if (target_ == 0 || size_ != screen) {
        release(&r);
        target_ = r.createTarget(static_cast<int>(screen.width), static_cast<int>(screen.height));
        size_ = screen;
    }
    if (target_ == 0) return false;
    const int w = static_cast<int>(screen.width), h = static_cast<int>(screen.height);
    rows = r.clipsExactly() ? std::clamp(rows, 0, h) : h;
    now_.clear();
    {
        DrawContext off(&now_, toScreen);
        visit(off);
    }
    if (keepsLiveTop_) {
        // Once drawn live a picture stays live: put back, it would be painted in again.
        now_.moveChangingInto(live_, {0, 0, w, h}, [this](const DrawBatch& b) {
            return b.everyFrame || (b.texture != 0 && liveTextures_.count(b.texture) > 0);
        });
        for (const DrawBatch& b : live_.batches()) {
            if (b.texture != 0) liveTextures_.insert(b.texture);
        }
    }
    r.setTarget(target_);
    if (painted_ == 0) {
        // Painted afresh: black all over first, so the rows painted in later frames need no
        // black under them.
        r.setClip(Rect());
        r.clear(0, 0, 0, 255);
    }
    const Repaint repaint = r.clipsExactly() && painted_ > 0 ? repaintBetween(&drawn_, now_, w, h) : Repaint{};
    if (repaint.whole) {
        paintWithin(r, {0, 0, w, std::max(rows, painted_)}, painted_ > 0);
    } else {
        // What changed in the rows painted before, then the rows new this frame.
        for (const PixelBox& part : repaint.rects) {
            const int bottom = std::min(part.y + part.height, painted_);
            if (bottom > part.y) paintWithin(r, {part.x, part.y, part.width, bottom - part.y}, true);
        }
        if (rows > painted_) paintWithin(r, {0, painted_, w, rows - painted_}, false);
    }
    r.setClip(Rect());
    r.setTarget(canvas);
    painted_ = std::max(painted_, rows);
    std::swap(drawn_, now_);
    return true;
}

void ScenePicture::paintWithin(Renderer& r, const PixelBox& box, bool overOld)
{
    if (box.empty()) return;
    const bool all = box.x == 0 && box.y == 0 && box.width >= int(size_.width) && box.height >= int(size_.height);
    if (all) {
        r.setClip(Rect());
        if (overOld) r.clear(0, 0, 0, 255);
        now_.replay(r);
        return;
    }
    r.setClip(Rect(float(box.x), float(box.y), float(box.width), float(box.height)));
    if (overOld) frame::fillBlack(r, box);
    now_.replay(r, &box);
}

void ScenePicture::forget()
{
    painted_ = 0;
    drawn_.clear();
    now_.clear();
    live_.clear();
    liveTextures_.clear();
}

void ScenePicture::release(Renderer* r)
{
    if (target_ != 0 && r) r->destroyTexture(target_);
    target_ = 0;
    size_ = {};
    forget();
}

} // namespace eng
